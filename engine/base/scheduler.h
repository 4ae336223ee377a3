// The scheduler: per-frame updates by priority and timed callbacks keyed by text, per target.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

/// Runs the frame's timed work. A target is any object (usually a node); the scheduler does not
/// own it, so a target must unschedule everything before it goes away (nodes do this in their
/// cleanup and destructor).
///
/// Each frame, `update(dt)` first calls the per-frame updates in ascending priority (equal
/// priorities in the order they were scheduled), then the timed callbacks in the order they were
/// scheduled. Work scheduled during a frame starts counting on the next frame. Paused targets
/// neither run nor count time.
class Scheduler {
  public:
    /// A callback receives the time since its previous call (or since it was scheduled).
    using Callback = std::function<void(float)>;
    /// Repeat count meaning "until unscheduled".
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;
    /// Priority of the engine's own per-frame work: before every other update.
    static constexpr int kPrioritySystem = std::numeric_limits<int>::min();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs one frame of `dt` seconds (scaled by the time scale).
    void update(float dt);
    /// Multiplies every frame's time (1 by default; 0.5 runs everything at half speed).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Calls `callback(dt)` every frame. A target has at most one per-frame update: scheduling
    /// another replaces it (with the new priority).
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    /// Calls `callback` after `delay` seconds (or after `interval` when delay is 0), then every
    /// `interval` seconds, `repeat` more times (kRepeatForever: until unscheduled). An interval
    /// of 0 calls it once every frame. When a frame covers several intervals the callback runs
    /// once for each, so the count of calls over a time span does not depend on the frame rate.
    /// A key names one pending callback of a target: scheduling a key that is already scheduled
    /// replaces it, and its time starts again.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, std::string_view key);
    /// Every `interval` seconds until unscheduled.
    void schedule(Callback callback, const void* target, float interval, bool paused, std::string_view key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    /// Once, after `delay` seconds (at the next frame for 0).
    void scheduleOnce(Callback callback, const void* target, float delay, bool paused, std::string_view key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, paused, key);
    }
    void unschedule(std::string_view key, const void* target);
    bool isScheduled(std::string_view key, const void* target) const;
    /// Removes the target's per-frame update and all its keyed callbacks.
    void unscheduleAllForTarget(const void* target);
    /// Removes everything.
    void unscheduleAll();

    /// Pauses or resumes all work of one target. Work scheduled later on a paused target starts
    /// paused.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    /// True while something is scheduled and not paused (the main loop may sleep otherwise).
    bool hasActiveWork() const;

  private:
    struct TargetState {
        bool paused = false;
        int entries = 0;
    };
    struct Timer {
        const void* target = nullptr;
        TargetState* state = nullptr;
        std::string key;
        Callback callback;
        float interval = 0.0f;
        unsigned repeat = 0;
        double time = 0.0;      // seconds counted since scheduled
        double nextFire = 0.0;  // when the next call is due
        double lastFire = 0.0;  // when the previous call was due
        unsigned fired = 0;
        bool removed = false;
    };
    struct UpdateEntry {
        const void* target = nullptr;
        TargetState* state = nullptr;
        int priority = 0;
        Callback callback;
        bool removed = false;
    };

    TargetState* stateFor(const void* target, bool paused);
    void release(TargetState* state, const void* target);
    void advance(Timer& timer, float dt);
    void insertUpdate(UpdateEntry entry);
    void purgeRemoved();

    std::unordered_map<const void*, TargetState> targets_;
    std::vector<UpdateEntry> updates_;         // sorted by priority, then arrival
    std::vector<UpdateEntry> pendingUpdates_;  // scheduled while updating
    std::vector<std::unique_ptr<Timer>> timers_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
    bool needsPurge_ = false;
};

}  // namespace eng
