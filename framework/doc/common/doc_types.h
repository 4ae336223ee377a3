// The value types of document styles: lengths, placement, float, white space and image kinds.
#pragma once

#include <cstdint>

namespace ccx::DocCommon {

/// A length as documents write it: "auto", a number of pixels, or a percentage of a reference.
struct Length {
    static constexpr int32_t kAuto = 0;
    static constexpr int32_t kPixels = 1;
    static constexpr int32_t kPercent = 2;

    int32_t type = kAuto;
    float value = 0.0f;

    constexpr Length() = default;
    constexpr Length(int32_t t, float v) : type(t), value(v) {}
    constexpr bool operator==(const Length&) const = default;
    constexpr bool isAuto() const { return type == kAuto; }
    constexpr void clear() { *this = Length(); }
};

/// How a block is placed: in the flow, shifted, out of the flow, or pinned to the view.
enum class PositionType : int32_t { kStatic = 0, kRelative = 1, kAbsolute = 2, kFixed = 3 };

/// Whether a block floats to a side of the flow.
enum class FloatType : int32_t { kNone = 0, kLeft = 1, kRight = 2 };

/// Whether text wraps at the block width.
enum class WhiteSpaceType : int32_t { kNormal = 0, kNowrap = 1 };

/// How an image fills its box: natural size, scaled to it, or stretched as a nine-slice.
enum class ImageSizeType : int32_t { kFixed = 0, kFill = 1, kScale9 = 2 };

/// Horizontal alignment, numbered as the engine numbers its text alignment.
enum class HAlign : int32_t { kLeft = 0, kCenter = 1, kRight = 2 };

/// Vertical alignment.
enum class VAlign : int32_t { kTop = 0, kMiddle = 1, kBottom = 2 };

/// 0 for left, 0.5 for centre, 1 for right.
constexpr float getAlignFraction(HAlign align) {
    return align == HAlign::kCenter ? 0.5f : align == HAlign::kRight ? 1.0f : 0.0f;
}

}  // namespace ccx::DocCommon
