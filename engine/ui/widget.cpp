// The base of the UI widgets.
#include "engine/ui/widget.h"

#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/ui/clipping.h"
#include "engine/ui/touch_interceptor.h"

namespace eng::ui {

// Turns touches into highlights, touch events and clicks, and keeps the enabled, size and listener
// state that this needs. A touch is claimed in onTouchBegan and remembered in heldTouch_; the
// later handlers ignore other touches. Each handled phase is also forwarded to an enclosing
// interceptor, and once that takes the touch over, takenOver_ rules out a click. The listener
// exists only while touch is enabled, and is registered when the widget is running or enters the
// scene.
Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

bool Widget::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

Widget::~Widget() {
    // The listener's lambdas capture this, so it must leave the dispatcher before the widget is
    // gone. The release pairs with the retain in setTouchEnabled.
    if (listener_) {
        getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
    }
}

// --- States --------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // A press in progress is dropped: it cannot click any more.
    if (!enabled) highlighted_ = false;
    updatePressState();
}

bool Widget::isAncestorsEnabled() const {
    for (const Node* n = this; n; n = n->getParent()) {
        // Ancestors that are not widgets are skipped; one disabled widget anywhere up the chain is
        // enough to block touches.
        if (auto* w = dynamic_cast<const Widget*>(n); w && !w->enabled_) return false;
    }
    return true;
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updatePressState();
}

void Widget::updatePressState() {
    // Disabled wins over highlighted, so a disabled widget keeps its disabled look whatever
    // highlighted_ says.
    if (!enabled_) {
        onPressStateChangedToDisabled();
    } else if (highlighted_) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
}

void Widget::setContentSize(const Size& size) {
    // A size set explicitly ends the adapting to content; setContentSizeFromPicture leaves that
    // flag alone.
    ignoreSize_ = false;
    setContentSizeFromPicture(size);
}

void Widget::setContentSizeFromPicture(const Size& size) {
    // The qualified call is needed: the widget's own setContentSize would clear ignoreSize_ and
    // call back here without end.
    Node::setContentSize(size);
    onSizeChanged();
}

Widget* Widget::getWidgetParent() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    }
    return nullptr;
}

// --- Touches -------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        if (!listener_) {
            listener_ = EventListenerTouchOneByOne::create();
            listener_->retain();
            listener_->setSwallowTouches(swallow_);
            listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
            listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
            listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
            listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        }
        // A widget that is not running yet is registered later, by onEnter.
        if (isRunning()) registerListener();
    } else if (listener_) {
        getEventDispatcher()->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
        heldTouch_ = nullptr;
        setHighlighted(false);
    }
}

void Widget::registerListener() {
    if (listener_ && !listener_->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    return Rect(Vec2::ZERO, getContentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::isShownWithAncestors() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (touchCallback_) {
        TouchEventCallback callback = touchCallback_;  // the callback may replace itself
        callback(this, type);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // A widget follows one touch at a time: a second finger is refused while heldTouch_ is set.
    if (!touchEnabled_ || heldTouch_ || !isAncestorsEnabled() || !isShownWithAncestors()) return false;
    const Vec2 location = touch->getLocation();
    if (!hitTest(location) || !isPointVisibleThroughClipping(this, location)) return false;
    // Keeps the widget alive to the end of the handler, even if a callback drops the last other
    // reference to it.
    RefPtr<Widget> keep(this);
    heldTouch_ = touch;
    takenOver_ = false;
    touchBegan_ = touchMoved_ = location;
    setHighlighted(true);
    // The result is ignored here, so a takeover can begin only with a move.
    forwardTouchToInterceptor(this, TouchPhase::kBegan, touch);
    fireTouchEvent(TouchEventType::kBegan);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touch != heldTouch_) return;
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    // Once taken over, the touch stays so until it ends: moves are still reported, but a later
    // false from the interceptor does not give the press back.
    if (takenOver_) {
        forwardTouchToInterceptor(this, TouchPhase::kMoved, touch);
    } else if (forwardTouchToInterceptor(this, TouchPhase::kMoved, touch)) {
        takenOver_ = true;
    }
    // Sliding off the widget removes the highlight and sliding back restores it, unless the touch
    // was taken over.
    setHighlighted(!takenOver_ && enabled_ && hitTest(touchMoved_));
    fireTouchEvent(TouchEventType::kMoved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch != heldTouch_) return;
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    forwardTouchToInterceptor(this, TouchPhase::kEnded, touch);
    // Worked out after the interceptor has heard the end, so changes made by its callbacks count,
    // and before setHighlighted(false) below wipes the flag it reads.
    const bool click = highlighted_ && !takenOver_ && enabled_ && hitTest(touchEnded_);
    // The press is cleared before any callback fires, so a handler sees a widget that holds no
    // touch.
    heldTouch_ = nullptr;
    takenOver_ = false;
    setHighlighted(false);
    if (click) {
        fireTouchEvent(TouchEventType::kEnded);
        if (clickCallback_) {
            ClickCallback callback = clickCallback_;
            callback(this);
        }
    } else {
        // Also reached when the finger lifts outside the widget or after a takeover, so a press
        // ends in either kEnded or kCancelled here.
        fireTouchEvent(TouchEventType::kCancelled);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch != heldTouch_) return;
    RefPtr<Widget> keep(this);
    forwardTouchToInterceptor(this, TouchPhase::kCancelled, touch);
    heldTouch_ = nullptr;
    takenOver_ = false;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::kCancelled);
}

void Widget::onEnter() {
    // Registered on every entry: a removal with cleanup drops the node's listeners.
    if (touchEnabled_) registerListener();
    Node::onEnter();
}

void Widget::onExit() {
    // Forgetting the touch makes later phases of it fall through the heldTouch_ checks, so a
    // widget removed in mid-press does not click.
    heldTouch_ = nullptr;
    takenOver_ = false;
    setHighlighted(false);
    Node::onExit();
}

}  // namespace eng::ui
