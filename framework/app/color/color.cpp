// Pure colour helpers.
#include "framework/app/color/color.h"

#include <algorithm>

namespace ccx {
namespace {
// Derives colours channel by channel in int or float arithmetic, then clamps and narrows each
// result to a byte. The weighted chroma blend builds on the full stretch and the alpha blend.
float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
// Clamping must come before the cast, which would wrap 300 to 44.
uint8_t channel(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
}  // namespace

Color3B getColor3BFromRGB(uint32_t rgb) {
    return Color3B(static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
                   static_cast<uint8_t>(rgb & 0xFF));
}

Color3B getScaledColor3B(const Color3B& color, float t) {
    t = clamp01(t);
    return Color3B(channel(static_cast<int>(color.r * t)), channel(static_cast<int>(color.g * t)),
                   channel(static_cast<int>(color.b * t)));
}

Color3B getBrightColor3B(const Color3B& color, float t) {
    t = clamp01(t);
    // With c = 100 and t = 0.5 this gives 177.5, cut to 177.
    auto bright = [t](uint8_t c) { return channel(static_cast<int>(c + t * (255 - c))); };
    return Color3B(bright(color.r), bright(color.g), bright(color.b));
}

Color3B getMultipleColor3B(const Color3B& a, const Color3B& b) {
    return Color3B(channel(a.r * b.r / 255), channel(a.g * b.g / 255), channel(a.b * b.b / 255));
}

// Alpha is not clamped here: 510 from 100 to 200 reaches 300, which channel() holds at 255.
Color3B getAlphaBlendColor3B(int alpha, const Color3B& from, const Color3B& to) {
    // C++ division truncates toward zero, so blending down (to < from) rounds towards `from`.
    auto blend = [alpha](uint8_t f, uint8_t t) { return channel(f + alpha * (t - f) / 255); };
    return Color3B(blend(from.r, to.r), blend(from.g, to.g), blend(from.b, to.b));
}

uint8_t getMaxLevelColor3B(const Color3B& color) { return std::max({color.r, color.g, color.b}); }

uint8_t getMinLevelColor3B(const Color3B& color) { return std::min({color.r, color.g, color.b}); }

Color3B getChromaColor3B(const Color3B& color) {
    const int high = getMaxLevelColor3B(color);
    const int low = getMinLevelColor3B(color);
    // A grey has no spread, so the division below would be by zero.
    if (high == low) return color;
    // For (100, 150, 200) this yields (0, 127, 255).
    auto stretch = [&](uint8_t c) { return channel((c - low) * 255 / (high - low)); };
    return Color3B(stretch(color.r), stretch(color.g), stretch(color.b));
}

Color3B getChromaColor3B(const Color3B& color, float t) {
    // t = 0.5 becomes weight 127; t = 1 becomes 255 and gives exactly the stretched colour.
    return getAlphaBlendColor3B(static_cast<int>(clamp01(t) * 255), color, getChromaColor3B(color));
}

}  // namespace ccx
