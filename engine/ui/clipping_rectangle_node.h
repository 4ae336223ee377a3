// A node that shows its children only inside a rectangle of its own space.
#pragma once

#include "engine/scene/node.h"
#include "engine/ui/clipping.h"

namespace eng {

/// Clips its whole subtree to the clipping region (node space; the content rectangle when none
/// was set). Clipping nodes nest: an inner one shows only what lies inside every outer one. The
/// renderer clips to axis-aligned pixel rectangles, so a rotated node clips to the bounding box
/// of its turned region. Touches outside the region do not reach widgets and menu items inside.
class ClippingRectangleNode : public Node, public ClippingRegion {
  public:
    /// Clips to the content rectangle.
    static ClippingRectangleNode* create();
    /// Clips to a rectangle of node space.
    static ClippingRectangleNode* create(const Rect& clippingRegion);
    bool init() override;
    bool init(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region);
    /// The region set, or the content rectangle when none was.
    Rect getClippingRegion() const;
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }

    bool isClippingActive() const override { return enabled_; }
    Rect getClippingRect() const override { return getClippingRegion(); }

    void visit(RenderQueue& queue, const AffineTransform& parentTransform, const Color3B& parentColor,
               uint8_t parentOpacity) override;

  private:
    Rect region_;
    bool hasRegion_ = false;
    bool enabled_ = true;
};

}  // namespace eng
