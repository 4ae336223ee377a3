// The award window's rows: name, crown, final opes, place and the coins and ticket each seat won.
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/app/text/text_format.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory_frame.h"
#include "game/progress/maho_game.h"
#include "game/ui/meta/award/ui_award_files.h"
#include "game/ui/meta/award/ui_award_popup.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"

namespace {

using namespace CxUiAwardFiles;

constexpr float kNameFontSize = 24;
const ccx::CCxMargin kNameMargin(1, 1, 8, 8);
// The crown sits this far right of the name's width.
constexpr float kCrownGap = 24;
// Negative, so the letters move closer together.
constexpr float kOpesSpacing = -2;
// The place stands higher when a reward strip is under it.
constexpr float kPlaceYWithReward = -70;
constexpr float kPlaceYWithout = -85;
// The reward strip: its labels' scale, the gaps between its pieces and its height.
constexpr float kStripLabelScale = 0.6f;
constexpr float kStripGap = 4;
// The ticket is drawn 1 to the left of where the plus sign ends, in place of the usual gap of 4.
constexpr float kTicketOverlap = 1;
// Used for centring: pieces stand with their middle at 5, whatever their own height.
constexpr float kStripHeight = 10;

// A piece of the reward strip at x, vertically centred on the strip; the x after it.
float placeInStrip(eng::Node* strip, eng::Node* piece, float x) {
    // A missing piece takes no width, though a gap the caller has already added to x remains.
    if (!piece) return x;
    piece->setAnchorPoint(eng::Vec2(0, 0.5f));
    piece->setPosition(x, kStripHeight / 2);
    strip->addChild(piece);
    // The content size ignores the scale, so it is multiplied in: a label 50 wide at scale 0.6
    // moves x on by 30.
    return x + piece->getContentSize().width * piece->getScaleX();
}

// Built without a parent, as placeInStrip() sets the anchor and adds it. A null label may be
// passed on to it.
eng::Node* stripLabel(const std::string& text) {
    ccx::CCxNodeFactory f;
    eng::Node* label = f.typeLabelBMF(CxUiFont::kNumber).text(text).color(eng::Color3B::BLACK).build();
    if (label) label->setScale(kStripLabelScale);
    return label;
}

}  // namespace

// A seat out of range counts as unrewarded, which also guards the array access below. One coin or
// one ticket is enough.
bool CxUiAwardPopup::hasItemReward(const CxMahoGame& game, uint32_t seat) {
    if (seat >= CxMahoGame::kMaxPlayers) return false;
    const CxMahoReward& reward = game.getRecord().seats[seat].gameReward;
    return reward.coin > 0 || reward.ticket > 0;
}

// The y of the rows runs -28, -198, -368, -538, and four rows return -708. Without a parent
// nothing is built and kRowTop comes back.
float CxUiAwardPopup::buildContents(const CxMahoGame& game, eng::Node* parent) {
    float y = kRowTop;
    if (!parent) return y;
    const uint32_t* ranking = game.getRanking();
    // setAnimation() walks the ranking with the same bounds, so the rows built here are the ones
    // it hides and reveals.
    for (uint32_t row = 0; row < game.getPlayerCount() && row < CxMahoGame::kMaxPlayers; ++row) {
        buildRow(game, ranking[row], static_cast<int>(row), y, parent);
        y -= kRowStep;
    }
    return y;
}

// `seat` selects the data and the tags, `row` the position in the ranking and with it the crown.
// The children are placed relative to the row's node, so y moves them together. `seat` indexes the
// record unchecked and must be a valid one.
eng::Node* CxUiAwardPopup::buildRow(const CxMahoGame& game, uint32_t seat, int row, float y,
                                    eng::Node* parent) {
    const int s = static_cast<int>(seat);
    const CxMahoGame::Record::Seat& entry = game.getRecord().seats[seat];
    const bool rewarded = hasItemReward(game, seat);
    ccx::CCxNodeFactoryFrame f;
    eng::Node* node = f.typeNode().pos(3, y).build(parent, 0, kTagRow + s);
    if (!node) return nullptr;

    // The backing, tinted as one piece when the player's own row lights up.
    if (eng::Node* tint = f.typeNode().cascade_color(true).build(node, 1, kTagRowTint + s)) {
        f.typeSprite(kLineBack).pos(120, -80).build(tint);
        // Flipped on both axes, the second line is the first one turned by half a circle.
        f.typeSprite(kLineBack).pos(290, -85).flip_x(true).flip_y(true).build(tint);
    }

    // Stays 0 when there is no player or no name label, which puts the crown at x = 24.
    float nameWidth = 0;
    if (const CxMahoPlayer* player = game.getPlayer(seat)) {
        eng::Node* name = f.typeLabelFrame(kNameFrame, CxUiFont::kText, kNameFontSize)
                              .cap_insets(kNameInsets)
                              .margin(kNameMargin)
                              .text(player->getName())
                              .subcolor(ccx::toNodeColor(player->getColor()))
                              .pos(16, 0)
                              .anchor(0, 1)
                              .build(node, 2, kTagRowName + s);
        // The width is known once the label is built, so the name has to come before the crown. A
        // name 100 wide starts at 16 and ends at 116; the crown's left edge is at 124, leaving 8
        // between them.
        if (name) nameWidth = name->getContentSize().width;
    }
    // The crown follows the position in the ranking, while the number further down shows the
    // recorded place. The bound matches the three crown colours, so a fourth row has none.
    if (row >= 0 && row < 3) {
        f.typeSprite(kCrown)
            .pos(nameWidth + kCrownGap, 6)
            .anchor(0, 1)
            .color(kCrownColors[row])
            .build(node, 5);
    }

    f.typeLabelBMF(CxUiFont::kNumber)
        .text(ccx::itoStr(entry.score))
        .align(1)
        .color(eng::Color3B::BLACK)
        .pos(110, -85)
        .build(node, 3);
    // Built as an eng::Label because the kerning is set on that type.
    if (auto* opes = f.typeLabelBMF(CxUiFont::kCaption)
                         .text("opes")
                         .color(ccx::getBrightColor3B(kCxThemeColor, 0.5f))
                         .pos(174, -132)
                         .buildT<eng::Label>(node, 3)) {
        opes->setAdditionalKerning(kOpesSpacing);
    }
    f.typeLabelBMF(CxUiFont::kNumberLarge)
        .text(ccx::itoStr(entry.place))
        .align(1)
        .color(eng::Color3B::BLACK)
        .pos(295, rewarded ? kPlaceYWithReward : kPlaceYWithout)
        .build(node, 3);

    if (rewarded) {
        if (eng::Node* strip = buildRewardStrip(game, seat)) {
            strip->setPosition(300, -125);
            node->addChild(strip, 3, kTagRowReward + s);
        }
    }
    return node;
}

// Pieces are laid from left to right, with x carrying the end of the last one. The caller checks
// for a reward first; without one the strip would be empty and 0 wide.
eng::Node* CxUiAwardPopup::buildRewardStrip(const CxMahoGame& game, uint32_t seat) {
    const CxMahoReward& reward = game.getRecord().seats[seat].gameReward;
    eng::Node* strip = eng::Node::create();
    strip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    float x = 0;
    if (reward.coin > 0) {
        x = placeInStrip(strip, eng::Sprite::createWithSpriteFrameName(kCoin), x);
        // The format writes the sign itself: 120 coins read "+120".
        x = placeInStrip(strip, stripLabel(ccx::itoStrf("%+d", reward.coin)), x + kStripGap);
    }
    if (reward.ticket > 0) {
        // A ticket shows as a plus sign and one icon, whatever the amount. If the coins end at 54
        // and the sign is 8 wide, it stands from 58 to 66 and the icon starts at 65.
        x = placeInStrip(strip, stripLabel("+"), x + kStripGap);
        x = placeInStrip(strip, eng::Sprite::createWithSpriteFrameName(kTicket), x - kTicketOverlap);
    }
    // Set last, when the full width is known: the strip's anchor is its middle, so this size is
    // what centres it on the point buildRow() gives it.
    strip->setContentSize(eng::Size(x, kStripHeight));
    return strip;
}
