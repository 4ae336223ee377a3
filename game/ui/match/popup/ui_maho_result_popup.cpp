// The result popup: its window, its rows and messages, and when each part plays.
#include "game/ui/match/popup/ui_maho_result_popup.h"

#include <string>

#include "engine/menu/menu.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/scroll_view.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory_frame.h"
#include "game/app/helper_audio.h"
#include "game/match/maho_hand_analyst.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/menu/ui_maho_speed.h"
#include "game/ui/match/player/ui_maho_score.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_pop_label.h"
#include "game/ui/meta/ui_template.h"

namespace {

// Lays the whole result out at once and lets delayed actions reveal it. build makes the window and
// the buttons, then buildContents works out the timetable, adds the header, calls buildRow for
// each seat and queues the messages on the popup itself. The timetable has to be ready before the
// rows, because their counts, koma and crown take their delays from it. The buttons are switched
// off during this and come back through enableMenu.
const eng::Size kWindowSize(580, 740);
const eng::Size kButtonSize(120, 110);
const eng::Rect kFrameInsets(16, 16, 32, 32);
constexpr const char* kLabelFrame = "gu_label_frame9.png";
constexpr const char* kEuphoriaIcon = "gu_btn_icon_euphoria.png";
constexpr const char* kClausaIcon = "gu_btn_icon_clausa.png";
constexpr const char* kMasterIcon = "gu_icon_master.png";

// The header: the round's euphoria rate with the euphoria mark in front of the text.
const eng::Vec2 kHeaderPos(540, -44);
constexpr float kHeaderFontSize = 22;
const eng::Vec2 kHeaderIconPos(20, 19);
constexpr float kHeaderIconScale = 0.4f;
// The mark sits over the frame's left end, so the text starts after it.
const ccx::CCxMargin kHeaderMargin(2, 2, 40, 12);

// A row: its line images behind it and its pieces.
const eng::Vec2 kLineLeftPos(110, -80);
const eng::Vec2 kLineRightPos(365, -85);
constexpr float kNameFontSize = 24;
constexpr float kMasterIconScale = 0.75f;
const eng::Vec2 kScorePos(100, -75);
const eng::Vec2 kGainPos(100, -120);
constexpr float kGainScale = 2.0f / 3.0f;
const eng::Vec2 kOpesWordPos(172, -138);
const eng::Vec2 kScoreWordPos(222, -24);
constexpr float kWordKerning = -2;
const eng::Vec2 kDeclaredPos(160, -30);
constexpr float kDeclaredScale = 0.5f;
const eng::Vec2 kHandPos(310, -10);
constexpr float kHandScale = 0.8f;
const eng::Vec2 kKomaScorePos(500, -65);
constexpr float kKomaScoreScale = 0.8f;
const eng::Vec2 kKomaScoreMove(-10, -5);
const eng::Vec2 kTotalPos(460, -125);
constexpr float kTotalScale = 0.6f;
const eng::Vec2 kTotalMove(10, 5);
// Koma score and total share this length and their start, so the two numbers rise together.
constexpr float kScoreCount = 1.2f;
const eng::Vec2 kParadinPos(250, -145);
constexpr float kGainCount = 0.6f;
// Counted from the rate moment, which gives the rate messages time to appear before the gain
// changes.
constexpr float kSecondGainAfterRate = 0.6f;
// The winner's row background: its tint after the crown.
constexpr float kRowTintDelay = 1.0f;
constexpr float kRowTint = 2.0f;
constexpr float kWaveTime = 1.0f;
// Below the last row.
constexpr float kContentHeight = 730;

// The messages: text, side (true from the left), runShow offset, delay after a moment, duration.
struct Message {
    std::string text;
    bool fromLeft;
    float offsetY;
    // Counted from runShow, so it already includes the timetable's moment, as in t.rate + 0.1f.
    float delay;
    float duration;
};

ccx::CCxLabelFrame* buildLabelFrame(ccx::CCxNodeFactoryFrame& f, const std::string& text, const char* font,
                                    float fontSize, const eng::Color3B& back) {
    // The frame is built without a parent: the caller has to test it for null and add it to a
    // node.
    f.typeLabelFrame(kLabelFrame, font, fontSize).cap_insets(kFrameInsets).text(text).subcolor(back);
    return f.buildT<ccx::CCxLabelFrame>();
}

eng::Label* buildWord(ccx::CCxNodeFactory& f, eng::Node* row, const char* word, const eng::Vec2& pos) {
    auto* label = f.typeLabelBMF(CxUiFont::kCaption)
                      .text(word)
                      .pos(pos)
                      .color(ccx::getBrightColor3B(kCxThemeColor, 0.5f))
                      .buildT<eng::Label>(row);
    if (label) label->setAdditionalKerning(kWordKerning);
    return label;
}

}  // namespace

CxUiMahoResultPopup* CxUiMahoResultPopup::create() {
    return eng::createAutoreleased<CxUiMahoResultPopup>();
}

bool CxUiMahoResultPopup::init() {
    return CxUiWindowPopup::init();
}

void CxUiMahoResultPopup::build(CxMahoGame* game) {
    game_ = game;
    const WindowStyle window(kWindowSize);
    // The three buttons are built together with the window, so the menu is there when
    // buildContents switches it off.
    MenuStyle menu(kButtonSize, MenuStyle::kRow, MenuStyle::kCenter, -1);
    menu.items.emplace_back(kTagWatch, kCxThemeColor, "gu_btn_icon_watch.png", "result_btn_watch",
                            eng::Vec2(-1.2f, 0), false);
    menu.items.emplace_back(kTagHowto, kCxThemeColor, "gu_btn_icon_howto.png", "", eng::Vec2::ZERO, false);
    menu.items.emplace_back(kTagNext, kCxThemeColor, "gu_btn_icon_to_right.png", "result_btn_next",
                            eng::Vec2(1.2f, 0), false);
    buildNodes(&window, &menu);
    // Without a game the popup is still a window with its buttons, just with no title text and no
    // contents.
    if (!game) return;
    setTitle(ccx::CCxGetStr("popup_result") + " " + std::to_string(game->getRoundNo()) + " / " +
             std::to_string(game->getRounds()));
    eng::ui::ScrollView* scroll = createScrollView();
    // Without a round there is nothing to lay out, and the title set above stays alone.
    if (!scroll || !game->getRound()) return;
    const float height = buildContents(scroll);
    setInnerSizeAndRaiseChildren(height);
    setCommonScrollView();
}

float CxUiMahoResultPopup::buildContents(eng::Node* content) {
    const CxMahoGameRound* round = game_ ? game_->getRound() : nullptr;
    if (!content || !round) return 0;
    const CxMahoGameRound::Result& result = round->getResult();
    // This must come before buildRow, which reads the member. The reference below is a shorter
    // name for it, not a copy.
    timetable_ = CxUiMahoResultTimetable::of(result);
    const CxUiMahoResultTimetable& t = timetable_;

    ccx::CCxNodeFactoryFrame f;
    // The header shows a rate of 0 too, as "+0 %"; the euphoria message further down is left out
    // in that case.
    const std::string rate =
        ccx::CCxGetStr("txt_euphoria") + " +" + std::to_string(round->getEuphoriaAddRate()) + " %";
    f.typeLabelFrame(kLabelFrame, CxUiFont::kText, kHeaderFontSize)
        .cap_insets(kFrameInsets)
        .margin(kHeaderMargin)
        .text(rate)
        .subcolor(kCxThemeColor)
        .pos(kHeaderPos)
        .anchor(1, 0.5f);
    // The mark is a child of the header, so its position counts from the frame's own corner and
    // the wide left margin keeps the text clear of it.
    if (eng::Node* header = f.build(content, kZRow)) {
        header->setName(kNameHeader);
        f.typeSprite(kEuphoriaIcon).pos(kHeaderIconPos).scale(kHeaderIconScale).build(header, 1);
    }

    // At most four rows, even if the game has more players.
    for (unsigned seat = 0; seat < game_->getPlayerCount() && seat < 4; ++seat) buildRow(content, seat);

    CxHelper::playEffectDelay(this, t.koma, kSoundKomaStack, false, 1.0f);

    // The messages, each at its moment.
    const int winner = result.winner;
    // A negative winner means none. The test has to come before the cast, which would turn -1 into
    // a huge seat number; the name then stays empty.
    const CxMahoPlayer* winnerPlayer =
        winner >= 0 ? game_->getPlayer(static_cast<uint32_t>(winner)) : nullptr;
    const std::string winnerName = winnerPlayer ? winnerPlayer->getName() : "";
    bool anyClausa = false;
    // One clausa among the players is enough for the message, whoever declared it.
    for (unsigned seat = 0; seat < round->getPlayerCount(); ++seat)
        anyClausa = anyClausa || round->getPlayer(seat).isClausa != 0;
    std::vector<Message> messages;
    // Starts 0.3 s ahead of the koma so that the words are on their way when the first one lands.
    // Messages that share a height, such as 55 here and for euphoria, are kept apart by their
    // moments.
    messages.push_back({ccx::CCxGetStr("txt_koma_score"), true, 55, t.koma - 0.3f, 1.8f});
    if (result.isParadineWin) {
        messages.push_back({ccx::CCxGetStr("txt_paradine_fight"), false, -100, t.fight, 2.4f});
        CxHelper::playEffectDelay(this, t.fight, kSoundParadineEnter, false, 1.0f);
    }
    // The winner is tested for being negative here as well, so a round without a winner takes the
    // master's loss text.
    const bool masterWon = winner >= 0 && static_cast<uint32_t>(winner) == game_->getMaster();
    messages.push_back(
        {ccx::CCxGetStr(masterWon ? "txt_master_win" : "txt_master_loss"), false, 210, t.rate, 2.0f});
    // The messages of the rate moment start 0.1 s apart and at different heights, so they come in
    // one after another without covering each other.
    if (round->getEuphoriaAddRate() != 0)
        messages.push_back({ccx::CCxGetStr("txt_euphoria"), false, 55, t.rate + 0.1f, 2.0f});
    if (anyClausa) messages.push_back({ccx::CCxGetStr("txt_clausa"), false, -100, t.rate + 0.2f, 2.0f});
    messages.push_back({ccx::CCxGetStr("txt_winner_is1"), true, 170, t.winner, 3.0f});
    // Delay and duration add up to 3.0 s after the winner moment for all three winner messages: 0
    // + 3.0, 0.8 + 2.2 and 1.0 + 2.0. They come in one by one and their times end together.
    messages.push_back({winnerName + ccx::CCxGetStr("txt_winner_is2"), true, 50, t.winner + 0.8f, 2.2f});
    // The koma win is asked first, so it names the reason even if the paradine flag is set as
    // well.
    const char* how = result.isKomaWin       ? "txt_koma_winner"
                      : result.isParadineWin ? "txt_paradine_winner"
                                             : "txt_hand_winner";
    messages.push_back({ccx::CCxGetStr(how), false, -100, t.winner + 1.0f, 2.0f});
    for (const Message& m : messages) {
        CxUiPopLabel* label =
            CxUiPopLabel::create(m.text, m.fromLeft, kMessageColor, kMessageFontSize, ccx::CCxMargin());
        if (!label) continue;
        // Added to the popup and not to the scrolled contents, so the messages keep their place
        // when the player scrolls.
        addChild(label, kZMessage);
        label->runShow(m.offsetY, m.delay, m.duration);
    }

    // The buttons wait for the reward (with fast game, two seconds).
    setMenuEnabled(false);
    // Seat 0 is the human player. The reward is copied now and travels with the callback, which
    // then needs nothing from the game's record.
    const CxMahoReward reward = game_->getRecord().seats[0].roundReward;
    // Asked once and used twice, so that exactly one of the two enableMenu calls is made even if
    // the setting changes while the result plays.
    const bool fast = CxUiMahoSpeed::isFastGame();
    // The reward is shown in both modes. It reports through wait how long it needs, and at normal
    // speed the buttons come back after that time.
    runAction(
        eng::Sequence::create(eng::DelayTime::create(t.reward), eng::CallFunc::create([this, reward, fast] {
                                  float wait = 0;
                                  CxHelperFx::showRewardAndLevelUp(reward, &wait);
                                  if (!fast) enableMenu(wait);
                              })));
    if (fast) enableMenu(2.0f);
    // Negative because the contents are laid out downwards from 0: this is the y of their lower
    // end. build passes it on so that the children can be raised into the scroll area.
    return -kContentHeight;
}

void CxUiMahoResultPopup::buildRow(eng::Node* content, unsigned seat) {
    // The round is not tested here; buildContents has done so and keeps the seat below the player
    // count and 4.
    const CxMahoGameRound* round = game_->getRound();
    const CxMahoGameRound::PlayerResult& r = round->getResult().players[seat];
    const CxMahoGame::Record::Seat& entry = game_->getRecord().seats[seat];
    const CxMahoGameRound::Player& roundPlayer = round->getPlayer(seat);
    const CxMahoPlayer* player = game_->getPlayer(seat);
    const eng::Color3B playerColor = player ? ccx::toNodeColor(player->getColor()) : kCxThemeColor;
    const CxUiMahoResultTimetable& t = timetable_;
    const float y = kRowTop - kRowPitch * static_cast<float>(seat);
    const bool mine = seat == 0;

    ccx::CCxNodeFactoryFrame f;
    eng::Node* row = f.typeNode().pos(kRowX, y).build(content, kZRow);
    // The background is a node of its own at the same place, in a lower layer. Tinting it for the
    // winner colours its two line images through the cascade and leaves the row's texts alone.
    eng::Node* back = f.typeNode().pos(kRowX, y).cascade_color(true).build(content, kZRowBack);
    if (!row || !back) return;
    row->setName("row_" + std::to_string(seat));
    back->setName("row_back_" + std::to_string(seat));
    rows_[seat] = row;
    if (auto* left = f.typeSprite("gu_res_line_back_l.png").pos(kLineLeftPos).buildT<eng::Sprite>(back))
        left->setOpaqueArea(kLineBackLeftOpaque);
    if (auto* right = f.typeSprite("gu_res_line_back_r.png").pos(kLineRightPos).buildT<eng::Sprite>(back))
        right->setOpaqueArea(kLineBackRightOpaque);

    // The name, with the master's mark on it.
    ccx::CCxLabelFrame* name =
        buildLabelFrame(f, player ? player->getName() : "", CxUiFont::kText, kNameFontSize, playerColor);
    if (name) {
        // The left anchor is needed later: runActionForRankNo1 adds the width to the position to
        // find the name's right end.
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(0, 0);
        name->setName(kNamePlayer);
        row->addChild(name, kZName);
        if (seat == game_->getMaster()) {
            // A child of the name, so it stands on the frame's upper edge whatever the height. The
            // scale and the position are in the name's own space.
            f.typeSprite(kMasterIcon)
                .pos(20, name->getContentSize().height - 1)
                .anchor(0.5f, 0)
                .scale(kMasterIconScale)
                .color(playerColor)
                .build(name);
        }
    }

    // The game score before the round, counting to the score after it at t_total.
    auto* score = f.typeLabelBMF(CxUiFont::kNumber)
                      .text(std::to_string(entry.prevScore))
                      .pos(kScorePos)
                      .color(eng::Color3B::BLACK)
                      .buildT<eng::Label>(row, kZOpes);
    // The label was built with the score before the round, so it reads correctly until the count
    // starts. The sound is for the human player's row alone, or the same effect would play once
    // for each seat.
    if (score) {
        score->setName(kNameScore);
        runActionForTotalOpes(score, "%d", entry.prevScore, entry.score, mine);
    }
    // The opes moved: the base first, then the rated and bonused amount.
    auto* gain = f.typeLabelBMF(CxUiFont::kNumber)
                     .text("0")
                     .pos(kGainPos)
                     .scale(kGainScale)
                     .color(eng::Color3B::BLACK)
                     .buildT<eng::Label>(row, kZOpes);
    // Shows a plain "0" until the gain moment; from then on the format writes the sign, so 1200
    // reads "+1200" and -1200 reads "-1200".
    if (gain) {
        gain->setName(kNameGain);
        runActionForGainOpes(gain, "%+d", 0, r.opesBase, t.gain, kGainCount, mine);
        // With equal amounts the second count would change nothing but would play its sound again.
        // Otherwise it goes on from the base: a base of 1000 and an end of 1500 count from 0 to
        // 1000 and later from 1000 to 1500.
        if (r.opesBase != r.opes)
            runActionForGainOpes(gain, "%+d", r.opesBase, r.opes, t.rate + kSecondGainAfterRate, kGainCount,
                                 mine);
    }
    buildWord(f, row, "opes", kOpesWordPos);
    // One mark at most: a player with both flags set gets the euphoria mark.
    if (roundPlayer.isEuphoria || roundPlayer.isClausa) {
        f.typeSprite(roundPlayer.isEuphoria ? kEuphoriaIcon : kClausaIcon)
            .pos(kDeclaredPos)
            .scale(kDeclaredScale)
            .color(kCxThemeColor)
            .build(row, kZDeclared);
    }
    buildWord(f, row, "score", kScoreWordPos);

    if (CxUiMahoHand* hand = CxUiMahoHand::create()) {
        hand->setPosition(kHandPos);
        hand->setScale(kHandScale);
        row->addChild(hand, kZHand);
        hand->setHandList(round->getHandList(seat));
    }

    CxUiMahoScore* komaScore = CxUiMahoScore::create(CxUiFont::kCaption);
    if (komaScore) {
        komaScore->setName(kNameKomaScore);
        komaScore->setPosition(kKomaScorePos);
        komaScore->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        komaScore->setScale(kKomaScoreScale);
        komaScore->setPrefix(ccx::CCxGetStr("txt_koma") + ".");
        komaScore->setFormat("%d");
        // Prefix and format come first, since setScore writes the text with them. The 0 is also
        // where the count below starts, because setScoreWithAction takes the stored score as its
        // beginning.
        komaScore->setScore(0);
        row->addChild(komaScore, kZKomaScore);
        komaScore->setScoreWithAction(static_cast<unsigned>(r.komaScore), t.koma, kScoreCount, kKomaScoreMove,
                                      true);
        // The koma are placed by the label's position. The move queued just above is still waiting
        // for its delay, so they find the label at its starting place.
        runActionForKomaScore(row, komaScore, roundPlayer.box);
    }
    CxUiMahoScore* total = CxUiMahoScore::create(CxUiFont::kNumber);
    if (total) {
        total->setName(kNameTotal);
        total->setPosition(kTotalPos);
        total->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        total->setScale(kTotalScale);
        total->setPrefix("=");
        total->setFormat("%d");
        // Starts with the hand score alone and counts to the total while the koma score counts up
        // beside it. Both values must not be negative, as the cast would make them huge.
        total->setScore(static_cast<unsigned>(r.handScore));
        row->addChild(total, kZTotal);
        total->setScoreWithAction(static_cast<unsigned>(r.totalScore), t.koma, kScoreCount, kTotalMove, true);
    }

    // More than one seat can be at the top, and each of them sends its paradin koma in; the winner
    // flag decides which one gets the sound and the waves.
    if (r.isTop) {
        // The cell is checked against 0 to 8 before it is used as an index; outside that range a
        // default koma walks in.
        const CxMahoKoma koma =
            r.paradinCell >= 0 && r.paradinCell < 9 ? roundPlayer.box.cells[r.paradinCell] : CxMahoKoma();
        const int level = r.paradinLevel;
        const bool winner = r.isWinner != 0;
        // The delay sits on the row and the values are copied into the callback, so the koma is
        // not even created before its moment and its walking sound starts with it.
        row->runAction(eng::Sequence::create(eng::DelayTime::create(t.para),
                                             eng::CallFunc::create([this, row, koma, level, winner] {
                                                 runActionForParaKoma(row, kParadinPos, koma, level, winner);
                                             })));
    }
    if (r.isWinner) {
        const bool paradine = round->getResult().isParadineWin != 0;
        const eng::Color3B tint = ccx::getBrightColor3B(ccx::getChromaColor3B(kCxThemeColor, 1.0f), 0.3f);
        // The callback keeps plain pointers to the name, the total and the background. They have
        // to stay in the contents as long as the row does, so none of them may be removed alone.
        row->runAction(eng::Sequence::create(
            eng::DelayTime::create(t.rank),
            eng::CallFunc::create([this, row, back, name, total, paradine, tint] {
                if (name) runActionForRankNo1(row, name);
                // Begins 1 s after the crown and takes 2 s, so the row reaches its colour at 3.0
                // s, just after the crown has settled at 2.85 s.
                back->runAction(eng::Sequence::create(eng::DelayTime::create(kRowTintDelay),
                                                      eng::TintTo::create(kRowTint, tint)));
                // A paradine win is marked by the waves around the level label instead. Colour and
                // size are read in the callback, because the frame changes both while the total
                // counts.
                if (!paradine && total && total->getFrame()) {
                    eng::Node* frame = total->getFrame();
                    runActionForWaveFrame(frame, frame->getColor(), frame->getContentSize(), kWaveTime);
                }
            })));
    }
}

eng::MenuItem* CxUiMahoResultPopup::getKeyButton(eng::KeyCode key) {
    eng::Menu* menu = getMenu();
    if (!menu) return nullptr;
    // No tag is negative, so -1 can stand for a key without a button. The cast gives null as well
    // if the child with that tag is missing or is no menu item.
    int tag = -1;
    if (key == eng::KeyCode::kEnter || key == eng::KeyCode::kSpace) tag = kTagNext;
    if (key == eng::KeyCode::kW) tag = kTagWatch;
    if (key == eng::KeyCode::kH) tag = kTagHowto;
    return tag < 0 ? nullptr : dynamic_cast<eng::MenuItem*>(menu->getChildByTag(tag));
}
