// Rectangular clipping of a subtree: the region interface, the visit helper and the hit-test rule.
#pragma once

#include "engine/base/affine_transform.h"
#include "engine/base/geometry.h"
#include "engine/base/render_queue.h"

namespace eng {

class Node;

/// A node that may clip what it holds to a rectangle of its own space. Clipping nodes and
/// layouts (and so scroll views) implement it, so touch handling can tell whether a point is
/// visible through every clipping ancestor.
class ClippingRegion {
  public:
    virtual ~ClippingRegion() = default;
    /// Whether the node clips now.
    virtual bool isClippingActive() const = 0;
    /// The clipped rectangle in the node's own space.
    virtual Rect getClippingRect() const = 0;
};

/// Restricts the quads appended while it lives to a rectangle of node space (mapped to target
/// pixels by `transform`; a rotated node clips to the bounding box of its turned rectangle).
/// Nested clips intersect. The queue's target bounds shrink to the clip as well, so sprites
/// wholly outside it are not even appended.
class ScopedClip {
  public:
    ScopedClip(RenderQueue& queue, const AffineTransform& transform, const Rect& nodeRect,
               bool active = true);
    ~ScopedClip();
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

  private:
    RenderQueue& queue_;
    Rect savedBounds_;
    bool active_;
};

/// True unless some ancestor of `node` (the node itself excluded) clips and the world point
/// lies outside its clipped rectangle: a touch there falls on something that is not shown.
bool isPointVisibleThroughClipping(const Node* node, const Vec2& worldPoint);

}  // namespace eng
