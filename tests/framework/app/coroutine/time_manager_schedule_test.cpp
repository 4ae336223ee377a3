// The clock refreshes once per frame on the director's scheduler once it is scheduled, with nothing
// installed beforehand.
#include <gtest/gtest.h>

#include "engine/scene/director.h"
#include "framework/app/clock/time_manager.h"

namespace {

// Runs the director's main loop by hand and reads the clock after each step, with the time taken
// from a settable number. SetUp resets the director and installs a source returning fake; the
// tests then change fake, run a frame and compare getNow. The clock is a shared instance and its
// source captures the fixture, so TearDown must remove both the update and the source before the
// fixture goes.
class TimeManagerScheduleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        clock->setClockSource([this] { return fake; });
    }
    void TearDown() override {
        eng::Director::getInstance()->getScheduler()->unscheduleUpdate(clock);
        clock->setClockSource(nullptr);
    }
    ccx::CCxTimeManager* clock = ccx::CCxTimeManager::ref();
    int64_t fake = 5000;
};

TEST_F(TimeManagerScheduleTest, ScheduleOnItsOwnRefreshesTheClockEveryFrame) {
    eng::Director* director = eng::Director::getInstance();
    // The expected 5000 comes from the read made when SetUp installed the source, because fake
    // moves before the first frame.
    fake = 5060;
    director->mainLoop();
    EXPECT_EQ(clock->getNow(), 5000) << "not scheduled yet: the time stays as last read";

    clock->schedule();
    EXPECT_TRUE(director->getScheduler()->isUpdateScheduled(clock));
    clock->schedule();  // a second call replaces the update rather than adding one
    director->mainLoop();
    EXPECT_EQ(clock->getNow(), 5060);
    fake = 5061;
    director->mainLoop();
    EXPECT_EQ(clock->getNow(), 5061);
}

TEST_F(TimeManagerScheduleTest, TheClockIsFreshForUpdatesOfALaterPriority) {
    eng::Director* director = eng::Director::getInstance();
    clock->schedule();
    int64_t seenByLater = 0;
    int later = 0;
    // Priority 1 runs after the clock's own update, so the callback sees 5100 within the same
    // frame rather than 5000.
    director->getScheduler()->scheduleUpdate(&later, 1, false, [&](float) { seenByLater = clock->getNow(); });
    fake = 5100;
    director->mainLoop();
    EXPECT_EQ(seenByLater, 5100);
    // The key and the captured variables are locals, so this update must go before the function
    // returns.
    director->getScheduler()->unscheduleUpdate(&later);
}

TEST_F(TimeManagerScheduleTest, APausedDirectorLeavesTheClockAsItWas) {
    eng::Director* director = eng::Director::getInstance();
    clock->schedule();
    director->mainLoop();
    director->pause();
    fake = 9000;
    director->mainLoop();
    EXPECT_EQ(clock->getNow(), 5000);
    director->resume();
    director->mainLoop();
    EXPECT_EQ(clock->getNow(), 9000);
}

}  // namespace
