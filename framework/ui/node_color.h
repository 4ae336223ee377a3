// The colour helpers for the engine's colour types, and conversions from the framework's own.
#pragma once

#include <cstdint>

#include "engine/base/color.h"
#include "framework/app/color/color.h"

namespace ccx {

/// The framework's colour (kept by the display-free tables) as a node colour.
constexpr eng::Color3B toNodeColor(const ccx::Color3B& c) {
    return eng::Color3B(c.r, c.g, c.b);
}
constexpr eng::Color4B toNodeColor(const ccx::Color4B& c) {
    return eng::Color4B(c.r, c.g, c.b, c.a);
}
constexpr ccx::Color3B fromNodeColor(const eng::Color3B& c) {
    return ccx::Color3B(c.r, c.g, c.b);
}

// The helpers of framework/app/color on node colours (same rules: per channel, truncated, t
// clamped to 0..1).

/// Red from bits 16..23, green from bits 8..15, blue from bits 0..7.
inline eng::Color3B getNodeColorFromRGB(uint32_t rgb) {
    return toNodeColor(getColor3BFromRGB(rgb));
}
inline eng::Color3B getScaledColor3B(const eng::Color3B& color, float t) {
    return toNodeColor(getScaledColor3B(fromNodeColor(color), t));
}
inline eng::Color3B getBrightColor3B(const eng::Color3B& color, float t) {
    return toNodeColor(getBrightColor3B(fromNodeColor(color), t));
}
inline eng::Color3B getMultipleColor3B(const eng::Color3B& a, const eng::Color3B& b) {
    return toNodeColor(getMultipleColor3B(fromNodeColor(a), fromNodeColor(b)));
}
inline eng::Color3B getAlphaBlendColor3B(int alpha, const eng::Color3B& from, const eng::Color3B& to) {
    return toNodeColor(getAlphaBlendColor3B(alpha, fromNodeColor(from), fromNodeColor(to)));
}
inline uint8_t getMaxLevelColor3B(const eng::Color3B& color) {
    return getMaxLevelColor3B(fromNodeColor(color));
}
inline uint8_t getMinLevelColor3B(const eng::Color3B& color) {
    return getMinLevelColor3B(fromNodeColor(color));
}
inline eng::Color3B getChromaColor3B(const eng::Color3B& color) {
    return toNodeColor(getChromaColor3B(fromNodeColor(color)));
}
inline eng::Color3B getChromaColor3B(const eng::Color3B& color, float t) {
    return toNodeColor(getChromaColor3B(fromNodeColor(color), t));
}

}  // namespace ccx
