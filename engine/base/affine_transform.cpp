// 2-D affine transforms: inversion, rectangles, rotations.
#include "engine/base/affine_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

AffineTransform AffineTransform::inverse() const {
    // The determinant of the linear part; its sign is negative when the map mirrors.
    const float det = a * d - b * c;
    // A NaN determinant compares unequal to zero, so the finiteness test is what catches it. A
    // tiny non-zero determinant passes and gives very large factors.
    if (det == 0.0f || !std::isfinite(det)) return IDENTITY;
    const float inv = 1.0f / det;
    // The new translation is the inverse linear part applied to (-tx, -ty). Scale 2 with tx 10
    // gives det 4 and a new tx of (0 - 2 * 10) / 4 = -5, so x = 10 goes back to 0.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 p0 = apply({r.getMinX(), r.getMinY()});
    const Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
    const Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
    const Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
    const float minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    return {cs, -sn, sn, cs, 0.0f, 0.0f};
}

}  // namespace eng
