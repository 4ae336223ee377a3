// The touch-taking layer and its key hearing.
#include "framework/ui/touchable_view.h"

#include "engine/core/ref.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "framework/ui/node_helpers.h"

namespace ccx {

// Registers a touch listener and a key listener for one view as a pair, and gates both on the same
// test: enabled and actually visible. Switching the pair on installs lambdas that forward into the
// virtual handlers, so a subclass changes the behaviour by overriding those. A touch is then
// judged by takesTouchAt, a key by blockKeys_ together with takesInput. Leaving the scene and
// destruction both switch the pair off, so a view that enters a scene again needs another
// setTouchListener(true).
CCxTouchableView* CCxTouchableView::create() {
    return eng::createAutoreleased<CCxTouchableView>();
}

bool CCxTouchableView::init() {
    return eng::Layer::init();
}

CCxTouchableView::~CCxTouchableView() {
    setTouchListener(false);
}

void CCxTouchableView::setTouchListener(bool on) {
    eng::EventDispatcher* dispatcher = getEventDispatcher();
    if (on) {
        // The touch pointer stands for the whole pair: a second call with `on` true changes
        // nothing, so neither listener is registered twice.
        if (touchListener_) return;
        touchListener_ = eng::EventListenerTouchOneByOne::create();
        touchListener_->retain();
        touchListener_->setSwallowTouches(swallowTouches_);
        // The lambdas hold a bare `this`, so the listeners must be unregistered before the view is
        // gone; the destructor does that even if onExit did not run.
        touchListener_->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        touchListener_->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
        touchListener_->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);

        keyListener_ = eng::EventListenerKeyboard::create();
        keyListener_->retain();
        keyListener_->onKeyPressed = [this](eng::KeyCode key, eng::Event* e) {
            if (onKeyPressed(key)) e->stopPropagation();
        };
        keyListener_->onKeyReleased = [this](eng::KeyCode key, eng::Event* e) {
            if (onKeyReleased(key)) e->stopPropagation();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(keyListener_, this);
        return;
    }
    if (touchListener_) {
        dispatcher->removeEventListener(touchListener_);
        touchListener_->release();
        touchListener_ = nullptr;
    }
    if (keyListener_) {
        dispatcher->removeEventListener(keyListener_);
        keyListener_->release();
        keyListener_ = nullptr;
    }
}

void CCxTouchableView::setSwallowTouches(bool swallow) {
    // The flag is kept even without a listener, and the next setTouchListener(true) reads it; a
    // live listener is changed at once.
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

bool CCxTouchableView::isActualVisible() const {
    return Node_isActualVisible(this);
}

bool CCxTouchableView::takesInput() const {
    return touchEnabled && isActualVisible();
}

bool CCxTouchableView::takesTouchAt(const eng::Vec2& worldPoint) const {
    if (!takesInput()) return false;
    if (wholeScreen) return true;
    // The rectangle is the content size around the anchor, in node space relative to the anchor.
    const eng::Vec2 p = convertToNodeSpaceAR(worldPoint);
    const eng::Size& size = getContentSize();
    const eng::Vec2& anchor = getAnchorPoint();
    // With size 200 x 100 and anchor (0.5, 0.5) the rectangle starts at (-100, -50), so the point
    // (90, -40) is inside and (110, 0) is not.
    const eng::Rect rect(-anchor.x * size.width, -anchor.y * size.height, size.width, size.height);
    return rect.containsPoint(p);
}

bool CCxTouchableView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    return takesTouchAt(touch->getLocation());
}

void CCxTouchableView::onTouchMoved(eng::Touch*, eng::Event*) {}
void CCxTouchableView::onTouchEnded(eng::Touch*, eng::Event*) {}
void CCxTouchableView::onTouchCancelled(eng::Touch*, eng::Event*) {}

bool CCxTouchableView::onKeyPressed(eng::KeyCode) {
    return blockKeys_ && takesInput();
}

bool CCxTouchableView::onKeyReleased(eng::KeyCode) {
    return blockKeys_ && takesInput();
}

void CCxTouchableView::onExit() {
    setTouchListener(false);
    eng::Layer::onExit();
}

}  // namespace ccx
