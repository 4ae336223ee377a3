// Colour helpers: stretching, blending (with its truncation toward zero), multiplying, clamping.
#include <gtest/gtest.h>

#include "framework/app/color/color.h"

namespace {

using ccx::Color3B;

// Checks the colour helpers as plain functions, each given fixed input with a result worked out by
// hand. Fractions are dropped, not rounded, so many expected channels are one lower than rounding
// would give. Stretching maps the lowest channel to 0 and the highest to 255: for (140, 0, 80),
// blue becomes 80 * 255 / 140 = 145.7, kept as 145. A grey has no spread to stretch and comes back
// unchanged.
TEST(ColorTest, ChromaStretchesToTheFullRangeAndKeepsGreys) {
    EXPECT_EQ(ccx::getChromaColor3B(Color3B(140, 0, 80)), Color3B(255, 0, 145));
    EXPECT_EQ(ccx::getChromaColor3B(Color3B(100, 150, 200)), Color3B(0, 127, 255));
    EXPECT_EQ(ccx::getChromaColor3B(Color3B(50, 50, 50)), Color3B(50, 50, 50));
    EXPECT_EQ(ccx::getChromaColor3B(Color3B(0, 0, 0)), Color3B(0, 0, 0));
}

TEST(ColorTest, BlendTruncatesTowardTheStartColour) {
    struct Case {
        int alpha;
        Color3B from, to, expected;
    };
    const Case cases[] = {
        {0, {10, 20, 30}, {200, 100, 0}, {10, 20, 30}},
        {255, {10, 20, 30}, {200, 100, 0}, {200, 100, 0}},
        {165, {140, 0, 80}, {255, 0, 145}, {214, 0, 122}},  // the 65 % blend of the house colour
        {128, {200, 200, 200}, {100, 100, 100}, {150, 150, 150}},  // -50.2 truncates to -50, not -51
        {1, {200, 0, 0}, {0, 0, 0}, {200, 0, 0}},
    };
    for (const Case& c : cases) {
        // The change is cut toward zero, then added to the start: for alpha 165, red is 140 + 115
        // * 165 / 255 = 140 + 74 = 214.
        const Color3B blended = ccx::getAlphaBlendColor3B(c.alpha, c.from, c.to);
        EXPECT_EQ(blended, c.expected) << "alpha " << c.alpha << ": " << int(blended.r) << ","
                                       << int(blended.g) << "," << int(blended.b);
    }
    // The factor blends from the given colour toward its stretched form, so 0.65 matches the alpha
    // 165 row above.
    EXPECT_EQ(ccx::getChromaColor3B(Color3B(140, 0, 80), 0.65f), Color3B(214, 0, 122));
    EXPECT_EQ(ccx::getChromaColor3B(Color3B(140, 0, 80), 7.0f), Color3B(255, 0, 145));  // t is clamped
}

TEST(ColorTest, MultiplyScaleBrightAndLevels) {
    // Channels multiply as fractions of 255: 128 * 200 / 255 = 100.4, kept as 100.
    EXPECT_EQ(ccx::getMultipleColor3B(Color3B(255, 128, 0), Color3B(200, 200, 200)), Color3B(200, 100, 0));
    EXPECT_EQ(ccx::getScaledColor3B(Color3B(140, 0, 80), 0.6f), Color3B(84, 0, 48));
    EXPECT_EQ(ccx::getScaledColor3B(Color3B(140, 0, 80), 2.0f), Color3B(140, 0, 80));
    EXPECT_EQ(ccx::getScaledColor3B(Color3B(140, 0, 80), -1.0f), Color3B(0, 0, 0));
    // Brightening moves each channel toward 255 by the factor: 140 + 115 * 0.5 = 197.5, kept as
    // 197. Factors above 1 count as 1 and give white.
    EXPECT_EQ(ccx::getBrightColor3B(Color3B(140, 0, 80), 0.5f), Color3B(197, 127, 167));
    EXPECT_EQ(ccx::getBrightColor3B(Color3B(140, 0, 80), 1.5f), Color3B(255, 255, 255));
    EXPECT_EQ(ccx::getColor3BFromRGB(0x128C0050), Color3B(140, 0, 80));  // bits above 23 are ignored
    EXPECT_EQ(ccx::getMaxLevelColor3B(Color3B(3, 9, 5)), 9);
    EXPECT_EQ(ccx::getMinLevelColor3B(Color3B(3, 9, 5)), 3);
}

}  // namespace
