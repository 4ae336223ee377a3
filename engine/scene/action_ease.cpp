// Eased actions.
#include "engine/scene/action_ease.h"

namespace eng {

// Wraps an interval action, retained until destruction, and passes start, stop and update on to it
// with the time bent by ease().
bool ActionEase::init(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    inner_->retain();
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, so the inner action finishes at exactly 1.
    inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

}  // namespace eng
