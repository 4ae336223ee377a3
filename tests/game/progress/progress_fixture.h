// A private progress of a new player on a clock the test sets, for the progress tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/ref.h"
#include "framework/app/clock/time_manager.h"
#include "game/progress/game_entity.h"

namespace testing_progress {

// Gives each test its own CxGameEntity, apart from the shared one, on a clock that stands still
// until setClock moves it.
class ProgressTest : public testing::Test {
  protected:
    static constexpr int64_t kStart = 1'700'000'000;

    void SetUp() override {
        // Set before the progress is built, because its first bonus coin time counts from the
        // current time.
        setClock(kStart);
        progress = std::make_unique<CxGameEntity>();
    }
    void TearDown() override {
        progress.reset();
        // The clock source reads a field of this fixture, so it must be removed before the fixture
        // goes away.
        ccx::CCxTimeManager::ref()->setClockSource(nullptr);
        eng::AutoreleasePool::current().drain();
    }

    void setClock(int64_t now) {
        clock = now;
        ccx::CCxTimeManager::ref()->setClockSource([this] { return clock; });
    }
    void setOwn(uint32_t kind, int32_t amount) { progress->getWallet()->setItemOwn(kind, amount); }
    int32_t own(uint32_t kind) const { return progress->getItemOwn(kind); }

    int64_t clock = 0;
    std::unique_ptr<CxGameEntity> progress;
};

}  // namespace testing_progress
