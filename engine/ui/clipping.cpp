// Rectangular clipping of a subtree.
#include "engine/ui/clipping.h"

#include "engine/scene/node.h"

namespace eng {

ScopedClip::ScopedClip(RenderQueue& queue, const AffineTransform& transform, const Rect& nodeRect,
                       bool active)
    : queue_(queue), savedBounds_(queue.getTargetBounds()), active_(active) {
    if (!active_) return;
    const Rect pixels = transform.applyToRect(nodeRect);
    queue_.pushClip(pixels);
    // Culling follows the clip. An empty clip keeps the old bounds: an empty bounds rectangle
    // would mean "no culling", and the device draws nothing under an empty clip anyway.
    const Rect* clip = queue_.currentClip();
    if (clip && !clip->size.isEmpty()) {
        queue_.setTargetBounds(savedBounds_.size.isEmpty() ? *clip : savedBounds_.intersection(*clip));
    }
}

ScopedClip::~ScopedClip() {
    if (!active_) return;
    queue_.popClip();
    queue_.setTargetBounds(savedBounds_);
}

bool isPointVisibleThroughClipping(const Node* node, const Vec2& worldPoint) {
    for (const Node* p = node ? node->getParent() : nullptr; p; p = p->getParent()) {
        const auto* region = dynamic_cast<const ClippingRegion*>(p);
        if (!region || !region->isClippingActive()) continue;
        if (!region->getClippingRect().containsPoint(p->convertToNodeSpace(worldPoint))) return false;
    }
    return true;
}

}  // namespace eng
