// Colours: 8-bit RGB and RGBA, and floating-point RGBA.
#pragma once

#include <cstdint>

namespace eng {

/// An 8-bit RGB colour.
struct Color3B {
    // White is the default because it is neutral in multiplyColor: a channel of 255 leaves the
    // other factor unchanged.
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B& o) const = default;

    // Only declared here: the type is still incomplete inside its own body, so constants of that
    // type get their values after it.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B MAGENTA;
    static const Color3B ORANGE;
    /// The grey that disabled controls are tinted with.
    static const Color3B GRAY;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

/// An 8-bit RGBA colour (alpha 255 is opaque).
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Joins a colour with a separately kept alpha; the channels are copied as they are, not
    // multiplied by it.
    constexpr Color4B(const Color3B& c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr bool operator==(const Color4B& o) const = default;
    // Drops the alpha without applying it, so a fully transparent colour still returns its stored
    // channels.
    constexpr Color3B rgb() const { return {r, g, b}; }

    static const Color4B WHITE;
    static const Color4B BLACK;
    static const Color4B TRANSPARENT_BLACK;
};

inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::TRANSPARENT_BLACK{0, 0, 0, 0};

/// A floating-point RGBA colour, each channel 0..1.
struct Color4F {
    // The range is a convention: neither constructor clamps.
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color4F& o) const = default;
};

/// Channel product a * b / 255, as colour and opacity cascading combine values.
constexpr uint8_t multiplyChannel(uint8_t a, uint8_t b) {
    // The division truncates: 128 * 128 = 16384, and 16384 / 255 gives 64. A factor of 255 returns
    // the other exactly and 0 gives 0, so the result never exceeds either factor and fits a byte.
    // Long chains of factors just below 255 lose a little at each step.
    return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255u);
}
constexpr Color3B multiplyColor(const Color3B& a, const Color3B& b) {
    // Each channel is scaled by itself. ORANGE times GRAY gives (166, 82, 0), the middle one from
    // 127 * 166 / 255 rounded down.
    return {multiplyChannel(a.r, b.r), multiplyChannel(a.g, b.g), multiplyChannel(a.b, b.b)};
}

}  // namespace eng
