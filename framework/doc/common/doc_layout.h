// The flow layout of a document: cursors, block boxes, floats, alignment and z order, as numbers.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/core/ref.h"
#include "framework/doc/common/style.h"

namespace ccx::DocCommon {

/// The layout state of one document. y points up, so content is laid out at negative y below
/// the top (0). Blocks ("h1", "div") stack in the flow; left floats sit side by side at the same
/// top; absolute and fixed blocks leave the cursors alone. Within a block every node sits below
/// the previous one, starting at the block position.
struct DocLayout {
    /// The first local z of a document's nodes (backgrounds take one below their block's content).
    static constexpr int kFirstZ = 0x10000000;

    /// The node that receives new nodes (not owned).
    eng::Ref* container = nullptr;
    float availableWidth = 0.0f;
    eng::Vec2 flow;
    eng::Vec2 floatCursor;
    /// Where the next node of the block goes.
    eng::Vec2 blockPos;
    /// The block position at the block's head, in the container that holds the block.
    eng::Vec2 blockOrigin;
    /// The union of the block's node boxes.
    eng::Rect blockRect;
    float blockWidth = 0.0f;
    int32_t blockWidthType = Length::kAuto;
    int bgZ = kFirstZ;
    int nextZ = kFirstZ;
    PositionType positionType = PositionType::kStatic;

    /// Back to the state before a document.
    void clear() { *this = DocLayout(); }

    /// The body's margin and padding take their space: the available width is the view's less
    /// both on the left and right, and both cursors start inside them at the top.
    void beginBody(const Style::Block& body, float viewWidth);
    /// The body's bottom margin and padding end the flow.
    void endBody(const Style::Block& body);
    /// The height of the scrolling content: the view's, or the flow's extent when taller.
    float getContentHeight(float viewHeight) const;

    /// Starts a block: its position from the flow or float cursor (or the view's top for fixed
    /// blocks), its width and alignment; reserves the z of its background.
    void blockHead(const Style::Block& style, float viewHeight);
    /// The block's content goes into a container of its own placed at the block position, so
    /// positions inside restart at (0, 0).
    void enterBlockContainer();
    /// Ends a block: moves the cursors past it (unless it is absolute or fixed) and gives its
    /// background rectangle, grown by the padding, in the block's container.
    eng::Rect blockTail(const Style::Block& style);

    /// Where a node of the given bounding-box size goes, for a node whose anchor, scale and
    /// rotation are already those of the style: the block position, the style's offsets, then
    /// the alignment (unless the style gives the anchor's x).
    eng::Vec2 getNodePosition(const Style::Block& style, const eng::Size& box) const;
    /// The local z of the next node added.
    int takeZ() { return nextZ++; }
    /// A node was added: its bounding box joins the block rectangle and the block position moves
    /// below it.
    void addNodeBox(const eng::Rect& box);
};

}  // namespace ccx::DocCommon
