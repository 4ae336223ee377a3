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

    /// Registers the per-frame update with the director's scheduler at priority 0 (again: the one
    /// update is replaced, never doubled), so the clock refreshes every frame from then on.
    ///
    /// Defined beside the scheduler, in `ccx_coroutine` (framework/app/coroutine/
    /// time_manager_schedule.cpp), so that this library stays display-free: a program that calls
    /// it links `ccx_coroutine`, and one that does not fails to link instead of a clock that
    /// silently never refreshes.
    void schedule();

private:
    CCxTimeManager();
    ClockSource source_;
    int64_t now_ = 0;
};

}  // namespace ccx
