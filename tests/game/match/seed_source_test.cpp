// The seed source of the computer's decisions: seeded sequences repeat and nest, and the
// decision generator gives the Mersenne Twister's values.
#include <gtest/gtest.h>

#include <random>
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

TEST(SeedSourceTest, TheDecisionGeneratorIsTheMersenneTwister) {
    // Past the first 227 values it switches over to a whole twister: both parts must match.
    for (uint32_t seed : {0u, 1u, 5489u, 123456789u, 0xFFFFFFFFu}) {
        CxMahoSeedSource::Generator lazy(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 1500; ++i) ASSERT_EQ(lazy(), reference()) << "seed " << seed << ", value " << i;
    }
    // And so the distributions draw the same numbers from it.
    CxMahoSeedSource::Generator lazy(77);
    std::mt19937 reference(77);
    std::normal_distribution<double> a(1000, 200), b(1000, 200);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a(lazy), b(reference));
}

TEST(SeedSourceTest, TheDeviceGivesFreshSeeds) {
    std::set<uint32_t> seeds;
    for (int i = 0; i < 20; ++i) seeds.insert(CxMahoSeedSource::next());
    EXPECT_GT(seeds.size(), 15u);  // 32-bit values from the device practically never repeat
}

}  // namespace
