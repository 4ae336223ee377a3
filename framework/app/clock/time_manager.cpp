// The cached wall-clock time.
#include "framework/app/clock/time_manager.h"

#include <ctime>

namespace ccx {
namespace {

// Keeps one stored time in whole seconds, which readers share until a refresh takes a new one from
// the source or the system clock.
int64_t systemNow() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace

CCxTimeManager* CCxTimeManager::ref() {
    static CCxTimeManager* const instance = new CCxTimeManager();
    return instance;
}

CCxTimeManager::CCxTimeManager() { updateTime(); }

void CCxTimeManager::updateTime() { now_ = source_ ? source_() : systemNow(); }

void CCxTimeManager::update(float) { updateTime(); }

void CCxTimeManager::setClockSource(ClockSource source) {
    source_ = std::move(source);
    // Refreshing at once keeps a reading of the replaced source from lasting until the next
    // update.
    updateTime();
}

}  // namespace ccx
