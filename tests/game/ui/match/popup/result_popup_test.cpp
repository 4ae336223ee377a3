// The result popup over rounds played through the rules: its timetable, its count-ups, messages,
// sounds, crown and paradin koma at their moments, the reward, the buttons and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/label_frame.h"
#include "game/match/maho_hand_analyst.h"
#include "game/ui/match/player/ui_maho_score.h"
#include "game/ui/match/popup/ui_maho_result_popup.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "tests/game/ui/match/popup/popup_fixture.h"
#include "tests/game/ui/opaque_area.h"

namespace popup_test {
namespace {

constexpr uint32_t kRoom = 1;  // the pub: two rounds, declarations, untimed
// The search for a round and its replay must both use this seed, or the decision seed that was
// found would lead to another round.
constexpr long kSeed = 7;

using Timetable = CxUiMahoResultTimetable;

// A result with the two flags that move the moments.
CxMahoGameRound::Result resultWith(bool paradine, bool scaling) {
    CxMahoGameRound::Result result;
    result.winner = 1;
    result.isParadineWin = paradine ? 1 : 0;
    // Equal opes and opesBase in every seat mean a round without scaling; 125 against 100 in a
    // single seat has to be enough to count as scaling.
    for (auto& player : result.players) player.opes = player.opesBase = 100;
    if (scaling) result.players[2].opes = 125;
    return result;
}

// The timetable is computed from the result alone, so no popup, scene or game is needed here.
TEST(ResultTimetable, EveryMomentFollowsThePlanForEachKindOfRound) {
    struct Case {
        bool paradine, scaling;
        float fight, para, rank, winner, gain, rate, total, reward;
    };
    // Scaling inserts 0.8 s between gain and rate, 11.1 to 11.9, and pushes total and reward back
    // by the same amount. Without a paradin win fight and para fall together with koma at 2.2;
    // with one, fight comes 2.4 s after koma and para 3.9 s after fight.
    const Case cases[] = {
        {false, false, 2.2f, 2.2f, 6.4f, 7.9f, 11.1f, 11.1f, 13.5f, 14.6f},
        {false, true, 2.2f, 2.2f, 6.4f, 7.9f, 11.1f, 11.9f, 14.3f, 15.4f},
        // A paradin win moves everything from t_para on by 6.3 s.
        {true, false, 4.6f, 8.5f, 12.7f, 14.2f, 17.4f, 17.4f, 19.8f, 20.9f},
        {true, true, 4.6f, 8.5f, 12.7f, 14.2f, 17.4f, 18.2f, 20.6f, 21.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("paradine ") + (c.paradine ? "yes" : "no") + ", scaling " +
                     (c.scaling ? "yes" : "no"));
        const Timetable t = Timetable::of(resultWith(c.paradine, c.scaling));
        EXPECT_FLOAT_EQ(t.koma, 2.2f);
        EXPECT_FLOAT_EQ(t.fight, c.fight);
        EXPECT_FLOAT_EQ(t.para, c.para);
        EXPECT_FLOAT_EQ(t.rank, c.rank);
        EXPECT_FLOAT_EQ(t.winner, c.winner);
        EXPECT_FLOAT_EQ(t.gain, c.gain);
        EXPECT_FLOAT_EQ(t.rate, c.rate);
        EXPECT_FLOAT_EQ(t.total, c.total);
        EXPECT_FLOAT_EQ(t.reward, c.reward);
        // The end is always two seconds after the reward, for example 16.6 in the first case.
        EXPECT_FLOAT_EQ(t.end, c.reward + 2.0f);
    }
}

// A test first plays the round and then calls show, since the popup is built from the finished
// game. After that it moves through the timetable with runTo, whose times all count from show and
// not from the previous call.
class ResultPopupTest : public PopupTest {
  protected:
    // The first round of a game in the pub, played by fighters.
    void playFirstRound(uint32_t decisions) {
        game_ = startGame(kRoom, kSeed);
        ASSERT_TRUE(game_);
        // This also ends the round, so the result and the record are complete before the popup
        // reads them.
        playRound(*game_, decisions);
    }
    CxUiMahoResultPopup* show() {
        CxUiMahoResultPopup* popup = CxUiMahoResultPopup::create();
        popup->build(game_.get());
        scene()->addChild(popup, 10, 5003);
        popup->runShow();
        // The clock starts right after runShow with no frame stepped in between, so the test's
        // seconds line up with the timetable's.
        startClock();
        return popup;
    }
    const CxMahoGameRound::Result& result() const { return game_->getRound()->getResult(); }

    // Held for the whole test because result() and the game's record are read by reference while
    // the popup runs.
    eng::RefPtr<CxMahoGame> game_;
};

TEST_F(ResultPopupTest, EachRowsBackDeclaresOnlyWhatIsOpaqueInItsPictures) {
    // What a row's back covers of the paper is not drawn: every pixel declared must be opaque.
    playFirstRound(0);
    CxUiMahoResultPopup* popup = show();
    for (unsigned seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        const std::vector<eng::Node*> backs = named(popup, "row_back_" + std::to_string(seat));
        ASSERT_EQ(backs.size(), 1u);
        std::vector<eng::Rect> declared;
        for (eng::Node* child : backs.front()->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            ASSERT_NE(sprite, nullptr);
            // The area a sprite declares is compared with the pixels of its own frame in the
            // sheet.
            EXPECT_TRUE(cx::testing::isOpaqueInItsSheet(sprite->getSpriteFrame(), sprite->getOpaqueArea()));
            declared.push_back(sprite->getOpaqueArea());
        }
        // This fixes the number and order of the sprites as well, left before right. A back with
        // no children would otherwise pass, as the loop above would have checked nothing.
        EXPECT_EQ(declared, (std::vector<eng::Rect>{CxUiMahoResultPopup::kLineBackLeftOpaque,
                                                    CxUiMahoResultPopup::kLineBackRightOpaque}));
    }
}

// Most checks come in pairs, one 0.05 s before a moment to see that nothing has changed yet, and
// one after it to see the start or the final value. The times must be visited in rising order,
// because runTo cannot go back.
TEST_F(ResultPopupTest, TheRowsCountUpAtTheirMomentsAndOnlySeatZeroSoundsTheOpes) {
    // A round that a hand decided, with some opes rated or bonused.
    const long decisions =
        findRound(kRoom, kSeed, 1, 400, [](const CxMahoGameRound::Result& r, const CxMahoGame&) {
            // Both other ways to win are excluded, and scaling is required so that the base gain
            // and the rated gain are two separate steps to watch.
            return !r.isParadineWin && !r.isKomaWin && r.isScalingOpes();
        });
    // The search tries decision seeds 1 to 400 and gives -1 when none of them fits.
    ASSERT_GE(decisions, 0);
    // The search reset the progress before returning, so the same room, seed and decision seed
    // play the accepted round again.
    playFirstRound(static_cast<uint32_t>(decisions));
    CxUiMahoResultPopup* popup = show();
    const Timetable& t = popup->getTimetable();
    // Confirms that the replayed round really is a scaling one; without scaling, rate would equal
    // gain.
    EXPECT_FLOAT_EQ(t.rate, t.gain + 0.8f);
    EXPECT_EQ(popup->getTitleLabel()->getString(), ccx::CCxGetStr("popup_result") + " 1 / 2");

    const CxMahoGame::Record& record = game_->getRecord();
    // A missing node gives a readable text instead of a crash on front(), so the comparison that
    // fails says what was absent.
    auto rowText = [&](unsigned seat, const char* name) {
        const std::vector<eng::Node*> nodes = named(popup->getRow(seat), name);
        return nodes.empty() ? std::string("(none)") : textOf(nodes.front());
    };
    // Framed labels keep their text on the label inside, so they need this second reader.
    auto frameText = [&](unsigned seat, const char* name) {
        const std::vector<eng::Node*> nodes = named(popup->getRow(seat), name);
        auto* frame = nodes.empty() ? nullptr : dynamic_cast<ccx::CCxLabelFrame*>(nodes.front());
        return frame && frame->getLabel() ? frame->getLabel()->getString() : std::string("(none)");
    };
    const std::string koma = ccx::CCxGetStr("txt_koma") + ".";
    for (unsigned seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        ASSERT_NE(popup->getRow(seat), nullptr);
        // Rows go downwards by 170 per seat, which puts seat 3 at 510 below seat 0.
        EXPECT_FLOAT_EQ(popup->getRow(seat)->getPositionY() - popup->getRow(0)->getPositionY(),
                        -170.0f * seat);
        EXPECT_EQ(frameText(seat, CxUiMahoResultPopup::kNamePlayer), game_->getPlayer(seat)->getName());
        EXPECT_EQ(rowText(seat, CxUiMahoResultPopup::kNameScore),
                  std::to_string(record.seats[seat].prevScore));
        EXPECT_EQ(rowText(seat, CxUiMahoResultPopup::kNameGain), "0");
        EXPECT_EQ(frameText(seat, CxUiMahoResultPopup::kNameKomaScore), koma + "0");
        // The total does not start at zero: it shows the hand score first and grows to totalScore
        // while the koma are counted.
        EXPECT_EQ(frameText(seat, CxUiMahoResultPopup::kNameTotal),
                  "=" + std::to_string(result().players[seat].handScore));
        // The hand list is the round's.
        bool found = false;
        for (eng::Node* child : popup->getRow(seat)->getChildren())
            if (auto* hand = dynamic_cast<CxUiMahoHand*>(child)) {
                found = true;
                EXPECT_EQ(hand->getTotalScore(), result().players[seat].handScore);
            }
        EXPECT_TRUE(found);
    }
    // The mark is taken before the moment, so soundsSince returns only what started after it.
    int mark = soundMark();
    runTo(t.koma - 0.05f);
    EXPECT_EQ(frameText(1, CxUiMahoResultPopup::kNameKomaScore), koma + "0");
    {
        const std::vector<std::string> sounds = soundsSince(mark);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), CxUiMahoResultPopup::kSoundKomaStack), 0);
    }
    // Read soon after it starts: a sound's id no longer names its file once it has played out in
    // real time, which a loaded machine may let happen within the count-up's frames.
    runTo(t.koma + 0.1f);
    {
        const std::vector<std::string> sounds = soundsSince(mark);
        // Four rows count at once, yet the sound may start only one time.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), CxUiMahoResultPopup::kSoundKomaStack), 1);
    }
    // By now the koma count has finished, so the texts must equal the round's scores exactly and
    // not some value on the way.
    runTo(t.koma + 1.25f);
    for (unsigned seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(frameText(seat, CxUiMahoResultPopup::kNameKomaScore),
                  koma + std::to_string(result().players[seat].komaScore));
        EXPECT_EQ(frameText(seat, CxUiMahoResultPopup::kNameTotal),
                  "=" + std::to_string(result().players[seat].totalScore));
        // The nine koma of the box are out.
        const std::vector<eng::Node*> box = named(popup->getRow(seat), CxUiMahoResultPopup::kNameBoxKoma);
        EXPECT_EQ(box.size(), 9u);
        EXPECT_TRUE(std::all_of(box.begin(), box.end(), [](eng::Node* n) { return n->isVisible(); }));
    }
    // The crown waits for t_rank and goes to the winner alone.
    const unsigned winner = static_cast<unsigned>(result().winner);
    runTo(t.rank - 0.05f);
    for (unsigned seat = 0; seat < 4; ++seat)
        EXPECT_TRUE(named(popup->getRow(seat), CxUiMahoResultPopup::kNameCrown).empty());
    // The crown is looked for in every row, so one given to a wrong seat or to several seats fails
    // too.
    runTo(t.rank + 0.1f);
    for (unsigned seat = 0; seat < 4; ++seat)
        EXPECT_EQ(named(popup->getRow(seat), CxUiMahoResultPopup::kNameCrown).size(),
                  seat == winner ? 1u : 0u)
            << seat;
    // Not a paradin win: the winner's total gets the wave frame.
    EXPECT_EQ(named(popup->getRow(winner), CxUiMahoResultPopup::kNameWave).size(), 5u);

    // The gains: the base first, then the rated amount where it differs; seat 0 alone sounds.
    runTo(t.gain - 0.05f);
    // A fresh mark, so that sounds of the earlier moments cannot enter the count for the gains.
    mark = soundMark();
    EXPECT_EQ(rowText(0, CxUiMahoResultPopup::kNameGain), "0");
    runTo(t.gain + 0.1f);  // the sound read soon after it starts, as the koma count's
    {
        const std::vector<std::string> sounds = soundsSince(mark);
        // All four gains run at this moment; one sound in total shows that the other three stay
        // silent.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), CxUiMahoResultPopup::kSoundOpesUp), 1);
    }
    runTo(t.gain + 0.65f);
    char text[32];
    for (unsigned seat = 0; seat < 4; ++seat) {
        // The plus flag prints the sign for gains as well as losses, so 100 reads +100 and 0 reads
        // +0, unlike the plain 0 the row starts with.
        std::snprintf(text, sizeof text, "%+d", result().players[seat].opesBase);
        EXPECT_EQ(rowText(seat, CxUiMahoResultPopup::kNameGain), text) << seat;
    }
    // The second step counts on from the base to the rated amount. A seat whose opes equal its
    // opesBase must still show the same text as before.
    runTo(t.rate + 1.25f);
    for (unsigned seat = 0; seat < 4; ++seat) {
        std::snprintf(text, sizeof text, "%+d", result().players[seat].opes);
        EXPECT_EQ(rowText(seat, CxUiMahoResultPopup::kNameGain), text) << seat;
    }
    // The game scores reach the new scores after t_total.
    runTo(t.total - 0.05f);
    // The game scores use the same sound as the gains, so without a new mark the earlier one would
    // be counted again.
    mark = soundMark();
    // One seat is enough to show that the old score stands until t_total; the new ones are checked
    // for all seats below.
    EXPECT_EQ(rowText(2, CxUiMahoResultPopup::kNameScore), std::to_string(record.seats[2].prevScore));
    runTo(t.total + 0.1f);
    {
        const std::vector<std::string> sounds = soundsSince(mark);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), CxUiMahoResultPopup::kSoundOpesUp), 1);
    }
    runTo(t.total + 0.65f);
    for (unsigned seat = 0; seat < 4; ++seat)
        EXPECT_EQ(rowText(seat, CxUiMahoResultPopup::kNameScore), std::to_string(record.seats[seat].score))
            << seat;
    keepShot(drawFrame(), "result_total");
}

TEST_F(ResultPopupTest, AParadinWinFightsFirstAndItsTopSeatsBringTheirParadin) {
    const long decisions =
        findRound(kRoom, kSeed, 1, 3000,
                  [](const CxMahoGameRound::Result& r, const CxMahoGame&) { return r.isParadineWin != 0; });
    // A value of -1 means that none of the 3000 decision seeds gave such a round, and the checks
    // below would have nothing to work on.
    ASSERT_GE(decisions, 0) << "no paradin win among the rounds tried";
    playFirstRound(static_cast<uint32_t>(decisions));
    CxUiMahoResultPopup* popup = show();
    const Timetable& t = popup->getTimetable();
    // These are the figures of the paradin rows in the timetable test, here taken from a round
    // that was really played.
    EXPECT_FLOAT_EQ(t.fight, 4.6f);
    EXPECT_FLOAT_EQ(t.para, 8.5f);

    const std::string fight = ccx::CCxGetStr("txt_paradine_fight");
    // Hidden messages are included: the popup creates them when it is built and shows each at its
    // moment. Their number can therefore be checked before any time has passed.
    const std::vector<std::string> all = allMessages(popup);
    EXPECT_EQ(std::count(all.begin(), all.end(), fight), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), ccx::CCxGetStr("txt_paradine_winner")), 1);
    runTo(t.fight - 0.05f);
    int mark = soundMark();
    // This reader returns only visible messages, so the fight text that exists already must still
    // be missing from it.
    auto shown = shownMessages(popup);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), fight), 0);
    runTo(t.fight + 0.1f);
    {
        const std::vector<std::string> sounds = soundsSince(mark);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), CxUiMahoResultPopup::kSoundParadineEnter), 1);
    }
    runTo(t.fight + 0.5f);
    shown = shownMessages(popup);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), fight), 1);

    runTo(t.para - 0.05f);
    for (unsigned seat = 0; seat < 4; ++seat)
        EXPECT_TRUE(named(popup->getRow(seat), CxUiMahoResultPopup::kNameParadin).empty());
    runTo(t.para + 0.05f);
    unsigned tops = 0;
    for (unsigned seat = 0; seat < 4; ++seat) {
        // The paradin belong to the top seats and not just to the winner, so the expected count
        // follows isTop.
        const bool top = result().players[seat].isTop != 0;
        tops += top;
        EXPECT_EQ(named(popup->getRow(seat), CxUiMahoResultPopup::kNameParadin).size(), top ? 1u : 0u)
            << seat;
    }
    // A fight needs at least two seats at the top. This also keeps the loop from passing with no
    // paradin found at all.
    EXPECT_GE(tops, 2u);
    // The paradin walk in (1.2 s) and their levels count up from 1.4 s for 0.8 s.
    runTo(t.para + 2.3f);
    const unsigned winner = static_cast<unsigned>(result().winner);
    for (unsigned seat = 0; seat < 4; ++seat) {
        // Only top seats have a holder. Without this skip, front() would be called on an empty
        // list.
        if (!result().players[seat].isTop) continue;
        eng::Node* holder = named(popup->getRow(seat), CxUiMahoResultPopup::kNameParadin).front();
        // At 2.3 s the walk is long over and the count, which ends at 1.4 + 0.8 = 2.2 s, has just
        // finished, so position and level are both final.
        EXPECT_FLOAT_EQ(holder->getPositionX(), 250);
        EXPECT_FLOAT_EQ(holder->getPositionY(), -145);
        const std::vector<eng::Node*> level = named(holder, CxUiMahoResultPopup::kNameParadinLevel);
        ASSERT_EQ(level.size(), 1u);
        EXPECT_EQ(textOf(level.front()), "LV." + std::to_string(result().players[seat].paradinLevel));
    }
    // The winner's level gets its wave frame at 3.2 s; nobody's total does in a paradin win.
    runTo(t.para + 3.3f);
    for (unsigned seat = 0; seat < 4; ++seat) {
        if (!result().players[seat].isTop) continue;
        eng::Node* holder = named(popup->getRow(seat), CxUiMahoResultPopup::kNameParadin).front();
        // A wave frame is made of five nodes, so the count is five for the winner and zero for the
        // other top seats.
        EXPECT_EQ(named(holder, CxUiMahoResultPopup::kNameWave).size(), seat == winner ? 5u : 0u) << seat;
    }
    runTo(t.rank + 0.2f);
    EXPECT_EQ(named(popup->getRow(winner), CxUiMahoResultPopup::kNameCrown).size(), 1u);
    // The search starts at the total and not at the row, because the winner's row does contain a
    // wave frame, the one around the paradin's level.
    eng::Node* total = named(popup->getRow(winner), CxUiMahoResultPopup::kNameTotal).front();
    EXPECT_TRUE(named(total, CxUiMahoResultPopup::kNameWave).empty());
    keepShot(drawFrame(), "result_paradin");
}

TEST_F(ResultPopupTest, TheMessagesNameTheWinnerTheMasterAndTheDeclarations) {
    // Any round will do here: what is expected is worked out from the result, so another seed
    // would change the messages but not the rules checked.
    playFirstRound(11);
    CxUiMahoResultPopup* popup = show();
    const CxMahoGameRound* round = game_->getRound();
    const std::vector<std::string> all = allMessages(popup);
    auto count = [&](const std::string& text) { return std::count(all.begin(), all.end(), text); };
    // The winner is stored signed and the master unsigned, hence the cast before they are
    // compared.
    const bool masterWon = static_cast<uint32_t>(result().winner) == game_->getMaster();
    EXPECT_EQ(count(ccx::CCxGetStr("txt_koma_score")), 1);
    // Exactly one message of the pair may exist, so the right one is counted as present and the
    // other as absent.
    EXPECT_EQ(count(ccx::CCxGetStr(masterWon ? "txt_master_win" : "txt_master_loss")), 1);
    EXPECT_EQ(count(ccx::CCxGetStr(masterWon ? "txt_master_loss" : "txt_master_win")), 0);
    EXPECT_EQ(count(ccx::CCxGetStr("txt_winner_is1")), 1);
    EXPECT_EQ(count(game_->getPlayer(static_cast<uint32_t>(result().winner))->getName() +
                    ccx::CCxGetStr("txt_winner_is2")),
              1);
    // The declaration messages are created only when the round had one; a rate or a number of zero
    // means the text must not exist even as a hidden label.
    EXPECT_EQ(count(ccx::CCxGetStr("txt_euphoria")), round->getEuphoriaAddRate() != 0 ? 1 : 0);
    EXPECT_EQ(count(ccx::CCxGetStr("txt_clausa")), round->getClausaPlayerNum() != 0 ? 1 : 0);
    // The koma win is asked first, so it decides the text even if the paradin flag were set too.
    const char* how = result().isKomaWin       ? "txt_koma_winner"
                      : result().isParadineWin ? "txt_paradine_winner"
                                               : "txt_hand_winner";
    EXPECT_EQ(count(ccx::CCxGetStr(how)), 1);
    // Before its moment nothing is shown; the koma score message comes 0.3 s before t_koma.
    runTo(0.5f);
    EXPECT_TRUE(shownMessages(popup).empty());
    runTo(popup->getTimetable().koma);
    const std::vector<std::string> shown = shownMessages(popup);
    // Comparing the whole list, and not just looking for the text, proves that no other message is
    // visible at 2.2 s.
    EXPECT_EQ(shown, std::vector<std::string>{ccx::CCxGetStr("txt_koma_score")});
    // The header gives the round's euphoria rate.
    const std::vector<eng::Node*> header = named(popup, CxUiMahoResultPopup::kNameHeader);
    ASSERT_EQ(header.size(), 1u);
    auto* frame = dynamic_cast<ccx::CCxLabelFrame*>(header.front());
    ASSERT_NE(frame, nullptr);
    // The rate is written even when it is zero, so a round without euphoria reads +0 %.
    EXPECT_EQ(frame->getLabel()->getString(),
              ccx::CCxGetStr("txt_euphoria") + " +" + std::to_string(round->getEuphoriaAddRate()) + " %");
}

TEST_F(ResultPopupTest, TheButtonsWaitForTheRewardOrTwoSecondsWithFastGame) {
    // Both speeds run the same round, so whatever differs between the passes comes from the
    // setting alone.
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast game" : "normal speed");
        // The previous pass has changed the progress by playing; the reset gives both passes the
        // same start.
        CxGameEntity::ref()->resetAllData();
        playFirstRound(5);
        // Set after the reset and the played round but before show, so the popup has the setting
        // from its building on.
        CxGameEntity::ref()->enabled_fast_game = fast ? 1 : 0;
        CxUiMahoResultPopup* popup = show();
        int nexts = 0;
        popup->setButtonCallback(CxUiMahoResultPopup::kTagNext, [&nexts](eng::Ref*) { ++nexts; });
        const Timetable& t = popup->getTimetable();
        eng::Menu* menu = popup->getMenu();
        // The buttons exist from the start and are merely switched off, so their presence is
        // checked apart from whether they can be pressed.
        for (int tag : {12017, 12018, 12019}) EXPECT_NE(menu->getChildByTag(tag), nullptr) << tag;
        // Just before and, further down, just after the two seconds at which fast game switches
        // the buttons on.
        runTo(1.9f);
        EXPECT_FALSE(pressable(menu, CxUiMahoResultPopup::kTagNext));
        // Return presses nothing while the buttons are off.
        key(eng::KeyCode::kEnter);
        // The frame gives a wrongly accepted key time to reach the callback before the count is
        // read.
        step(1);
        EXPECT_EQ(nexts, 0);
        runTo(2.1f);
        // The flag itself is the expected value: pressable with fast game, still off at normal
        // speed.
        EXPECT_EQ(pressable(menu, CxUiMahoResultPopup::kTagNext), fast);
        // The reward shows at t_reward in the notification layer.
        runTo(t.reward - 0.05f);
        EXPECT_EQ(layer_->getChildByTag(CxUiNotificationLayer::kPanelTag), nullptr);
        runTo(t.reward + 0.1f);
        EXPECT_NE(layer_->getChildByTag(CxUiNotificationLayer::kPanelTag), nullptr);
        // The reward's appearance alone must not switch the buttons on at normal speed.
        EXPECT_EQ(pressable(menu, CxUiMahoResultPopup::kTagNext), fast);
        // Without fast game the buttons come once the reward (and any level-up) has played.
        int frames = 0;
        // The limit of 1800 frames turns buttons that never come into a failure instead of an
        // endless loop. With fast game the loop ends at once, so frames stays 0.
        while (!pressable(menu, CxUiMahoResultPopup::kTagNext) && frames < 30 * 60) {
            step(1);
            ++frames;
        }
        EXPECT_TRUE(pressable(menu, CxUiMahoResultPopup::kTagNext));
        // Only normal speed waits for the panel, so the lower bound on the frames holds for that
        // pass alone.
        if (!fast) {
            EXPECT_GT(frames, 60) << "the reward panel takes more than a second";
        }
        key(eng::KeyCode::kEnter);
        step(1);
        // One call in all: the Return pressed too early was dropped and not kept for later, and
        // this one fired once.
        EXPECT_EQ(nexts, 1);
        // The notification layer lives through both passes, so a reward still running would reach
        // into the next one. The popup goes before the game it was built from.
        layer_->cancelReward();
        popup->removeFromParent();
        game_ = nullptr;
    }
}

}  // namespace
}  // namespace popup_test
