// The framework's generators: their published first values, seeding, and the ranges they draw in.
#include <gtest/gtest.h>

#include <set>

#include "framework/app/random/rand_linear.h"
#include "framework/app/random/rand_xorshift.h"

namespace {

TEST(RandGeneratorsTest, FirstValuesAreTheAlgorithmsPublishedOnes) {
    // Marsaglia's "Xorshift RNGs" gives these first outputs from the initial states.
    ccx::RandXorshift32 x32;
    EXPECT_EQ(x32.next(), 723471715u);
    ccx::RandXorshift64 x64;
    EXPECT_EQ(x64.next(), 8748534153485358512ull);
    ccx::RandLinear linear(0);
    EXPECT_EQ(linear.next(), 1013904223u);
    EXPECT_EQ(linear.next(), 1196435762u);
}

TEST(RandGeneratorsTest, TheSameSeedRepeatsTheSequence) {
    ccx::RandLinear a(12345), b(1);
    b.setSeed(12345);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());

    // Adding a seed into the initial state: two generators seeded alike stay alike, and unlike
    // an unseeded one.
    ccx::RandXorshift64 s1, s2, plain;
    s1.addSeed(777);
    s2.addSeed(777);
    EXPECT_EQ(s1.next(), s2.next());
    EXPECT_NE(s1.next(), plain.next());
    ccx::RandXorshift32 t1, t2;
    t1.addSeed(777);
    t2.addSeed(777);
    EXPECT_EQ(t1.next(), t2.next());
}

TEST(RandGeneratorsTest, ASeedThatWouldZeroTheStateKeepsTheGeneratorGoing) {
    // A zero state gives zeros for ever; seeding must never leave one.
    ccx::RandXorshift64 x64;
    x64.addSeed(0 - ccx::RandXorshift64::kInitialState);
    EXPECT_EQ(x64.getState(), ccx::RandXorshift64::kInitialState);
    EXPECT_NE(x64.next(), 0u);
    ccx::RandXorshift32 x32;
    x32.addSeed(0u - ccx::RandXorshift32::kInitialState);
    EXPECT_NE(x32.next(), 0u);
    EXPECT_EQ(ccx::RandXorshift32(0).getState(), ccx::RandXorshift32::kInitialState);
}

TEST(RandGeneratorsTest, DrawsStayInTheirRanges) {
    ccx::RandLinear linear(99);
    ccx::RandXorshift64 x64(5);
    ccx::RandXorshift32 x32(5);
    std::set<int32_t> seen;
    for (int i = 0; i < 10000; ++i) {
        const float f = linear.nextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const double d = x64.nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        const float g = x32.nextFloat();
        ASSERT_GE(g, 0.0f);
        ASSERT_LT(g, 1.0f);
        const int32_t n = linear.nextInt(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 3);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 6u) << "every value of a small range comes up";
    EXPECT_EQ(linear.nextInt(4, 4), 4);
    EXPECT_EQ(linear.nextInt(4, 1), 4);
    // The widest range does not overflow.
    const int32_t wide = linear.nextInt(INT32_MIN, INT32_MAX);
    EXPECT_GE(wide, INT32_MIN);
}

}  // namespace
