// The coroutine's steps on the node's scheduler.
#include "framework/app/coroutine/coroutine.h"

#include "engine/scene/node.h"

namespace ccx {

CCxCoroutine* CCxCoroutine::create() {
    return eng::createAutoreleased<CCxCoroutine>();
}

void CCxCoroutine::add(Callback callback) {
    add(std::move(callback), defaultDelay_);
}

void CCxCoroutine::add(Callback callback, float delay) {
    if (running_) return;
    units_.push_back(Unit{std::move(callback), delay});
}

void CCxCoroutine::run(eng::Node* node) {
    if (!node || running_) return;
    running_ = true;
    index_ = 0;
    node_ = node;
    invokeOne();
}

void CCxCoroutine::invokeOne() {
    if (!hasNext()) {
        running_ = false;
        return;
    }
    // The pending step keeps the coroutine alive; when the node drops its callbacks it goes too.
    eng::RefPtr<CCxCoroutine> self(this);
    node_->scheduleOnce([self](float) { self->step(); }, units_[index_].delay, keyFor(index_));
}

void CCxCoroutine::step() {
    if (!hasNext()) {
        running_ = false;
        return;
    }
    // Copied: the callback may drop the last other reference to the coroutine or its units.
    eng::RefPtr<CCxCoroutine> keep(this);
    Callback callback = units_[index_].callback;
    if (callback) callback();
    ++index_;
    invokeOne();
}

std::string CCxCoroutine::keyFor(int index) {
    return "ccx_coroutine" + std::to_string(index);
}

}  // namespace ccx
