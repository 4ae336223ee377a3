// The scroll view: a clipping window onto an inner container, dragged, flung and bounced.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/layout.h"
#include "engine/ui/touch_interceptor.h"

namespace eng::ui {

class ScrollViewBar;

/// Shows a part of its inner container (a layout at least as large as the view) through the
/// view's rectangle, which clips. Nodes added to the scroll view go into the inner container,
/// and the child functions (getChildren, getChildByTag, removeChild, ...) work on it.
///
/// Positions: the inner container sits with its lower-left corner at the inner position. Along a
/// scrolling axis it ranges from (view - inner) (the top, or the right end, is shown) to 0 (the
/// bottom, or the left end). Setting the inner size (or the view size) shows the top-left corner.
/// Vertical percentages count from the top (0) to the bottom (100), horizontal ones from the left.
///
/// Touches: a touch on the view, or on a widget or menu inside it, becomes a drag once it moves
/// further than the drag threshold along a scrolling direction; from then on the content follows
/// the finger exactly and the widget or menu item under it does not fire. A shorter touch is a
/// tap: it reaches the button under it. Past an edge the content moves at half the finger's
/// speed when bounce is on (and stops at the edge when it is off); on release it springs back.
/// With inertia on, a release while moving goes on at the finger's speed (measured over the last
/// few frames) and decelerates evenly; it stops at an edge (overshooting a little and springing
/// back when bounce is on). A touch on moving content stops it.
class ScrollView : public Layout, public TouchInterceptor {
  public:
    enum class Direction { kNone, kVertical, kHorizontal, kBoth };
    enum class EventType {
        kScrollToTop,  ///< the top edge came into view
        kScrollToBottom,
        kScrollToLeft,
        kScrollToRight,
        kScrolling,  ///< the content moved
        kBounceTop,  ///< springing back from past the top edge
        kBounceBottom,
        kBounceLeft,
        kBounceRight,
        kAutoscrollEnded,  ///< an animated scroll, fling or spring-back came to rest
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    /// How far a touch moves before it is a drag (design units).
    static constexpr float kDragThreshold = 10.0f;
    /// Deceleration of a fling (design units per second squared).
    static constexpr float kDeceleration = 1500.0f;
    /// The longest a fling lasts (seconds).
    static constexpr float kMaxFlingTime = 2.5f;
    /// Releases slower than this (design units per second) do not fling.
    static constexpr float kMinFlingSpeed = 30.0f;
    /// Time to spring back to an edge (seconds).
    static constexpr float kBounceBackTime = 0.3f;
    /// Frames over which the release speed is measured.
    static constexpr size_t kVelocityFrames = 5;

    static ScrollView* create();
    bool init() override;
    ~ScrollView() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    /// The node that holds the content.
    Layout* getInnerContainer() const { return inner_; }
    /// At least the view's size along each axis; the top-left corner is shown afterwards.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    /// Places the inner container as given (not limited to the range: a later touch springs it back).
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    // --- Jumps (at once) and scrolls (animated; `attenuated` eases out, else linear) ------------
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated);
    /// Stops an animated scroll, fling or spring-back where it is.
    void stopAutoScroll();
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    /// A touch is dragging the content.
    bool isDragging() const { return dragging_; }
    /// An animated scroll, fling or spring-back runs.
    bool isAutoScrolling() const { return auto_.active; }

    // --- Scroll bars ----------------------------------------------------------------------------
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return barEnabled_; }
    void setScrollBarWidth(float width);
    float getScrollBarWidth() const { return barWidth_; }
    void setScrollBarColor(const Color3B& color);
    const Color3B& getScrollBarColor() const { return barColor_; }
    void setScrollBarOpacity(uint8_t opacity);
    uint8_t getScrollBarOpacity() const { return barOpacity_; }
    void setScrollBarPositionFromCorner(const Vec2& position);
    void setScrollBarPositionFromCornerForVertical(const Vec2& position);
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& position);
    const Vec2& getScrollBarPositionFromCornerForVertical() const { return barCornerV_; }
    const Vec2& getScrollBarPositionFromCornerForHorizontal() const { return barCornerH_; }
    void setScrollBarAutoHideEnabled(bool enabled);
    bool isScrollBarAutoHideEnabled() const { return barAutoHide_; }
    void setScrollBarAutoHideTime(float seconds);
    float getScrollBarAutoHideTime() const { return barAutoHideTime_; }
    /// The bars (none when disabled or not in the direction).
    ScrollViewBar* getVerticalScrollBar() const { return barV_; }
    ScrollViewBar* getHorizontalScrollBar() const { return barH_; }

    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    // --- The content's children -----------------------------------------------------------------
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, std::string_view name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <typename T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);

    // --- Touches and time -----------------------------------------------------------------------
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool interceptTouch(TouchPhase phase, Node* holder, Touch* touch) override;
    void update(float dt) override;
    void onExit() override;

  protected:
    void onSizeChanged() override;

  private:
    class InnerContainer;
    struct AutoScroll {
        bool active = false;
        bool easeOut = true;
        bool bounceBack = false;  // springing back to an edge
        Vec2 from, to;
        float duration = 0.0f;
        float elapsed = 0.0f;
    };
    struct Sample {
        float dt = 0.0f;
        Vec2 delta;
    };

    bool scrollsX() const { return direction_ == Direction::kHorizontal || direction_ == Direction::kBoth; }
    bool scrollsY() const { return direction_ == Direction::kVertical || direction_ == Direction::kBoth; }
    Vec2 minPosition() const;
    Vec2 clampToRange(const Vec2& position) const;
    bool isOutOfRange(const Vec2& position) const;
    /// Limits a dragged position: half speed past an edge with bounce, the edge without.
    Vec2 resist(const Vec2& wanted) const;
    /// Places the inner container; `scrolled` (a jump, drag or animated scroll) shows the bars.
    void moveInnerTo(const Vec2& position, bool scrolled = true);
    void showBars();
    void startAutoScroll(const Vec2& target, float seconds, bool easeOut, bool bounceBack);
    void startBounceBackIfNeeded();
    void startFling(const Vec2& velocity);
    void notify(EventType type);
    void updateBars();
    void rebuildBars();
    void alignTopLeft();

    void handlePress(Touch* touch);
    void handleDrag(Touch* touch);
    void handleRelease(Touch* touch);

    Layout* inner_ = nullptr;  // a child
    Direction direction_ = Direction::kVertical;
    bool bounce_ = false;
    bool inertia_ = true;
    EventCallback eventCallback_;

    // The touch being followed (compared only), where it went down and the content then.
    Touch* touch_ = nullptr;
    Vec2 touchStart_;
    Vec2 touchNow_;
    Vec2 pressPosition_;
    bool dragging_ = false;
    std::vector<Sample> samples_;
    Vec2 sampledTouch_;
    AutoScroll auto_;
    // Edge flags, so each "reached an edge" event fires once per arrival.
    bool atTop_ = false, atBottom_ = false, atLeft_ = false, atRight_ = false;

    bool barEnabled_ = true;
    float barWidth_ = 4.0f;
    Color3B barColor_ = Color3B(128, 128, 128);
    uint8_t barOpacity_ = 100;
    Vec2 barCornerV_{10.0f, 10.0f};
    Vec2 barCornerH_{10.0f, 10.0f};
    bool barAutoHide_ = true;
    float barAutoHideTime_ = 0.2f;
    ScrollViewBar* barV_ = nullptr;  // children
    ScrollViewBar* barH_ = nullptr;
};

}  // namespace eng::ui
