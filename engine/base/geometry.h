// Points, sizes and rectangles in design units (y up, origin at the lower left).
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

/// A point or a vector.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor must not be zero: there is no check, and the components would become infinite or
    // NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison, component by component; for values that went through rounding, fuzzyEquals
    // takes a tolerance.
    constexpr bool operator==(const Vec2& o) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root where only an order matters: (3, 4) gives 25, to be compared with a
    // squared limit.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    /// The vector scaled to length 1; the zero vector stays zero.
    Vec2 getNormalized() const {
        const float l = length();
        // The test keeps a zero length out of the division. It also turns a vector with a NaN
        // length into zero, as well as one so short that its squares underflow. (3, 4) has length
        // 5 and becomes (0.6, 0.8).
        return l > 0.0f ? Vec2(x / l, y / l) : Vec2();
    }
    /// True when both components differ by at most `tolerance`.
    bool fuzzyEquals(const Vec2& o, float tolerance) const {
        // Each axis is tested alone, so the accepted area is a square: with tolerance 1, an offset
        // of (1, 1) passes although its distance is about 1.41.
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    static const Vec2 ZERO;
    static const Vec2 ONE;
    // The anchors are fractions of a width and a height, measured from the lower left corner, not
    // positions in design units.
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
// Since y points up, the top edge has y = 1 and the bottom edge y = 0.
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

/// A width and a height.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size& o) const = default;
    // One side of zero or less is enough, so a negative size, as a subtraction can leave, counts
    // as empty too.
    constexpr bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }

    static const Size ZERO;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

/// An axis-aligned rectangle: origin (the corner of smallest x and y) and size.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    // The far edges are derived from origin and size, so changing the origin moves the whole
    // rectangle. With a negative width this value falls below getMinX, and the tests below assume
    // that it does not.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr bool operator==(const Rect& o) const = default;
    constexpr bool equals(const Rect& o) const { return *this == o; }

    /// Inside or on the border.
    constexpr bool containsPoint(const Vec2& p) const {
        // Both ends are included, so a point on the shared edge of two adjacent rectangles is
        // inside both.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    /// The rectangles overlap or touch.
    constexpr bool intersectsRect(const Rect& o) const {
        // Two rectangles are apart exactly when one ends before the other begins on some axis;
        // this negates those four cases. The comparisons are strict, so x ranges 0..10 and 10..20
        // still count as meeting.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    /// The overlap; an empty rectangle (size zero) when there is none.
    Rect intersection(const Rect& o) const {
        const float x0 = std::max(getMinX(), o.getMinX()), y0 = std::max(getMinY(), o.getMinY());
        const float x1 = std::min(getMaxX(), o.getMaxX()), y1 = std::min(getMaxY(), o.getMaxY());
        // Touching rectangles end up here as well, although intersectsRect accepts them: ranges
        // 0..10 and 10..20 give x0 = x1 = 10. Both sides are set to zero even if only one axis
        // fails, which keeps negative sizes out of the result.
        if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0.0f, 0.0f);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    /// The smallest rectangle holding both.
    Rect unionWithRect(const Rect& o) const {
        // An empty rectangle is not skipped; its origin still counts. Joining (10, 10, 5, 5) with
        // ZERO gives (0, 0, 15, 15), so a running union should start from the first real
        // rectangle.
        const float x0 = std::min(getMinX(), o.getMinX()), y0 = std::min(getMinY(), o.getMinY());
        const float x1 = std::max(getMaxX(), o.getMaxX()), y1 = std::max(getMaxY(), o.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    static const Rect ZERO;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace eng
