// The peak limiter: nothing passes full scale, quiet parts are raised by the whole drive, the gain
// moves in ramps, and around a loop it continues across the join.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/assets/synth/limiter.h"

namespace {

using maho_synth::limitPeaks;

// A steady level of 0.1 with single-sample spikes: the output divided by 0.1 is the gain.
std::vector<float> steadyWithSpikes(size_t n, std::initializer_list<size_t> spikes) {
    std::vector<float> s(n, 0.1f);
    for (size_t at : spikes) s[at] = 1.0f;
    return s;
}

TEST(LimiterTest, HoldsPeaksAndRaisesTheRest) {
    for (bool circular : {false, true}) {
        const size_t n = 4 * 44100;  // the spikes a second and more apart
        std::vector<float> s = steadyWithSpikes(n, {3, n / 2, n - 2});
        limitPeaks(s, 1, 4.0, circular);
        float peak = 0, largestStep = 0;
        for (size_t i = 0; i < n; ++i) {
            peak = std::max(peak, std::abs(s[i]));
            if (i > 0 && s[i] < 0.5f && s[i - 1] < 0.5f)
                largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_LE(peak, 1.0f + 1e-6f) << circular;
        EXPECT_NEAR(s[n / 4] / 0.1f, 4.0f, 1e-3f) << circular;  // far from every spike: the full drive
        EXPECT_LT(s[n / 2 + 100] / 0.1f, 2.0f) << circular;     // still recovering just after one
        EXPECT_LT(largestStep, 0.01f) << circular;              // the gain ramps, it does not jump
    }
}

TEST(LimiterTest, GainCarriesAcrossTheJoinOfALoop) {
    const size_t n = 20000;
    std::vector<float> looped = steadyWithSpikes(n, {n - 50}), plain = looped;
    limitPeaks(looped, 1, 3.0, true);
    limitPeaks(plain, 1, 3.0, false);
    // After the spike near the end the gain recovers over the join: the start is still low.
    EXPECT_NEAR(looped[0], looped[n - 1], 0.005f);
    EXPECT_LT(looped[0] / 0.1f, 2.5f);
    EXPECT_NEAR(plain[0] / 0.1f, 3.0f, 1e-3f);  // a sound that does not loop starts fresh
}

TEST(LimiterTest, StereoChannelsShareOneGain) {
    std::vector<float> s(2 * 10000, 0.1f);
    s[2 * 5000] = 1.0f;  // a spike on the left only
    limitPeaks(s, 2, 2.0, false);
    EXPECT_LE(s[2 * 5000], 1.0f + 1e-6f);
    for (size_t i = 4900; i < 5100; ++i) {
        if (i == 5000) continue;
        EXPECT_FLOAT_EQ(s[2 * i], s[2 * i + 1]) << i;
    }
    EXPECT_LT(s[2 * 5000 + 1], 0.2f);  // the right side dips with the left: the image stays put
}

}  // namespace
