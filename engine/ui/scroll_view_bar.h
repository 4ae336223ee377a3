// The scroll bar of a scroll view: a thin bar whose length and place show the visible part.
#pragma once

#include "engine/scene/node.h"

namespace eng::ui {

/// One bar (vertical or horizontal) drawn in its scroll view's space. Its length is the visible
/// fraction of the track (shortened while the content is pulled past an edge, never below twice
/// its width) and its place follows the scroll position. The position from the corner is the
/// distance of the bar's centre line from the right edge (from the bottom edge for a horizontal
/// bar) and of the track's ends from the other two edges.
///
/// With auto-hide on, the bar appears when the content moves and fades out over the auto-hide
/// time once it stands still and no touch holds it; with auto-hide off it stays as it is (a bar
/// switched to "no auto-hide" is shown).
class ScrollViewBar : public Node {
  public:
    static ScrollViewBar* create(bool vertical);
    bool init() override { return init(true); }
    bool init(bool vertical);

    bool isVertical() const { return vertical_; }
    void setPositionFromCorner(const Vec2& position) { corner_ = position; }
    const Vec2& getPositionFromCorner() const { return corner_; }
    void setWidth(float width) { width_ = width; }
    float getWidth() const { return width_; }
    /// The opacity of the bar when fully shown.
    void setBarOpacity(uint8_t opacity) { barOpacity_ = opacity; }
    uint8_t getBarOpacity() const { return barOpacity_; }
    void setAutoHideEnabled(bool enabled);
    bool isAutoHideEnabled() const { return autoHide_; }
    void setAutoHideTime(float seconds) { autoHideTime_ = seconds; }
    float getAutoHideTime() const { return autoHideTime_; }
    /// How much of the bar shows now: 0 hidden .. 1 fully shown.
    float getShownFraction() const { return shown_; }

    /// The scroll view's state: its size, the content size, the scrolled fraction along the bar
    /// (0 at the top or left) and how far the content is pulled past an edge.
    void layout(const Size& viewSize, const Size& innerSize, float fraction, float overscroll);
    /// The content moved: the bar shows in full and its hiding starts over.
    void onScrolled();
    /// Advances the fading; `held` keeps the bar up (a touch is down or the content moves).
    void step(float dt, bool held);

    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  private:
    bool vertical_ = true;
    Vec2 corner_{10.0f, 10.0f};
    float width_ = 4.0f;
    uint8_t barOpacity_ = 100;
    bool autoHide_ = true;
    float autoHideTime_ = 0.2f;
    float remaining_ = 0.0f;
    float shown_ = 0.0f;
    Rect bar_;  // in the scroll view's space
};

}  // namespace eng::ui
