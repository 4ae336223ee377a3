// The coroutine's steps on a running scene, with the director stepped frame by frame (no window).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "framework/app/coroutine/coroutine.h"

namespace {

class CoroutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        scene_ = eng::Scene::create();
        director->runWithScene(scene_);
        director->mainLoop();
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        eng::AutoreleasePool::current().drain();
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) eng::Director::getInstance()->mainLoop();
    }

    eng::Scene* scene_ = nullptr;
    std::vector<std::string> log_;
};

TEST_F(CoroutineTest, RunsUnitsInOrderAfterTheirDelays) {
    eng::RefPtr<ccx::CCxCoroutine> co(ccx::CCxCoroutine::create());
    co->setDefaultDelay(0.1f);  // six frames at 1/60 s
    co->add([this] { log_.push_back("a"); });
    co->add([this] { log_.push_back("b"); }, 0.5f);
    co->add([this] { log_.push_back("c"); });
    EXPECT_EQ(co->getIndex(), -1);

    co->run(scene_);
    EXPECT_TRUE(co->isRunning());
    EXPECT_TRUE(scene_->isScheduled("ccx_coroutine0"));
    frames(5);
    EXPECT_TRUE(log_.empty());
    frames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(scene_->isScheduled("ccx_coroutine1"));
    frames(29);
    EXPECT_EQ(log_.size(), 1u);  // the second unit waits its own half second
    frames(1);
    EXPECT_EQ(log_.size(), 2u);
    frames(6);
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(co->isRunning());
    EXPECT_EQ(co->getIndex(), 3);
}

TEST_F(CoroutineTest, UnitsAddedWhileRunningAreIgnored) {
    eng::RefPtr<ccx::CCxCoroutine> co(ccx::CCxCoroutine::create());
    co->add([&] {
        log_.push_back("first");
        co->add([this] { log_.push_back("late"); });
    });
    co->run(scene_);
    co->add([this] { log_.push_back("late too"); });
    frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"first"}));
    EXPECT_EQ(co->getCount(), 1u);
    EXPECT_FALSE(co->isRunning());
}

TEST_F(CoroutineTest, StopKeepsTheRemainingUnitsFromRunning) {
    eng::RefPtr<ccx::CCxCoroutine> co(ccx::CCxCoroutine::create());
    co->add([this] { log_.push_back("one"); });
    co->add([&] {
        log_.push_back("two");
        co->stop();  // from inside a unit: the next one never runs
    });
    co->add([this] { log_.push_back("three"); });
    co->run(scene_);
    frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(co->isRunning());

    // Stopped between two steps: the pending step fires but runs nothing.
    eng::RefPtr<ccx::CCxCoroutine> other(ccx::CCxCoroutine::create());
    other->add([this] { log_.push_back("never"); }, 0.1f);
    other->run(scene_);
    other->stop();
    frames(10);
    EXPECT_EQ(log_.size(), 2u);
    EXPECT_FALSE(other->isRunning());
}

TEST_F(CoroutineTest, RunIsRefusedWithoutANodeOrWhileRunning) {
    eng::RefPtr<ccx::CCxCoroutine> co(ccx::CCxCoroutine::create());
    co->add([this] { log_.push_back("x"); }, 0.1f);
    co->run(nullptr);
    EXPECT_FALSE(co->isRunning());
    co->run(scene_);
    frames(3);
    co->run(scene_);  // a second start would run the unit twice
    frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"x"}));

    eng::RefPtr<ccx::CCxCoroutine> empty(ccx::CCxCoroutine::create());
    empty->run(scene_);
    EXPECT_FALSE(empty->isRunning());
}

TEST_F(CoroutineTest, PendingStepKeepsTheCoroutineAliveUntilTheNodeGoes) {
    // The units own the sentinel, so it expires exactly when the coroutine is destroyed.
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> alive = sentinel;
    ccx::CCxCoroutine* co = ccx::CCxCoroutine::create();
    co->add([this, sentinel] { log_.push_back("ran"); }, 0.1f);
    co->add([this, sentinel] { log_.push_back("never"); }, 1.0f);
    sentinel.reset();
    co->run(scene_);  // no holder but the pending step once the pool drains
    frames(10);
    EXPECT_EQ(log_, (std::vector<std::string>{"ran"}));
    EXPECT_FALSE(alive.expired());
    // Leaving the scene drops its callbacks and with them the coroutine.
    eng::Director::getInstance()->reset();
    eng::AutoreleasePool::current().drain();
    EXPECT_TRUE(alive.expired());
    frames(80);
    EXPECT_EQ(log_.size(), 1u);
}

}  // namespace
