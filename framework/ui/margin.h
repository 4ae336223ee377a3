// Four margins around a frame's content, in the order top, bottom, left, right.
#pragma once

#include "engine/base/geometry.h"

namespace ccx {

/// Space around content: top, bottom, left, right (design units), all 0 by default.
struct CCxMargin {
    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;

    constexpr CCxMargin() = default;
    constexpr CCxMargin(float t, float b, float l, float r) : top(t), bottom(b), left(l), right(r) {}
    constexpr bool operator==(const CCxMargin&) const = default;

    constexpr void clear() { *this = CCxMargin(); }
    /// (left + width + right, top + height + bottom).
    constexpr eng::Size getMarginedSize(const eng::Size& size) const {
        return eng::Size(left + size.width + right, top + size.height + bottom);
    }
    /// The rectangle grown by the margin, origin at its bottom left:
    /// (x - left, y - bottom, width + left + right, height + top + bottom).
    constexpr eng::Rect getMarginedRectLB(const eng::Rect& rect) const {
        return eng::Rect(rect.origin.x - left, rect.origin.y - bottom, rect.size.width + left + right,
                         rect.size.height + top + bottom);
    }
    /// left + right.
    constexpr float getHorizontal() const { return left + right; }
    /// top + bottom.
    constexpr float getVertical() const { return top + bottom; }
    /// Each side added to the other margin's.
    constexpr CCxMargin operator+(const CCxMargin& o) const {
        return CCxMargin(top + o.top, bottom + o.bottom, left + o.left, right + o.right);
    }
};

}  // namespace ccx
