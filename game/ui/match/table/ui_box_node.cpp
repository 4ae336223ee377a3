// One seat of the table: building it from the seat layout and running its moves.
#include "game/ui/match/table/ui_box_node.h"

#include "engine/base/random.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "game/match/maho_player.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/player/ui_maho_player.h"
#include "game/ui/match/player/ui_maho_score.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_box_side.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"

namespace {

// Assembles one seat as a group of child nodes around its own origin, so moving or scaling the
// seat carries the box, hand list, portrait and marks along. `setup` has to come first, because
// the box, hand list and portrait are made there; the portrait fade does nothing until one exists.
// Match-state icons, declaration mark and crown are added later on demand. Moves run as tagged
// actions, on the seat itself or on its portrait, and a new one stops its predecessor with the
// same tag.
constexpr float kHumanScale = 1.0f;
constexpr float kComputerScale = 0.5f;
constexpr float kMoveRate = 2.0f;
constexpr float kSwayTime = 8.0f;
constexpr float kSwayTimeJitter = 4.0f;
constexpr float kSwayJitter = 3.0f;

}  // namespace

CxUiBoxNode* CxUiBoxNode::create() {
    return eng::createAutoreleased<CxUiBoxNode>();
}

bool CxUiBoxNode::init() {
    return eng::Node::init();
}

void CxUiBoxNode::setup(uint32_t roomId, const CxMahoPlayer* player) {
    // A seat is built once: with a box already in place a second call changes nothing, whichever
    // player it names.
    if (!player || box_) return;
    seat_ = static_cast<uint32_t>(player->getSeat());
    const CxUiMahoSeatLayout& layout = CxUiMahoSeatLayout::get(seat_);
    const bool human = seat_ == 0;
    setPosition(CxUiMahoSeatLayout::toScreen(layout.start));
    setScale(human ? kHumanScale : kComputerScale);

    box_ = CxUiMahoBox::create();
    box_->setRoomId(roomId);
    // The open flag and the room are read as koma items are built, so both are set before anything
    // fills the box.
    box_->setOpen(human);
    box_->setPosition(0, 0);
    box_->setEnabled(false);
    addChild(box_, kZBox);

    hand_ = CxUiMahoHand::create();
    hand_->setPosition(layout.handView);
    hand_->addScoreLabel();
    hand_->setVisible(false);
    addChild(hand_, kZHand);

    if (!human) {
        portrait_ = CxUiMahoPlayer::create();
        portrait_->setPosition(kPortraitX, kPortraitY);
        portrait_->setOpacity(0);
        portrait_->setup(player);
        addChild(portrait_, kZPortrait);
    }
}

void CxUiBoxNode::runActionOfFadeInPlayer(float t) {
    if (!portrait_) return;
    portrait_->setOpacity(0);
    portrait_->stopActionByTag(kFadeActionTag);
    eng::Action* fade = eng::FadeTo::create(t, 255);
    fade->setTag(kFadeActionTag);
    portrait_->runAction(fade);
}

void CxUiBoxNode::runActionOfMovePlayer(float t, const eng::Vec2& pos) {
    // Two moves at once would pull the seat towards different places. The sway has a tag of its
    // own and keeps running.
    stopActionByTag(kMoveActionTag);
    eng::Action* move = eng::EaseInOut::create(eng::MoveTo::create(t, pos), kMoveRate);
    move->setTag(kMoveActionTag);
    runAction(move);
}

void CxUiBoxNode::runActionOfMovePlayerAndName(float t, const eng::Vec2& pos) {
    runActionOfMovePlayer(t, pos);
}

void CxUiBoxNode::runActionOfSway(float d) {
    // With d = 5 and both draws at 0.5, h is 10 s and g is 6.5 units. The random spread keeps
    // seats started together from bobbing in step.
    const float h = kSwayTime + kSwayTimeJitter * eng::random(0.0f, 1.0f);
    const float g = d + kSwayJitter * eng::random(0.0f, 1.0f);
    stopActionByTag(kSwayActionTag);
    eng::Action* sway = eng::RepeatForever::create(
        eng::Sequence::create(eng::EaseSineInOut::create(eng::MoveBy::create(h, eng::Vec2(0, g))),
                              eng::EaseSineInOut::create(eng::MoveBy::create(h, eng::Vec2(0, -g)))));
    sway->setTag(kSwayActionTag);
    runAction(sway);
}

void CxUiBoxNode::setBoxState(const CxMahoBoxState& state) {
    if (!side_) {
        side_ = CxUiMahoBoxSide::create();
        side_->setPosition(0, 0);
        addChild(side_, kZSide);
    }
    side_->setBoxState(state);
}

void CxUiBoxNode::setDeclarationIcon(eng::Node* icon) {
    // Without a new icon the earlier mark stays.
    if (!icon) return;
    if (declaration_) declaration_->removeFromParent();
    declaration_ = icon;
    addChild(icon, kZDeclaration);
}

void CxUiBoxNode::createEuphoriaIcon() {
    setDeclarationIcon(
        CxHelperFx::createEuphoriaIcon(eng::Vec2(0, 0), eng::Vec2(kDeclarationX, kDeclarationY)));
}

void CxUiBoxNode::createClausaIcon() {
    setDeclarationIcon(
        CxHelperFx::createClausaIcon(eng::Vec2(0, 0), eng::Vec2(kDeclarationX, kDeclarationY)));
}

void CxUiBoxNode::createCrown1st() {
    eng::Sprite* crown = eng::Sprite::createWithSpriteFrameName(kCrownFrame);
    // Leaving here keeps an earlier crown, since the old one is removed only once the new one is
    // ready.
    if (!crown) return;
    eng::Vec2 at(-kCrownLeft, 0);
    if (hand_ && hand_->getScoreLabel()) {
        const CxUiMahoScore* score = hand_->getScoreLabel();
        // The score's position is in the hand list's space, so it passes through world space into
        // the seat's. The 80 units are then subtracted in seat space, which makes them 40 on the
        // table for a half-size seat.
        at = convertToNodeSpace(hand_->convertToWorldSpace(score->getPosition())) - eng::Vec2(kCrownLeft, 0);
    }
    crown->setColor(kCrownColor);
    crown->setPosition(at);
    if (crown_) crown_->removeFromParent();
    crown_ = crown;
    addChild(crown, kZCrown);
}
