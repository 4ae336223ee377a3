// The match scene in the human player's turn: the euphoria gauge after a turn, the declarations
// through their queries, the time-out message, the big-hand event, and the keys that stand for the
// scene's buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "game/match/maho_hand_analyst.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/popup/ui_maho_trash_popup.h"
#include "game/ui/match/table/ui_maho_dish.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "tests/game/match/box_fixture.h"
#include "tests/game/ui/match/scene/scene_fixture.h"

namespace scene_test {
namespace {

using testing_maho::box;

// Boxes of known hand scores.
const char* const kBox500 = "Yw9 Rf1 Ym7 / Cf9 Yg1 Gf3 / Yw2 Pf6 Yg6";
const char* const kBox990 = "Gw1 Rw2 Pw3 / Yw3 Gg9 Cw1 / Rw4 Pw4 Cw4";
const char* const kBox1000 = "Gg1 Rw1 Pm1 / Rm1 Pg1 Gw1 / Pw1 Gm1 Rg1";
const char* const kBox2000 = "Pf6 Gg3 Gg4 / Gg5 Gg6 Gg1 / Gg8 Gg2 Gg9";

class TurnTest : public SceneTest {
  protected:
    /// A game in the room up to the human player's first open turn.
    void toHumanTurn(uint32_t roomId) {
        skipGuide();
        ASSERT_NE(startScene(roomId), nullptr);
        ASSERT_TRUE(
            tickUntil([this] { return scene()->getBoard() && scene()->getBoard()->isHumanTurnOpen(); }, 60));
    }
    CxMahoGameRound* round() const { return game()->getRound(); }
    eng::MenuItem* declareItem(int tag) const {
        return pressable(scene()->getMenu()->getDeclarePanel(), tag);
    }
    int count(const std::string& text) const {
        const std::vector<std::string> said = messagesOf(scene());
        return static_cast<int>(std::count(said.begin(), said.end(), text));
    }
};

// After the human player's turn the gauge shows (score - 500) / 1500 of the box: 500 shows
// nothing, 2000 a full gauge.
TEST_F(TurnTest, TheEuphoriaGaugeFollowsTheBoxScore) {
    toHumanTurn(kPub);
    struct Case {
        const char* cells;
        float power;
    } const cases[] = {{kBox500, 0.0f}, {kBox1000, 1.0f / 3.0f}, {kBox2000, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        round()->setBox(0, box(c.cells));
        scene()->onEndTurn(0);
        EXPECT_NEAR(scene()->getMenu()->getEuphoriaPower(), c.power, 1e-5f);
        EXPECT_FALSE(scene()->getMenu()->isDeclareClosed());
    }
}

// A declaration the rules refuse (too few opes by the time "yes" is pressed) says "txt_lack_opes"
// without a sound and leaves the menu open; one they accept shows its panel, says so and plays
// its sound 0.6 s later, and closes the declarations.
TEST_F(TurnTest, DeclarationsGoThroughTheirQueryAndTheRules) {
    toHumanTurn(kPub);
    CxUiMahoMenu* menu = scene()->getMenu();
    press(declareItem(CxUiMahoMenu::kTagEuphoria));
    ASSERT_NE(scene()->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene()->getCurrentPopup()->getName(), "query_euphoria");
    tickSeconds(0.5);
    game()->editRecord().seats[0].score = CxMahoGame::kEuphoriaOpes - 1;
    const size_t menuChildren = menu->getChildrenCount();
    int mark = soundMark();
    press(pressable(scene()->getCurrentPopup(), CxUiTag::kYes));
    tickSeconds(1.0);
    EXPECT_EQ(count(ccx::CCxGetStr("txt_lack_opes")), 1);
    const std::vector<std::string> refused = soundsSince(mark);
    EXPECT_EQ(std::count(refused.begin(), refused.end(), "sounds/se_euphoria.mp3"), 0);
    EXPECT_FALSE(menu->isDeclareClosed());
    EXPECT_EQ(menu->getChildrenCount(), menuChildren);
    EXPECT_FALSE(round()->getPlayer(0).isEuphoria);
    EXPECT_EQ(scene()->getCurrentPopup(), nullptr);

    game()->editRecord().seats[0].score = 5000;
    press(declareItem(CxUiMahoMenu::kTagClausa));
    ASSERT_NE(scene()->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene()->getCurrentPopup()->getName(), "query_clausa");
    tickSeconds(0.5);
    mark = soundMark();
    press(pressable(scene()->getCurrentPopup(), CxUiTag::kYes));
    EXPECT_TRUE(round()->getPlayer(0).isClausa);
    EXPECT_EQ(count(ccx::CCxGetStr("txt_set_clausa")), 1);
    tickSeconds(0.5);
    std::vector<std::string> played = soundsSince(mark);
    EXPECT_EQ(std::count(played.begin(), played.end(), "sounds/se_clausa.mp3"), 0) << "not before 0.6 s";
    tickSeconds(0.2);
    played = soundsSince(mark);
    EXPECT_EQ(std::count(played.begin(), played.end(), "sounds/se_clausa.mp3"), 1);
    EXPECT_TRUE(menu->isDeclareClosed());
    EXPECT_EQ(menu->getChildrenCount(), menuChildren + 1) << "the clausa panel";
}

// The human's time runs out with the help open: the help closes and "msg_time_out" shows; every
// later turn of the round times out at once (the clock stays empty), and the message never comes
// again in that round.
TEST_F(TurnTest, TheTimeOutMessageShowsOncePerRound) {
    toHumanTurn(kAcro);
    press(declareItem(CxUiMahoMenu::kTagHowto));
    ASSERT_NE(scene()->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene()->getCurrentPopup()->getName(), "help");
    round()->updateTurnTime(round()->getPlayer(0).timeLeft - 0.5f);
    const std::string timeOut = ccx::CCxGetStr("msg_time_out");
    ASSERT_TRUE(tickUntil([&] { return count(timeOut) == 1; }, 2));
    EXPECT_TRUE(scene()->isTimeOutShown());
    EXPECT_EQ(scene()->getCurrentPopup(), nullptr) << "the time-out closes the help";
    // The rest of the round: the human's turns run out as they open.
    const size_t dropped = round()->getPlayer(0).dropped.size();
    int laterTimeOuts = 0;
    ASSERT_TRUE(tickUntil(
        [&] {
            if (round()->getPlayer(0).dropped.size() > dropped + static_cast<size_t>(laterTimeOuts))
                ++laterTimeOuts;
            EXPECT_LE(count(timeOut), 1);
            return laterTimeOuts >= 3;
        },
        120));
    EXPECT_TRUE(scene()->isTimeOutShown());
}

// A computer's declaration is told with its name and the kind, its sound 0.6 s later (clausa's
// when a seat has both marks).
TEST_F(TurnTest, AComputersDeclarationIsToldWithItsSound) {
    toHumanTurn(kPub);
    struct Case {
        uint32_t seat;
        bool euphoria, clausa;
        const char* sound;
    } const cases[] = {{1, true, false, "sounds/se_euphoria.mp3"},
                       {2, false, true, "sounds/se_clausa.mp3"},
                       {3, true, true, "sounds/se_clausa.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        if (c.euphoria) round()->setEuphoria(c.seat);
        if (c.clausa) round()->setClausa(c.seat);
        const int mark = soundMark();
        scene()->onDeclare(static_cast<int>(c.seat));
        const std::string text = game()->getPlayer(c.seat)->getName() +
                                 (c.euphoria ? ccx::CCxGetStr("txt_set_euphoria_by") : "") +
                                 (c.clausa ? ccx::CCxGetStr("txt_set_clausa_by") : "");
        EXPECT_EQ(count(text), 1);
        tickSeconds(0.5);
        EXPECT_TRUE(soundsSince(mark).empty());
        tickSeconds(0.2);
        EXPECT_EQ(soundsSince(mark), std::vector<std::string>{c.sound});
    }
}

// The big-hand event goes for a human hand score of 1000 (the hands' names and the sum), not for
// 990.
TEST_F(SceneTest, AHandOfAThousandSendsItsEvent) {
    struct Case {
        const char* cells;
        bool sent;
    } const cases[] = {{kBox1000, true}, {kBox990, false}};
    skipGuide();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        bridge.calls.clear();
        ASSERT_NE(startScene(kFarm), nullptr);
        // The round played through the rules, the human's box replaced before scoring.
        CxMahoGame& g = *game();
        CxMahoGameRound& r = *g.startRound();
        for (uint32_t seat = 0; seat < 4; ++seat) r.dealKoma(seat);
        for (bool first = true; !r.getStock().empty(); first = false) {
            if (!first) r.turnPlayer();
            r.takeKoma();
            r.dropKoma();
        }
        r.setBox(0, box(c.cells));
        g.endRound();
        scene()->sendAnaScore1000Hand();
        const std::vector<std::string> sent = events("score_1000_hand");
        if (!c.sent) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
        const std::string name = analyst->getHandDescWithId(r.getHandList(0).front()).name;
        EXPECT_EQ(sent, std::vector<std::string>{"event score_1000_hand hand '" + name + ",1000'"});
    }
}

// E, C, H and D press the euphoria, clausa, help and trash buttons only when a touch could: not
// in a computer's turn, and E and C not once the declarations are closed; Escape asks to leave in
// the player's turn only.
TEST_F(TurnTest, KeysDoOnlyWhatTheirTouchCould) {
    toHumanTurn(kPub);
    struct Case {
        eng::KeyCode key;
        const char* popup;
    } const cases[] = {{eng::KeyCode::kE, "query_euphoria"},
                       {eng::KeyCode::kC, "query_clausa"},
                       {eng::KeyCode::kH, "help"},
                       {eng::KeyCode::kD, "trash"},
                       {eng::KeyCode::kBack, "query_go_title"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        ccx::testing::step(1);
        key(c.key);
        ASSERT_NE(scene()->getCurrentPopup(), nullptr);
        EXPECT_EQ(scene()->getCurrentPopup()->getName(), c.popup);
        tickSeconds(0.5);
        // The popup's Escape closes it (the key goes to the popup in front first).
        ccx::testing::step(1);
        key(eng::KeyCode::kBack);
        tickSeconds(0.5);
        EXPECT_EQ(scene()->getCurrentPopup(), nullptr);
    }
    // The player's turn played: in the computers' turns no key opens anything.
    dropTaken();
    ASSERT_TRUE(tickUntil([this] { return round()->getTurn() != 0; }, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        ccx::testing::step(1);
        key(c.key);
        EXPECT_EQ(scene()->getCurrentPopup(), nullptr);
    }
    // Back in the player's turn with the declarations closed: E and C stay without effect, H
    // still opens the help.
    ASSERT_TRUE(tickUntil([this] { return scene()->getBoard()->isHumanTurnOpen(); }, 30));
    scene()->getMenu()->closeDeclare();
    for (eng::KeyCode closed : {eng::KeyCode::kE, eng::KeyCode::kC}) {
        ccx::testing::step(1);
        key(closed);
        EXPECT_EQ(scene()->getCurrentPopup(), nullptr);
    }
    ccx::testing::step(1);
    key(eng::KeyCode::kH);
    ASSERT_NE(scene()->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene()->getCurrentPopup()->getName(), "help");
}

// The trash's leave button asks first; "yes" abandons the game (no ranking, no award) for a new
// title, through a fade, with the scene's buttons off and a cover over it meanwhile.
TEST_F(TurnTest, LeavingFromTheTrashAbandonsTheGameForTheTitle) {
    toHumanTurn(kPub);
    press(pressable(scene()->getDish(), CxUiMahoDish::kTagTrash));
    ASSERT_NE(scene()->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene()->getCurrentPopup()->getName(), "trash");
    tickSeconds(0.5);
    press(pressable(scene()->getCurrentPopup(), CxUiMahoTrashPopup::kTagPause));
    ASSERT_NE(scene()->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene()->getCurrentPopup()->getName(), "query_go_title");
    tickSeconds(0.5);
    press(pressable(scene()->getCurrentPopup(), CxUiTag::kYes));
    EXPECT_TRUE(scene()->isLeaving());
    EXPECT_EQ(pressable(scene()->getMenu()->getDeclarePanel(), CxUiMahoMenu::kTagEuphoria), nullptr);
    EXPECT_NE(scene()->getChildByName("leave_cover"), nullptr);
    ccx::testing::stepSeconds(0.5f);
    EXPECT_NE(dynamic_cast<CxUiTitleScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_TRUE(events("room_award").empty());
    EXPECT_EQ(game()->getRecord().seats[0].place, 0) << "not ranked";
}

}  // namespace
}  // namespace scene_test
