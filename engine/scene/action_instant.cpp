// Instant actions.
#include "engine/scene/action_instant.h"

#include "engine/scene/node.h"

namespace eng {

// Carries out actions whose whole effect is one update: it ignores the time it is given and either
// changes target_ or calls a stored function. Apart from CallFunc, which needs no node, an update
// without a target does nothing. Clones are built from the stored settings alone, so they take
// over neither target nor progress. No update records that it ran, so running one again repeats
// its effect, and a second toggle undoes the first.
Show* Show::create() {
    return createAutoreleased<Show>();
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    return createAutoreleased<ToggleVisibility>();
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>(position);
}
bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}
Place* Place::clone() const {
    return create(position_);
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}
bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
// Removal with cleanup stops this action while its update is still running, so nothing may touch
// the action's state after this call.
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createAutoreleased<CallFunc>(std::move(callback));
}
bool CallFunc::init(std::function<void()> callback) {
    callback_ = std::move(callback);
    return true;
}
CallFunc* CallFunc::clone() const {
    return create(callback_);
}
// The empty check matters because calling an empty std::function throws.
void CallFunc::update(float) {
    if (callback_) callback_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createAutoreleased<CallFuncN>(std::move(callback));
}
bool CallFuncN::init(std::function<void(Node*)> callback) {
    callback_ = std::move(callback);
    return true;
}
CallFuncN* CallFuncN::clone() const {
    return create(callback_);
}
void CallFuncN::update(float) {
    if (callback_ && target_) callback_(target_);
}

}  // namespace eng
