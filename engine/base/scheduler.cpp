// The scheduler: per-frame updates by priority and timed callbacks keyed by text.
#include "engine/base/scheduler.h"

#include <algorithm>

namespace eng {
namespace {

// Timing tolerance: a callback due within this many seconds of the frame's time runs in that
// frame, so a step of 1/60 s reaches 1.0 s after exactly 60 frames despite rounding.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

// Runs per-frame updates and keyed timers, both tied to a shared state per target that holds the
// pause flag and a count of entries. Scheduling takes a count through stateFor and removal gives
// it back through release, so a state lives exactly as long as its target has entries. While
// update runs, updating_ is set: new updates wait in pendingUpdates_, and removals only mark their
// entry. When the callbacks are done, the waiting updates are merged by priority and purgeRemoved
// takes out what was marked. Outside a frame the lists change at once.
Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

// The paused argument counts only for a target without entries; an existing state keeps its own
// flag. Entries may hold the returned pointer because an unordered_map does not move its elements
// when it grows. Each call needs exactly one matching release.
Scheduler::TargetState* Scheduler::stateFor(const void* target, bool paused) {
    auto [it, inserted] = targets_.try_emplace(target);
    if (inserted) it->second.paused = paused;
    ++it->second.entries;
    return &it->second;
}

void Scheduler::release(TargetState* state, const void* target) {
    // At zero the state is erased with its pause flag, so the caller must not use the pointer
    // afterwards.
    if (--state->entries == 0) targets_.erase(target);
}

void Scheduler::insertUpdate(UpdateEntry entry) {
    // upper_bound finds the place after all equal priorities, which keeps arrival order: a new 0
    // put into 0, 0, 5 lands at index 2.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry.priority,
                               [](int priority, const UpdateEntry& e) { return priority < e.priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
    unscheduleUpdate(target);
    UpdateEntry entry;
    entry.target = target;
    entry.state = stateFor(target, paused);
    entry.priority = priority;
    entry.callback = std::move(callback);
    // Growing updates_ here could move the callback that is running, so the entry waits until the
    // loop in update has ended.
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->target != target || it->removed) continue;
            // The callback being removed may be the one now running, and destroying it would pull
            // its captures from under it. The mark makes update skip the entry, and the purge
            // removes it later.
            if (updating_) {
                it->removed = true;
                needsPurge_ = true;
            } else {
                // Erase first: destroying the callback may release a target that unschedules more.
                Callback dead = std::move(it->callback);
                release(it->state, target);
                list->erase(it);
            }
            // Scheduling removes the previous update first, so a target has at most one live entry
            // in the two lists together and the search can stop.
            return;
        }
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const UpdateEntry& e : *list) {
            if (e.target == target && !e.removed) return true;
        }
    }
    return false;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, std::string_view key) {
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->state = stateFor(target, paused);
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    // With interval 2 and delay 0.5 the calls fall due at 0.5, 2.5 and 4.5 s; with delay 0 they
    // fall due at 2, 4 and 6 s.
    timer->nextFire = delay > 0.0f ? delay : timer->interval;
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(std::string_view key, const void* target) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        Timer& t = **it;
        if (t.removed || t.target != target || t.key != key) continue;
        if (updating_) {
            t.removed = true;
            needsPurge_ = true;
        } else {
            // Holding the timer here delays the destruction of its callback until the list entry
            // is gone, so a destructor that unschedules more finds a consistent list.
            std::unique_ptr<Timer> dead = std::move(*it);
            release(dead->state, target);
            timers_.erase(it);
        }
        return;
    }
}

bool Scheduler::isScheduled(std::string_view key, const void* target) const {
    for (const auto& t : timers_) {
        if (!t->removed && t->target == target && t->key == key) return true;
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    // No state means no entries, so a target with nothing scheduled costs one lookup instead of a
    // walk over the timers.
    if (!targets_.contains(target)) return;
    unscheduleUpdate(target);
    for (auto& t : timers_) {
        if (t->target == target && !t->removed) {
            t->removed = true;
            needsPurge_ = true;
        }
    }
    // During a frame the marks stay until the end of update, which purges because needsPurge_ is
    // set.
    if (!updating_) purgeRemoved();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& e : *list) e.removed = true;
    }
    for (auto& t : timers_) t->removed = true;
    needsPurge_ = true;
    if (!updating_) purgeRemoved();
}

void Scheduler::pauseTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

// Looking at the states is enough, since each one has at least one entry. Entries marked during a
// frame still count until the purge.
bool Scheduler::hasActiveWork() const {
    for (const auto& [target, state] : targets_) {
        if (!state.paused) return true;
    }
    return false;
}

// Adds the frame's time and makes every call that has fallen due. With interval 0.5 and a frame of
// 1.2 s it calls at 0.5 and 1.0, passing 0.5 each time, and leaves the next call due at 1.5. The
// removed flag is tested before each call because the callback may unschedule its own timer.
void Scheduler::advance(Timer& t, float dt) {
    t.time += dt;
    while (!t.removed && t.time + kTimeEpsilon >= t.nextFire) {
        // With an interval the calls keep to their grid; without one, a call per frame.
        const double due = t.interval > 0.0f ? t.nextFire : t.time;
        const float elapsed = static_cast<float>(due - t.lastFire);
        t.lastFire = due;
        ++t.fired;
        // The first call is not a repeat: with repeat 2 the third call is the last, and with 0 the
        // first is.
        const bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
        // Marked before the call, so the callback can schedule the same key again: unschedule
        // passes over this timer and leaves the new one alone.
        if (last) {
            t.removed = true;
            needsPurge_ = true;
        }
        t.callback(elapsed);
        // Without an interval nextFire never moves on, so the loop would not end by itself.
        if (last || t.interval <= 0.0f) break;
        t.nextFire += t.interval;
    }
}

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry& e = updates_[i];
        if (e.removed || e.state->paused) continue;
        // Safe by reference: while updating, additions wait in pendingUpdates_ and removals only mark.
        e.callback(dt);
    }
    const size_t count = timers_.size();  // timers scheduled during this frame wait for the next
    for (size_t i = 0; i < count; ++i) {
        // A callback may schedule timers and make the vector reallocate, but each Timer has its
        // own heap allocation, so this reference holds. Nothing is erased while updating, so the
        // indices below count stay valid too.
        Timer& t = *timers_[i];
        if (t.removed || t.state->paused) continue;
        advance(t, dt);
    }
    updating_ = false;
    // An update cancelled while it waited never reaches updates_, so its count is given back here.
    // The list is then cleared before the purge, which would otherwise release the same entry
    // again.
    for (UpdateEntry& e : pendingUpdates_) {
        if (e.removed) {
            release(e.state, e.target);
        } else {
            insertUpdate(std::move(e));
        }
    }
    pendingUpdates_.clear();
    if (needsPurge_) purgeRemoved();
}

void Scheduler::purgeRemoved() {
    needsPurge_ = false;
    // Destroying a callback may release objects whose destructors unschedule more: move the dead
    // entries out first and destroy them once the lists are consistent again.
    std::vector<Callback> deadCallbacks;
    for (auto* list : {&updates_, &pendingUpdates_}) {
        // The partition must be stable: the survivors keep their order by priority and arrival, on
        // which insertUpdate's binary search relies.
        auto kept = std::stable_partition(list->begin(), list->end(),
                                          [](const UpdateEntry& e) { return !e.removed; });
        for (auto it = kept; it != list->end(); ++it) {
            release(it->state, it->target);
            deadCallbacks.push_back(std::move(it->callback));
        }
        list->erase(kept, list->end());
    }
    std::vector<std::unique_ptr<Timer>> dead;
    auto keptTimer = std::stable_partition(timers_.begin(), timers_.end(),
                                           [](const std::unique_ptr<Timer>& t) { return !t->removed; });
    for (auto it = keptTimer; it != timers_.end(); ++it) {
        release((*it)->state, (*it)->target);
        dead.push_back(std::move(*it));
    }
    timers_.erase(keptTimer, timers_.end());
    dead.clear();
}

}  // namespace eng
