// A cached wall-clock time in whole seconds, refreshed once per frame, that tests can set.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/ref.h"

namespace ccx {

/// The time the game reasons with (bonus coins, save stamps): seconds since the epoch, read from the
/// system clock at construction and at every refresh. Reading it never calls the system clock.
class CCxTimeManager : public eng::Ref {
public:
    /// Where the time comes from; the default reads the system clock.
    using ClockSource = std::function<int64_t()>;

    /// The single instance, created on first use and kept until the process ends.
    static CCxTimeManager* ref();

    /// Seconds since the epoch as of the last refresh.
    int64_t getNow() const { return now_; }
    /// Refreshes from the clock source (the per-frame update calls this).
    void updateTime();
    /// The per-frame update: refreshes the time.
    void update(float delta);

    /// Replaces the clock source (none restores the system clock) and refreshes.
    void setClockSource(ClockSource source);
    /// Fixes the time at `now` until the next refresh (tests use a clock source for lasting control).
    void setNow(int64_t now) { now_ = now; }

    /// Registers the per-frame update with the engine's scheduler; the application installs this
    /// hook once the scheduler exists, so the clock itself needs no display.
    static void setScheduleHook(std::function<void(CCxTimeManager*)> hook);
    void schedule();

private:
    CCxTimeManager();
    ClockSource source_;
    int64_t now_ = 0;
};

}  // namespace ccx
