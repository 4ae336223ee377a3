// 2-D affine transforms: x' = a x + c y + tx, y' = b x + d y + ty.
#pragma once

#include "engine/base/geometry.h"

namespace eng {

/// An affine map of the plane. `A * B` applies B first, then A.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Applies only the linear part (for directions and sizes).
    constexpr Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr bool operator==(const AffineTransform& o) const = default;
    /// The inverse map; the identity when this one is not invertible (a scale of 0).
    AffineTransform inverse() const;
    /// The axis-aligned bounding box of a rectangle's four mapped corners.
    Rect applyToRect(const Rect& r) const;

    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// A rotation by `degrees` clockwise (the engine's convention, y up).
    static AffineTransform rotationClockwise(float degrees);

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace eng
