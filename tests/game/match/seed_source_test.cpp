// The seed source of the computer's decisions: seeded sequences repeat and nest.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/match/maho_seed_source.h"

namespace {

TEST(SeedSourceTest, SeededSequencesRepeatAndNest) {
    std::vector<uint32_t> first;
    uint32_t afterInner = 0;
    {
        CxMahoSeedSource::ScopedSequence seeds(42);
        for (int i = 0; i < 5; ++i) first.push_back(CxMahoSeedSource::next());
        {
            CxMahoSeedSource::ScopedSequence inner(7);
            EXPECT_NE(CxMahoSeedSource::next(), first[0]);
        }
        afterInner = CxMahoSeedSource::next();  // the outer sequence resumes where it stopped
    }
    CxMahoSeedSource::ScopedSequence again(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CxMahoSeedSource::next(), first[i]);
    EXPECT_EQ(CxMahoSeedSource::next(), afterInner);
}

TEST(SeedSourceTest, TheDeviceGivesFreshSeeds) {
    std::set<uint32_t> seeds;
    for (int i = 0; i < 20; ++i) seeds.insert(CxMahoSeedSource::next());
    EXPECT_GT(seeds.size(), 15u);  // 32-bit values from the device practically never repeat
}

}  // namespace
