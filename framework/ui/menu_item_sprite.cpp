// The game's menu item: press effects, the disabled tint and the lock-out after firing.
#include "framework/ui/menu_item_sprite.h"

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/scene/action_interval.h"

namespace ccx {
namespace {

// Gives a one-image menu item its press effect, its disabled tint and a pause between firings.
// selected() records the target's resting scale or colour and starts the effect; unselected()
// stops it and animates back to the recorded values, so target and mode should stay the same
// between the two. activate() fires the callback and then clears ready_ for the repeat period,
// during which selected() plays no effect and activate() does not fire. Effect actions share one
// tag, by which a running one is found and stopped.
constexpr const char* kReadyKey = "ccx_menu_item_ready";

}  // namespace

CCxMenuItemSprite* CCxMenuItemSprite::create(eng::Node* normalImage) {
    return create(normalImage, nullptr);
}

CCxMenuItemSprite* CCxMenuItemSprite::create(eng::Node* normalImage, Callback callback) {
    // The item is deleted when its init fails and otherwise goes to the autorelease pool, so a
    // caller who keeps it must retain it or add it to a parent.
    auto* item = new CCxMenuItemSprite();
    if (!item->initWithNormalSprite(normalImage, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCxMenuItemSprite::initWithNormalSprite(eng::Node* normalImage, Callback callback) {
    if (!eng::MenuItemSprite::initWithNormalSprite(normalImage, nullptr, nullptr, std::move(callback))) {
        return false;
    }
    // The item's colour and opacity, and with them the disabled tint, reach the image only by
    // cascading.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    if (normalImage) setContentSize(normalImage->getContentSize());
    return true;
}

CCxMenuItemSprite::~CCxMenuItemSprite() {
    if (pressedAction_) pressedAction_->release();
    if (releasedAction_) releasedAction_->release();
}

void CCxMenuItemSprite::setFixedMode() {
    effectMode_ = kFixed;
}

void CCxMenuItemSprite::setZoomMode(float duration, float factor) {
    effectMode_ = kZoom;
    effectDuration_ = duration;
    zoomFactor_ = factor;
}

void CCxMenuItemSprite::setTintMode(float duration, const eng::Color3B& color) {
    effectMode_ = kTint;
    effectDuration_ = duration;
    tintColor_ = color;
}

void CCxMenuItemSprite::setCustomMode(eng::FiniteTimeAction* pressed, eng::FiniteTimeAction* released) {
    effectMode_ = kCustom;
    // The new actions are retained before the old ones are released, so passing an action already
    // stored here does not destroy it.
    if (pressed) pressed->retain();
    if (released) released->retain();
    if (pressedAction_) pressedAction_->release();
    if (releasedAction_) releasedAction_->release();
    pressedAction_ = pressed;
    releasedAction_ = released;
}

// Does not return null: a missing image or tagged child falls back to the item itself. The lookup
// is repeated on each call.
eng::Node* CCxMenuItemSprite::getEffectTarget() {
    if (actionNodeTag_ == -1) return this;
    if (actionNodeTag_ == kNormalImageTag) return getNormalImage() ? getNormalImage() : this;
    eng::Node* child = getChildByTag(actionNodeTag_);
    return child ? child : this;
}

void CCxMenuItemSprite::runEffect(eng::Node* target, eng::Action* action) {
    if (!action) return;
    action->setTag(kEffectActionTag);
    target->runAction(action);
}

void CCxMenuItemSprite::selected() {
    eng::MenuItemSprite::selected();
    if (!isEnabled() || !ready_) return;
    eng::Node* target = getEffectTarget();
    if (target->getActionByTag(kEffectActionTag)) {
        // The way back of an earlier press still runs: keep the resting values it started from.
        target->stopAllActionsByTag(kEffectActionTag);
    } else if (effectMode_ == kZoom) {
        restingScale_ = target->getScale();
    } else if (effectMode_ == kTint) {
        restingColor_ = target->getColor();
    }
    switch (effectMode_) {
        case kZoom:
            // The goal is relative to the resting scale: 0.5 with a factor of 1.2 gives 0.6. A
            // second press while the way back is at 0.55 still aims at 0.6, not 0.66.
            runEffect(target, eng::ScaleTo::create(effectDuration_, restingScale_ * zoomFactor_));
            break;
        case kTint:
            runEffect(target, eng::TintTo::create(effectDuration_, tintColor_));
            break;
        case kCustom:
            // A clone is run so that the stored action can serve the next press too.
            if (pressedAction_) runEffect(target, pressedAction_->clone());
            break;
        default:
            break;
    }
}

void CCxMenuItemSprite::unselected() {
    eng::MenuItemSprite::unselected();
    eng::Node* target = getEffectTarget();
    target->stopAllActionsByTag(kEffectActionTag);
    switch (effectMode_) {
        case kZoom:
            runEffect(target, eng::ScaleTo::create(effectDuration_, restingScale_));
            break;
        case kTint:
            runEffect(target, eng::TintTo::create(effectDuration_, restingColor_));
            break;
        case kCustom:
            if (releasedAction_) runEffect(target, releasedAction_->clone());
            break;
        default:
            break;
    }
}

void CCxMenuItemSprite::activate() {
    if (!isEnabled() || !ready_) return;
    // An enabled item in a disabled menu does not fire, even when called directly, as on a key
    // release.
    if (auto* menu = dynamic_cast<eng::Menu*>(getParent()); menu && !menu->isEnabled()) return;
    // The callback may remove the item: keep it until the lock-out is scheduled.
    eng::RefPtr<CCxMenuItemSprite> keep(this);
    eng::MenuItemSprite::activate();
    if (repeatPeriod_ > 0) {
        unschedule(kReadyKey);
        ready_ = false;
        scheduleOnce([this](float) { ready_ = true; }, repeatPeriod_, kReadyKey);
    }
}

void CCxMenuItemSprite::setEnabled(bool enabled) {
    // The displayed colour is recomputed from the enabled state every frame (computeDisplayedColor).
    eng::MenuItemSprite::setEnabled(enabled);
}

// The tint is worked out for display and not stored, so enabling the item again needs no colour
// restored.
eng::Color3B CCxMenuItemSprite::computeDisplayedColor(const eng::Color3B& inherited) const {
    const eng::Color3B shown = eng::MenuItemSprite::computeDisplayedColor(inherited);
    if (isEnabled()) return shown;
    return eng::multiplyColor(shown, disabledColor_);
}

}  // namespace ccx
