// The dish: its panel, count and trash button, and its slides in and out with the rounds.
#include "game/ui/match/table/ui_maho_dish.h"

#include <string>

#include "engine/menu/menu.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_factory_frame.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_fonts.h"

namespace {

// Assembles a panel, a count label and a button menu once, then moves them as one node when rounds
// start and end. Both moves share one action tag, so starting either replaces the one still
// running. The start of a round resets position, visibility and count text, which makes it the
// point from which the dish can be used again after it has dropped away.
const eng::Rect kPanelInsets(64, 64, 84, 110);
const eng::Size kPanelSize(280, 135);
// The panel stands on its side, centred on the count and the button.
constexpr float kPanelRotation = 90;
// Slid in from off the left edge, and out downwards.
constexpr float kHiddenLeft = 160;
constexpr float kAboveCentre = 10;
constexpr float kSlideIn = 2.0f;
constexpr float kSlideInWait = 2.5f;
// Scales both the wait and the slide in: 2.5 s becomes 0.75 s and 2 s becomes 0.6 s. The slide out
// keeps its full time.
constexpr float kSlideFastFactor = 0.3f;
constexpr float kSlideOut = 1.5f;
constexpr float kSlideOutDrop = 160;
constexpr float kSlideRate = 2.0f;

}  // namespace

CxUiMahoDish* CxUiMahoDish::create() {
    return eng::createAutoreleased<CxUiMahoDish>();
}

bool CxUiMahoDish::init() {
    if (!eng::Node::init()) return false;
    ccx::CCxNodeFactoryFrame f;
    panel_ = f.typeScale9(kPanelFrame, kPanelInsets)
                 .size(kPanelSize)
                 .pos(kLabelX, 0)
                 .rotation(kPanelRotation)
                 .buildT<eng::Scale9Sprite>(this, kZPanel);

    // The label may come back null, so the methods that touch it later check it first.
    remain_ = eng::Label::createWithBMFont(CxUiFont::kNumber, "");
    if (remain_) {
        remain_->setPosition(kLabelX, kLabelY);
        remain_->setScale(kLabelScale);
        remain_->setColor(eng::Color3B::WHITE);
        addChild(remain_, kZLabel);
    }

    menu_ = eng::Menu::create();
    trash_ =
        CxUiDesigner::createButtonS(ccx::NodeFactory::BasePos(), eng::Vec2(kTrashX, kTrashY), kTrashIcon);
    if (trash_) menu_->addChild(trash_, 0, kTagTrash);
    addChild(menu_, kZMenu);
    setVisible(false);
    return true;
}

void CxUiMahoDish::onStartRound() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float f = CxGameEntity::ref()->enabled_fast_game ? kSlideFastFactor : 1.0f;
    const float y = screen->getActiveCenterY() + kAboveCentre;
    // A drop left over from the last round would go on moving the dish after it is placed, so it
    // is stopped first.
    stopActionByTag(kMoveActionTag);
    setPosition(screen->getActiveLeft() - kHiddenLeft, y);
    setVisible(true);
    // The wait is part of the tagged sequence, so onEndRound() can cancel a slide that hasn't
    // begun moving yet.
    eng::Action* slide = eng::Sequence::create(
        eng::DelayTime::create(kSlideInWait * f),
        eng::EaseInOut::create(eng::MoveTo::create(kSlideIn * f, eng::Vec2(screen->getActiveLeft(), y)),
                               kSlideRate));
    slide->setTag(kMoveActionTag);
    runAction(slide);
    if (remain_) {
        // This wipes a count set earlier, so setKomaRemain() has to follow the start of the round
        // for its number to show.
        remain_->setString("");
        remain_->setVisible(true);
    }
}

void CxUiMahoDish::onEndRound() {
    if (remain_) remain_->setVisible(false);
    stopActionByTag(kMoveActionTag);
    // The move is relative: a round that ends during the slide in drops from the point reached,
    // without a jump to the edge. The dish stays flagged visible afterwards.
    eng::Action* slide =
        eng::EaseInOut::create(eng::MoveBy::create(kSlideOut, eng::Vec2(0, -kSlideOutDrop)), kSlideRate);
    slide->setTag(kMoveActionTag);
    runAction(slide);
}

void CxUiMahoDish::setKomaRemain(unsigned n) {
    if (remain_) remain_->setString(std::to_string(n));
}

void CxUiMahoDish::setEnabled(bool enabled) {
    if (!menu_) return;
    // Acts on the menu as a whole, so anything else added to it would be switched along with the
    // trash button.
    menu_->setEnabled(enabled);
    menu_->setColor(enabled ? eng::Color3B::WHITE : kDisabledColor);
}
