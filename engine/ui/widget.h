// The base of the UI widgets: enabled and highlighted states, touch handling and touch events.
#pragma once

#include <functional>

#include "engine/scene/node.h"
#include "engine/scene/touch.h"

namespace eng {

class EventListenerTouchOneByOne;

namespace ui {

/// Where a widget's picture comes from: an image file, or a frame of the sprite-frame cache.
enum class TextureResType { kLocal, kPlist };

/// A node that can take touches. With touch enabled, a touch that goes down inside the widget's
/// content rectangle (in its own space) is claimed and swallowed, provided the widget and every
/// ancestor are visible, every widget ancestor is enabled and no clipping ancestor hides the
/// point. The widget is highlighted while the touch stays inside; lifting it inside fires the
/// "ended" event and the click; lifting it outside, or losing it, fires "cancelled".
///
/// Every phase is also reported to the nearest enclosing scroll view, which may take a drag
/// over: the widget then stops being highlighted for that touch and ends it with "cancelled"
/// (no click). Widgets are anchored at their centre.
class Widget : public Node {
  public:
    enum class TouchEventType { kBegan, kMoved, kEnded, kCancelled };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    /// An empty widget (touch off): a container for other nodes.
    static Widget* create();
    bool init() override;
    ~Widget() override;

    /// A disabled widget takes no touches (nor do the widgets inside it) and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Whether the widget and every widget ancestor are enabled.
    bool isAncestorsEnabled() const;
    /// The pressed look, shown while a touch is down inside.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    /// Takes touches (registers a touch listener) or stops taking them.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }

    void addTouchEventListener(TouchEventCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    /// Whether a world point (design units) lies on the widget's content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// Where the current touch went down, is, and was lifted (world design units).
    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }

    /// Whether the size follows the widget's own picture (true) or was set (false). Setting a
    /// content size makes it a set size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;

    /// The nearest ancestor that is a widget, or none.
    Widget* getWidgetParent() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;

  protected:
    /// The look of the current state changed (pressed, normal, disabled).
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    /// The content size changed.
    virtual void onSizeChanged() {}
    /// Sets the size without marking it as a set size (pictures adapting the widget to themselves).
    void setContentSizeFromPicture(const Size& size);
    /// Shows the look of the current state (calls one of the three hooks above).
    void updatePressState();
    /// Calls the touch-event listener, if any.
    void fireTouchEvent(TouchEventType type);

  private:
    void registerListener();
    bool isShownWithAncestors() const;

    EventListenerTouchOneByOne* listener_ = nullptr;  // retained while touch is enabled
    TouchEventCallback touchCallback_;
    ClickCallback clickCallback_;
    Touch* heldTouch_ = nullptr;  // compared only
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool takenOver_ = false;  // the current touch went to a scroll view
    bool ignoreSize_ = false;
};

}  // namespace ui
}  // namespace eng
