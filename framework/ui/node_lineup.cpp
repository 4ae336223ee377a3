// The row layout.
#include "framework/ui/node_lineup.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace ccx {
namespace {

// Lays out a row in two passes: the first adds up the widths and takes the greatest height, and
// the second places the nodes from a running left edge. Both passes use scaled sizes and skip
// entries without a node, so the totals match what is placed. Nodes are held by raw pointer and
// must still be alive when `arrange` runs.
eng::Size scaledSize(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return eng::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

}  // namespace

void CCxNodeLineup::add(eng::Node* node, const CCxMargin& margin, float vAlign) {
    sources_.push_back(Source{node, margin, vAlign});
}

void CCxNodeLineup::add(eng::Node* node, float leftGap, float vAlign) {
    add(node, CCxMargin(0, 0, leftGap, 0), vAlign);
}

eng::Rect CCxNodeLineup::arrange(const eng::Vec2& position, const eng::Vec2& anchor) {
    float width = 0;
    float height = 0;
    for (const Source& s : sources_) {
        if (!s.node) continue;
        const eng::Size size = scaledSize(s.node);
        width += s.margin.left + size.width + s.margin.right;
        height = std::max(height, s.margin.top + size.height + s.margin.bottom);
    }
    // Position 300, anchor 0.5 and a row 200 wide give a left edge of 200. Both start values are
    // computed before any node moves.
    float x = position.x - anchor.x * width;
    const float baseY = position.y - anchor.y * height;
    eng::Rect result;
    bool empty = true;
    for (const Source& s : sources_) {
        if (!s.node) continue;
        const eng::Size size = scaledSize(s.node);
        // The free height left for this entry: in a row 100 high, an entry of 60 leaves 40, and a
        // vAlign of 0.5 raises it by 20.
        const float room = height - (s.margin.top + size.height + s.margin.bottom);
        s.node->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
        s.node->setPosition(x + s.margin.left, baseY + s.margin.bottom + s.vAlign * room);
        x += s.margin.left + size.width + s.margin.right;
        const eng::Rect box = s.node->getBoundingBox();
        result = empty ? box : result.unionWithRect(box);
        empty = false;
    }
    return result;
}

eng::Rect CCxNodeLineup::arrange(const eng::Vec2& anchor) {
    for (const Source& s : sources_) {
        if (s.node) return arrange(s.node->getPosition(), anchor);
    }
    return eng::Rect();
}

}  // namespace ccx
