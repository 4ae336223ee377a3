// The cached clock: it reads its source only on refresh, and tests can replace the source.
#include <gtest/gtest.h>

#include <ctime>

#include "framework/app/clock/time_manager.h"

namespace {

TEST(TimeManagerTest, ReadsTheSourceOnlyOnRefresh) {
    auto* clock = ccx::CCxTimeManager::ref();
    int64_t fake = 1'000'000;
    clock->setClockSource([&fake] { return fake; });
    EXPECT_EQ(clock->getNow(), 1'000'000);
    fake += 900;
    EXPECT_EQ(clock->getNow(), 1'000'000);  // cached until the next refresh
    clock->update(1.0f / 60);
    EXPECT_EQ(clock->getNow(), 1'000'900);

    clock->setClockSource(nullptr);
    const int64_t system = static_cast<int64_t>(std::time(nullptr));
    EXPECT_LE(std::llabs(clock->getNow() - system), 2);
}

}  // namespace
