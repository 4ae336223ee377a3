// A node that shows its children only inside a rectangle.
#include "engine/ui/clipping_rectangle_node.h"

namespace eng {

ClippingRectangleNode* ClippingRectangleNode::create() {
    return createAutoreleased<ClippingRectangleNode>();
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    return createAutoreleased<ClippingRectangleNode>(clippingRegion);
}

bool ClippingRectangleNode::init() {
    return Node::init();
}

// The region is stored before Node::init() runs and counts as set from then on, even when the
// rectangle is empty, so the content size no longer decides the clip.
bool ClippingRectangleNode::init(const Rect& clippingRegion) {
    setClippingRegion(clippingRegion);
    return Node::init();
}

void ClippingRectangleNode::setClippingRegion(const Rect& region) {
    region_ = region;
    hasRegion_ = true;
}

// With no region set the rectangle is built anew from the content size, so the clip follows a
// later resize.
Rect ClippingRectangleNode::getClippingRegion() const {
    return hasRegion_ ? region_ : Rect(Vec2::ZERO, getContentSize());
}

void ClippingRectangleNode::visit(RenderQueue& queue, const AffineTransform& parentTransform,
                                  const Color3B& parentColor, uint8_t parentOpacity) {
    if (!isVisible()) return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    // The clip has to live until the subtree has been visited: its destructor pops the clip and
    // restores the queue's bounds.
    ScopedClip clip(queue, transform, getClippingRegion(), enabled_);
    visitWithTransform(queue, transform, parentColor, parentOpacity);
}

}  // namespace eng
