// The player plate: name label and portrait from the player's data.
#include "game/ui/match/player/ui_maho_player.h"

#include "engine/core/ref.h"
#include "engine/sprite/sprite.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_color.h"
#include "game/match/maho_player.h"
#include "game/ui/meta/ui_fonts.h"

namespace {

// Builds a two-part plate under one node: a framed name and a tinted portrait. The work is done in
// setup, which can be called again because it drops the old children before it makes new ones;
// init adds nothing. The label is made first because its height decides where the portrait stands.
const eng::Rect kNameInsets(16, 16, 32, 32);
const ccx::CCxMargin kNameMargin(0, 0, 6, 6);

}  // namespace

CxUiMahoPlayer* CxUiMahoPlayer::create() {
    return eng::createAutoreleased<CxUiMahoPlayer>();
}

bool CxUiMahoPlayer::init() {
    return eng::Node::init();
}

void CxUiMahoPlayer::setup(const CxMahoPlayer* player) {
    if (!player) return;
    // The pointers are cleared along with the children, so if a part can't be created below, its
    // getter gives null and not a removed node.
    if (name_) name_->removeFromParent();
    if (portrait_) portrait_->removeFromParent();
    name_ = nullptr;
    portrait_ = nullptr;
    setCascadeOpacityEnabled(true);
    const eng::Color3B color = ccx::toNodeColor(player->getColor());

    name_ = ccx::CCxLabelFrame::create(kNameFrame, kNameInsets, kNameMargin, player->getName(),
                                       CxUiFont::kCaption, 0);
    float nameHeight = 0;
    if (name_) {
        name_->setPosition(0, 0);
        name_->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        name_->setScale(kNameScale);
        name_->setBackColor(color);
        name_->setCascadeOpacityEnabled(true);
        nameHeight = name_->getContentSize().height;
        addChild(name_, kZName);
    }
    portrait_ = eng::Sprite::createWithSpriteFrameName(player->getIconName());
    if (portrait_) {
        portrait_->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE_BOTTOM);
        portrait_->setColor(color);
        // A label 40 high puts the feet at 40 / 2 - 12 = 8 above the origin; without a label the
        // height stays 0 and they go to -12.
        portrait_->setPosition(0, nameHeight / 2 - kPortraitOverlap);
        addChild(portrait_, kZPortrait);
    }
}
