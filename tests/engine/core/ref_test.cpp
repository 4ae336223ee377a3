// The reference-counted base, the autorelease pool and the retaining holder.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/ref.h"

namespace {

struct Probe : eng::Ref {
    // Counts the live objects across all tests of this file. Most tests compare it with fixed
    // numbers, so each one must free every Probe it makes.
    static int alive;
    bool init(bool ok) { return ok; }
    Probe() { ++alive; }
    ~Probe() override { --alive; }
};
int Probe::alive = 0;

TEST(RefTest, CreateAutoreleasesAndTheDrainFreesWhatNobodyRetained) {
    Probe* kept = eng::createAutoreleased<Probe>(true);
    Probe* dropped = eng::createAutoreleased<Probe>(true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(eng::createAutoreleased<Probe>(false), nullptr);  // a failed init gives none
    // The object whose init failed is already destroyed, or this would be 3.
    EXPECT_EQ(Probe::alive, 2);
    // Raises the count to 2. The drain then gives back the pool's reference, which leaves 1 for
    // kept and destroys dropped.
    kept->retain();
    EXPECT_TRUE(eng::AutoreleasePool::current().contains(dropped));
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(RefTest, HolderRetainsAndReleases) {
    eng::RefPtr<Probe> holder = eng::createAutoreleased<Probe>(true);
    // The pool's reference goes here, so the holder's own is the last one keeping the object
    // alive.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(Probe::alive, 1);
    eng::RefPtr<Probe> copy = holder;
    EXPECT_EQ(holder->getReferenceCount(), 2u);
    copy = copy.get();  // assigning the held object keeps it alive
    EXPECT_EQ(holder->getReferenceCount(), 2u);
    holder.reset();
    EXPECT_EQ(Probe::alive, 1);
    copy = nullptr;
    EXPECT_EQ(Probe::alive, 0);
}

struct Chain : eng::Ref {
    bool init() { return true; }
    ~Chain() override {
        // Releasing an object may autorelease another: it waits for the next drain.
        if (!last) eng::createAutoreleased<Probe>(true);
    }
    bool last = false;
};

TEST(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    eng::createAutoreleased<Chain>();
    // Destroying the Chain puts a new Probe into the pool while it is being drained. It must
    // survive this drain and be the single object left.
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(eng::AutoreleasePool::current().size(), 1u);
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(Probe::alive, 0);
}

}  // namespace

namespace {

TEST(RefTest, AThreadsPoolIsDrainedWhenTheThreadEnds) {
    const int before = Probe::alive;
    std::thread worker([] {
        eng::createAutoreleased<Probe>(true);
        eng::createAutoreleased<Chain>();  // its destructor autoreleases one more
    });
    // The worker's pool is emptied before join returns, including the Probe made by the Chain's
    // destructor. Reading the plain counter is sound only after that.
    worker.join();
    EXPECT_EQ(Probe::alive, before);
}

}  // namespace
