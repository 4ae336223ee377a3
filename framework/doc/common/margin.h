// The margin record of frames, windows and document blocks: top, bottom, left, right.
#pragma once

#include "engine/base/geometry.h"

namespace ccx {

/// Space around a content box, in design units, kept in the order top, bottom, left, right.
struct CCxMargin {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;

    constexpr CCxMargin() = default;
    constexpr CCxMargin(float t, float b, float l, float r) : top(t), bottom(b), left(l), right(r) {}
    constexpr bool operator==(const CCxMargin&) const = default;

    /// Back to all zero.
    constexpr void clear() { *this = CCxMargin(); }
    /// left + width + right by top + height + bottom.
    constexpr eng::Size getMarginedSize(const eng::Size& size) const {
        return {left + size.width + right, top + size.height + bottom};
    }
    /// The rectangle grown by the margin, its origin at the lower left.
    constexpr eng::Rect getMarginedRectLB(const eng::Rect& rect) const {
        return {rect.origin.x - left, rect.origin.y - bottom, rect.size.width + left + right,
                rect.size.height + top + bottom};
    }
    /// left + right.
    constexpr float getHorizontal() const { return left + right; }
    /// top + bottom.
    constexpr float getVertical() const { return top + bottom; }
};

}  // namespace ccx
