// The clock's per-frame update on the director's scheduler.
#include "framework/app/coroutine/time_manager_schedule.h"

#include "engine/scene/director.h"
#include "framework/app/clock/time_manager.h"

namespace ccx {

void installTimeManagerSchedule() {
    CCxTimeManager::setScheduleHook([](CCxTimeManager* clock) {
        // The clock lives until the process ends, so the scheduler may keep pointing at it.
        eng::Director::getInstance()->getScheduler()->scheduleUpdate(
            clock, 0, false, [clock](float delta) { clock->update(delta); });
    });
}

}  // namespace ccx
