// The keyboard highlight of the area map: which button the arrows and Tab have reached.
#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/node.h"

namespace eng {
class Menu;
class MenuItem;
class Sprite;
}  // namespace eng

/// A pulsing ring over one button of a menu, moved by direction (the nearest button that way) or
/// in the menu's order. It holds no button: it finds its target by tag each time, so a button
/// that goes away simply loses the highlight.
class CxUiTitleKeyFocus : public eng::Node {
  public:
    static constexpr const char* kRing = "gu_icon_ring_120.png";
    static constexpr const char* kName = "key_focus";
    /// The ring's colour and how far past the button it reaches.
    static constexpr eng::Color3B kColor{255, 214, 64};
    static constexpr float kMargin = 1.3f;
    static constexpr float kPulseTime = 0.45f;

    static CxUiTitleKeyFocus* create(eng::Menu* menu);
    using eng::Node::init;
    bool init(eng::Menu* menu);

    /// Highlights the menu's visible button with that tag (false when there is none).
    bool focusTag(int tag);
    /// Highlights the first visible button of the menu.
    bool focusFirst();
    /// Moves to the nearest visible button in the direction (dx, dy) (one of the four arrows),
    /// preferring buttons in line; stays when there is none that way. True when it moved.
    bool moveBy(int dx, int dy);
    /// Moves to the next visible button in the menu's order, wrapping.
    bool moveNext();
    /// The highlighted button, or none.
    eng::MenuItem* getTarget() const;
    int getTargetTag() const { return targetTag_; }

  private:
    void placeOn(eng::MenuItem* item);
    static eng::Vec2 centreOf(const eng::MenuItem* item);

    eng::Menu* menu_ = nullptr;    // not owned: a sibling in the map's content
    eng::Sprite* ring_ = nullptr;  // a child
    int targetTag_ = -1;
};
