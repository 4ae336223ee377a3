// 8-bit colours and the pure helpers that derive one colour from another (no display needed).
#pragma once

#include <cstdint>

namespace ccx {

/// An 8-bit RGB colour.
struct Color3B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    bool operator==(const Color3B&) const = default;
};

/// An 8-bit RGB colour with an 8-bit opacity.
struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    bool operator==(const Color4B&) const = default;
};

// Every helper works per channel and truncates its result to an integer; "t" arguments are
// clamped to 0..1.

/// Red from bits 16..23, green from bits 8..15, blue from bits 0..7.
Color3B getColor3BFromRGB(uint32_t rgb);
/// Each channel times t.
Color3B getScaledColor3B(const Color3B& color, float t);
/// Each channel moved the fraction t of the way towards white.
Color3B getBrightColor3B(const Color3B& color, float t);
/// a x b / 255 per channel.
Color3B getMultipleColor3B(const Color3B& a, const Color3B& b);
/// from + alpha x (to - from) / 255 per channel, the division truncating toward zero.
Color3B getAlphaBlendColor3B(int alpha, const Color3B& from, const Color3B& to);
/// The largest of the three channels.
uint8_t getMaxLevelColor3B(const Color3B& color);
/// The smallest of the three channels.
uint8_t getMinLevelColor3B(const Color3B& color);
/// The colour stretched to the full range: (c - min) x 255 / (max - min); a grey stays as it is.
Color3B getChromaColor3B(const Color3B& color);
/// The blend of the colour towards its stretched form with weight t x 255.
Color3B getChromaColor3B(const Color3B& color, float t);

}  // namespace ccx
