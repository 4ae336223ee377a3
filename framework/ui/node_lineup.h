// Lays nodes out in one row, each with its margin and vertical alignment.
#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "framework/ui/margin.h"

namespace eng {
class Node;
}  // namespace eng

namespace ccx {

/// An ordered row of nodes (not owned). `arrange` places them left to right, each node's margin
/// around it, the row as tall as its tallest entry, each node placed within that height by its
/// vertical alignment (0 bottom, 1 top).
class CCxNodeLineup {
  public:
    struct Source {
        eng::Node* node = nullptr;
        CCxMargin margin;
        float vAlign = 0;
    };

    void add(eng::Node* node, const CCxMargin& margin, float vAlign);
    /// A margin with only its left side (the gap before the node).
    void add(eng::Node* node, float leftGap, float vAlign);
    void clear() { sources_.clear(); }
    const std::vector<Source>& getSources() const { return sources_; }

    /// Places the row so that `anchor` (a fraction of its width and height) falls on `position`;
    /// every node gets anchor (0, 0). Returns the union of the nodes' bounding boxes (empty for
    /// an empty row). Entries without a node are skipped.
    eng::Rect arrange(const eng::Vec2& position, const eng::Vec2& anchor);
    /// The same from the first node's current position.
    eng::Rect arrange(const eng::Vec2& anchor);

  private:
    std::vector<Source> sources_;
};

}  // namespace ccx
