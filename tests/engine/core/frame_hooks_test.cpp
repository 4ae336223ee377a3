// Frame hooks: called in the order added, once each, and safe to change from inside a call.
#include "engine/core/frame_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

std::string g_calls;

void hookA() {
    g_calls += "a";
}
void hookB() {
    g_calls += "b";
}
void hookC() {
    g_calls += "c";
}
// Takes the others off, and puts itself back after removing itself.
void removesB() {
    g_calls += "r";
    FrameHooks::remove(&hookB);
}
void removesItselfAndAddsC() {
    g_calls += "s";
    FrameHooks::remove(&removesItselfAndAddsC);
    FrameHooks::add(&hookC);
}

class FrameHooksTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
    void TearDown() override {
        for (FrameHooks::Hook hook : {&hookA, &hookB, &hookC, &removesB, &removesItselfAndAddsC}) {
            FrameHooks::remove(hook);
        }
    }
};

TEST_F(FrameHooksTest, RunCallsEachHookOnceInTheOrderAdded) {
    FrameHooks::add(&hookB);
    FrameHooks::add(&hookA);
    FrameHooks::add(&hookB);  // already there: keeps its place
    FrameHooks::add(nullptr);
    EXPECT_TRUE(FrameHooks::contains(&hookA));
    EXPECT_FALSE(FrameHooks::contains(&hookC));
    FrameHooks::run();
    EXPECT_EQ(g_calls, "ba");
    FrameHooks::remove(&hookB);
    FrameHooks::remove(&hookC);  // not there: nothing
    FrameHooks::run();
    EXPECT_EQ(g_calls, "baa");
}

TEST_F(FrameHooksTest, HooksChangedFromInsideARunTakeEffectSafely) {
    FrameHooks::add(&removesB);
    FrameHooks::add(&hookB);
    FrameHooks::add(&removesItselfAndAddsC);
    FrameHooks::add(&hookA);
    FrameHooks::run();
    // hookB was taken off before its turn; hookC, added during the run, waits for the next one.
    EXPECT_EQ(g_calls, "rsa");
    EXPECT_FALSE(FrameHooks::contains(&hookB));
    EXPECT_FALSE(FrameHooks::contains(&removesItselfAndAddsC));
    g_calls.clear();
    FrameHooks::run();
    EXPECT_EQ(g_calls, "rac");
}

}  // namespace
}  // namespace eng
