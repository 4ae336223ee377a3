// The trash popup: its window, buttons and the seats' discards.
#include "game/ui/match/popup/ui_maho_trash_popup.h"

#include <string>

#include "engine/menu/menu.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/scroll_view.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory_frame.h"
#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"

namespace {

const eng::Size kWindowSize(580, 720);
const eng::Size kButtonSize(120, 110);
const eng::Rect kFrameInsets(16, 16, 32, 32);
constexpr const char* kLabelFrame = "gu_label_frame9.png";
const eng::Vec2 kRoomNamePos(250, -70);
const eng::Vec2 kRoomRewardPos(290, -150);
const eng::Vec2 kRoundPos(290, -220);
constexpr float kRoundFontSize = 28;
constexpr float kFirstSeatY = -270;
// Measured downwards from the content's top at 0, so every y in this layout is negative.
constexpr float kLeft = 16;
constexpr float kMasterIconScale = 0.75f;
constexpr float kIconStep = 40;
constexpr float kScoreGap = 10;
constexpr float kAfterScore = 20;
constexpr float kBelowName = 34;
// The width of one full line of discards: kKomaPerLine times kKomaPitch, 10 * 52 = 520. Change it
// together with those two, or the lines no longer sit centred.
constexpr float kLinesWidth = 520;
const eng::Color3B kCrownColor(255, 200, 5);
// Below the last block.
constexpr float kBottomMargin = 20;

}  // namespace

CxUiMahoTrashPopup* CxUiMahoTrashPopup::create() {
    return eng::createAutoreleased<CxUiMahoTrashPopup>();
}

bool CxUiMahoTrashPopup::init() {
    return CxUiWindowPopup::init();
}

void CxUiMahoTrashPopup::build(CxMahoGame* game) {
    const WindowStyle window(kWindowSize);
    MenuStyle menu(kButtonSize, MenuStyle::kRow, MenuStyle::kCenter, -1);
    const CxMahoGameRound* round = game ? game->getRound() : nullptr;
    // A game without a round, or a round whose stock has run out, counts as not playing and leaves
    // only the close button.
    const bool playing = round && !round->getStock().empty();
    if (playing) {
        // The tag values belong to this popup alone: 12017 is the rules here but the board button
        // in the result popup, so a handler has to know which popup is up.
        menu.items.emplace_back(kTagHowto, kCxThemeColor, "gu_btn_icon_howto.png", "trash_btn_howto",
                                eng::Vec2(-1.2f, 0), false);
    }
    menu.items.emplace_back(CxUiTag::kButton, kCxThemeColor, "gu_btn_icon_close.png", "", eng::Vec2::ZERO,
                            false);
    if (playing) {
        menu.items.emplace_back(kTagPause, kCxThemeColor, "gu_btn_icon_pause.png", "trash_btn_pause",
                                eng::Vec2(1.2f, 0), false);
    }
    buildNodes(&window, &menu);
    setTitle(ccx::CCxGetStr("popup_trash"));
    eng::ui::ScrollView* scroll = createScrollView();
    // With no game or no round the window still stands with its title and close button, only
    // without content.
    if (!scroll || !round) return;
    // The inner size depends on how many discards were laid out, so the content is built first and
    // its negative height handed on.
    const float height = buildContents(game, scroll);
    setInnerSizeAndRaiseChildren(height);
    setCommonScrollView();
}

// A single cursor y runs down the content. Each seat lowers it by its name's height, then
// kBelowName, then one pitch per line of discards: a name 40 high with 12 discards takes 40 + 34 +
// 2 * 52 = 178. Returns 0 when there is nothing to lay out.
float CxUiMahoTrashPopup::buildContents(CxMahoGame* game, eng::Node* content) {
    const CxMahoGameRound* round = game ? game->getRound() : nullptr;
    if (!content || !round) return 0;
    const uint32_t roomId = game->getRoomId();
    if (eng::Node* name = CxUiDesigner::createRoomName(roomId)) {
        name->setPosition(kRoomNamePos);
        content->addChild(name);
    }
    if (eng::Node* reward = CxUiDesigner::createRoomReward(roomId, eng::Color3B::BLACK)) {
        reward->setPosition(kRoomRewardPos);
        content->addChild(reward);
    }
    ccx::CCxNodeFactoryFrame f;
    f.typeLabelFrame(kLabelFrame, CxUiFont::kText, kRoundFontSize)
        .cap_insets(kFrameInsets)
        .text(ccx::CCxGetStr("txt_round") + " " + std::to_string(game->getRoundNo()) + " / " +
              std::to_string(game->getRounds()))
        .subcolor(kCxThemeColor)
        .pos(kRoundPos)
        .anchor(0.5f, 0.5f);
    if (eng::Node* label = f.build(content)) label->setName(kNameRound);

    // Before the content rect has a width the window's own is used, so that the centring below
    // still works.
    const float width = getContentRect().size.width > 0 ? getContentRect().size.width : kWindowSize.width;
    float y = kFirstSeatY;
    // Four is the upper bound whatever the game's player count says.
    for (uint32_t seat = 0; seat < game->getPlayerCount() && seat < 4; ++seat) {
        const CxMahoPlayer* player = game->getPlayer(seat);
        // A seat without a player keeps its block, with an empty name in the theme colour.
        const eng::Color3B color = player ? ccx::toNodeColor(player->getColor()) : kCxThemeColor;
        const CxMahoGameRound::Player& roundPlayer = round->getPlayer(seat);

        f.typeLabelFrame(kLabelFrame, CxUiFont::kCaption, 0)
            .cap_insets(kFrameInsets)
            .text(player ? player->getName() : "")
            .subcolor(color)
            .anchor(0, 0.5f);
        // Built without a parent, because the label's height has to be known before its centre
        // line can be placed.
        auto* name = f.buildT<ccx::CCxLabelFrame>();
        const float nameHeight = name ? name->getContentSize().height : 0;
        // Half the name's height brings y to the row's centre line, which the icon, the score and
        // the crowns share; the other half is taken off after the row.
        y -= nameHeight / 2;
        float x = kLeft;
        if (name) {
            name->setPosition(kLeft, y);
            name->setName("seat_" + std::to_string(seat));
            content->addChild(name);
            if (seat == game->getMaster()) {
                // A child of the name label, so the position is in the label's own coordinates:
                // standing on its top edge, one unit down into it.
                f.typeSprite("gu_icon_master.png")
                    .pos(20, nameHeight - 1)
                    .anchor(0.5f, 0)
                    .scale(kMasterIconScale)
                    .color(color)
                    .build(name);
            }
            x += name->getContentSize().width;
        }
        // One icon at most: euphoria is shown when both flags are set.
        if (roundPlayer.isEuphoria || roundPlayer.isClausa) {
            f.typeSprite(roundPlayer.isEuphoria ? "gu_btn_icon_euphoria.png" : "gu_btn_icon_clausa.png")
                .pos(x + 20, y)
                .color(color)
                .build(content);
            // x marks the left end of the free space in the row; the 20 used for the icon above is
            // half of this step.
            x += kIconStep;
        }
        f.typeLabelFrame(kLabelFrame, CxUiFont::kCaption, 0)
            .cap_insets(kFrameInsets)
            .text(std::to_string(game->getScore(seat)) + " opes")
            .subcolor(color)
            .pos(x + kScoreGap, y)
            .anchor(0, 0.5f);
        if (eng::Node* score = f.build(content)) {
            score->setName(kNameScore);
            // The label starts kScoreGap to the right of x, which this sum leaves out, so 10 units
            // of kAfterScore remain as the gap. With x = 200 and a width of 80 the label covers
            // 210 to 290 and x becomes 300.
            x += score->getContentSize().width + kAfterScore;
        }
        const int32_t won = game->getRecord().seats[seat].roundsWon;
        for (int32_t i = 0; i < won; ++i) {
            if (eng::Node* crown =
                    f.typeSprite("gu_res_crown_25.png").pos(x + 20, y).color(kCrownColor).build(content))
                crown->setName(kNameCrown);
            x += kIconStep;
        }

        // Leaves the row's centre line for the centre of the first line of discards.
        y -= nameHeight / 2 + kBelowName;
        const CxMahoKomaList& dropped = roundPlayer.dropped;
        // The centre of the first column. For a width of 580 it is 30 + 26 = 56, and the tenth
        // column lands at 56 + 9 * 52 = 524, equally far from the right edge.
        const float firstX = (width - kLinesWidth) / 2 + kKomaPitch / 2;
        // Stays 0 for a seat that has discarded nothing, so its block takes no room below the row.
        int lines = 0;
        for (size_t i = 0; i < dropped.size(); ++i) {
            const int column = static_cast<int>(i % kKomaPerLine);
            const int line = static_cast<int>(i / kKomaPerLine);
            // Counted before the item is checked, so a koma whose item could not be made still
            // keeps its place.
            lines = line + 1;
            CxUiMahoKomaMenuItem* item = CxUiMahoKomaMenuItem::create(dropped[i], roomId);
            if (!item) continue;
            item->setName(kNameDropped);
            item->setScale(kKomaScale);
            item->setPosition(firstX + kKomaPitch * static_cast<float>(column),
                              y - kKomaPitch * static_cast<float>(line));
            content->addChild(item, 1);
        }
        y -= kKomaPitch * static_cast<float>(lines);
    }
    return y - kBottomMargin;
}

eng::MenuItem* CxUiMahoTrashPopup::getKeyButton(eng::KeyCode key) {
    // D is turned into the back key before the base class looks the button up, so both keys take
    // the same path.
    if (key == eng::KeyCode::kD) key = eng::KeyCode::kBack;
    return CxUiWindowPopup::getKeyButton(key);
}
