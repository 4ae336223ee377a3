// The clock refreshes once per frame on the director's scheduler once it is scheduled.
#include <gtest/gtest.h>

#include "engine/scene/director.h"
#include "framework/app/clock/time_manager.h"
#include "framework/app/coroutine/time_manager_schedule.h"

namespace {

TEST(TimeManagerScheduleTest, ScheduleRefreshesTheClockEveryFrame) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    auto* clock = ccx::CCxTimeManager::ref();
    int64_t fake = 5000;
    clock->setClockSource([&fake] { return fake; });

    ccx::installTimeManagerSchedule();
    clock->schedule();
    EXPECT_TRUE(director->getScheduler()->isUpdateScheduled(clock));
    clock->schedule();  // a second call replaces the update rather than adding one
    fake = 5060;
    director->mainLoop();
    EXPECT_EQ(clock->getNow(), 5060);
    fake = 5061;
    director->mainLoop();
    EXPECT_EQ(clock->getNow(), 5061);

    // Priority 0: after the engine's own work and before updates of a later priority.
    int64_t seenByLater = 0;
    int later = 0;
    director->getScheduler()->scheduleUpdate(&later, 1, false, [&](float) { seenByLater = clock->getNow(); });
    fake = 5100;
    director->mainLoop();
    EXPECT_EQ(seenByLater, 5100);

    director->getScheduler()->unscheduleUpdate(&later);
    director->getScheduler()->unscheduleUpdate(clock);
    ccx::CCxTimeManager::setScheduleHook(nullptr);
    clock->setClockSource(nullptr);
}

}  // namespace
