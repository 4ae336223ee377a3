// The scheduler: update order, keyed callbacks (once, repeated, replaced), pausing, removal.
#include "engine/base/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void run(Scheduler& s, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) s.update(dt);
}

TEST(Scheduler, UpdatesRunByPriorityThenInArrivalOrder) {
    Scheduler s;
    std::string order;
    int a = 0, b = 0, c = 0, d = 0;
    s.scheduleUpdate(&a, 5, false, [&](float) { order += 'a'; });
    s.scheduleUpdate(&b, -1, false, [&](float) { order += 'b'; });
    s.scheduleUpdate(&c, 5, false, [&](float) { order += 'c'; });
    s.scheduleUpdate(&d, Scheduler::kPrioritySystem, false, [&](float) { order += 'd'; });
    s.update(kFrame);
    EXPECT_EQ(order, "dbac");
    // A second update for a target replaces the first, with its new priority.
    order.clear();
    s.scheduleUpdate(&a, -10, false, [&](float) { order += 'A'; });
    s.update(kFrame);
    EXPECT_EQ(order, "dAbc");
}

TEST(Scheduler, OnceFiresAfterItsDelayWithTheElapsedTime) {
    Scheduler s;
    int target = 0;
    int calls = 0;
    float passed = 0.0f;
    s.scheduleOnce([&](float dt) { ++calls, passed = dt; }, &target, 0.1f, false, "step");
    run(s, 5);
    EXPECT_EQ(calls, 0);
    run(s, 1);  // 6 frames of 1/60 s are 0.1 s
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(passed, 0.1f, 1e-5f);
    EXPECT_FALSE(s.isScheduled("step", &target));
    run(s, 60);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, SchedulingAKeyAgainReplacesThePendingStep) {
    Scheduler s;
    int target = 0, other = 0;
    std::vector<std::string> fired;
    s.scheduleOnce([&](float) { fired.push_back("first"); }, &target, 1.0f, false, "maho_start_round");
    s.scheduleOnce([&](float) { fired.push_back("other target"); }, &other, 1.0f, false, "maho_start_round");
    run(s, 30);
    s.scheduleOnce([&](float) { fired.push_back("second"); }, &target, 1.0f, false, "maho_start_round");
    run(s, 30);  // 1.0 s: the first would have fired now
    EXPECT_EQ(fired, std::vector<std::string>{"other target"});
    run(s, 30);  // 1.5 s: one second after the second schedule
    EXPECT_EQ(fired, (std::vector<std::string>{"other target", "second"}));
}

TEST(Scheduler, RepeatsKeepToTheirGridWhateverTheFrameLength) {
    for (float dt : {kFrame, 0.1f, 1.0f}) {
        Scheduler s;
        int target = 0;
        std::vector<float> args;
        // Every 0.25 s, two repeats after the first call: three calls in all.
        s.schedule([&](float elapsed) { args.push_back(elapsed); }, &target, 0.25f, 2, 0.0f, false, "tick");
        float t = 0.0f;
        while (t < 2.0f) {
            s.update(dt);
            t += dt;
        }
        ASSERT_EQ(args.size(), 3u) << "dt " << dt;
        for (float a : args) EXPECT_NEAR(a, 0.25f, 1e-5f);
    }
}

TEST(Scheduler, IntervalZeroCallsOncePerFrameAfterTheDelay) {
    Scheduler s;
    int target = 0, calls = 0;
    s.schedule([&](float) { ++calls; }, &target, 0.0f, Scheduler::kRepeatForever, 0.05f, false, "frame");
    run(s, 2);
    EXPECT_EQ(calls, 0);
    run(s, 10);
    EXPECT_EQ(calls, 10);  // from the third frame (0.05 s) on, one call per frame
}

TEST(Scheduler, PausedTargetsNeitherRunNorCountTime) {
    Scheduler s;
    int target = 0, calls = 0, updates = 0;
    s.scheduleOnce([&](float) { ++calls; }, &target, 0.5f, false, "later");
    s.scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
    run(s, 15);
    s.pauseTarget(&target);
    EXPECT_TRUE(s.isTargetPaused(&target));
    run(s, 60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(updates, 15);
    s.resumeTarget(&target);
    run(s, 14);
    EXPECT_EQ(calls, 0);
    run(s, 1);  // 15 + 15 frames of counted time: 0.5 s
    EXPECT_EQ(calls, 1);
    // Work scheduled on a paused target starts paused.
    s.pauseTarget(&target);
    s.scheduleOnce([&](float) { ++calls; }, &target, 0.0f, true, "now");
    run(s, 5);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, CallbacksMayUnscheduleAndScheduleWhileRunning) {
    Scheduler s;
    int a = 0, b = 0;
    std::vector<std::string> fired;
    s.schedule(
        [&](float) {
            fired.push_back("a");
            s.unschedule("a", &a);         // itself
            s.unscheduleAllForTarget(&b);  // a later one in the same frame
            s.scheduleOnce([&](float) { fired.push_back("c"); }, &a, 0.0f, false, "c");  // next frame
        },
        &a, 0.0f, false, "a");
    s.schedule([&](float) { fired.push_back("b"); }, &b, 0.0f, false, "b");
    s.update(kFrame);
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
    s.update(kFrame);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(s.hasActiveWork());
}

}  // namespace
}  // namespace eng
