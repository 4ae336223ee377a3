// The view: design resolution, conversions and touch bookkeeping.
#include "engine/scene/gl_view.h"

#include <algorithm>
#include <thread>

#include "engine/scene/application.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"

namespace eng {
namespace {

// Converts between frame pixels, with y pointing down, and design coordinates, with y pointing up,
// and passes input on to the dispatcher and the application. A change of frame or design size goes
// through updateScale, and the viewport, visible area and conversions are all computed from the
// scales and design size it leaves. A touch object stays in touches_ from its begin until its end
// or cancel, and is released after that last phase has been delivered.
struct ContextAttrsSetting {
    GLContextAttrs attrs;
    bool set = false;
};

// The static is created on first use and shared by all views, so attributes can be stored before a
// view exists.
ContextAttrsSetting& contextAttrs() {
    static ContextAttrsSetting setting;
    return setting;
}

}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs().attrs = attrs;
    // Kept apart from the values, so that attributes equal to the defaults still count as set.
    contextAttrs().set = true;
}

const GLContextAttrs& GLView::getGLContextAttrs() {
    return contextAttrs().attrs;
}

bool GLView::hasGLContextAttrs() {
    return contextAttrs().set;
}

GLView* GLView::create(const Size& frameSize) {
    return createAutoreleased<GLView>(frameSize);
}

GLView::~GLView() {
    for (auto& [id, touch] : touches_) touch->release();
}

bool GLView::init(const Size& frameSize) {
    setFrameSize(frameSize.width, frameSize.height);
    return true;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    // Without a requested design the design size follows the frame, which fits the scale of 1 set
    // by updateScale.
    if (!hasDesign_) designSize_ = frameSize_;
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A zero side would be a divisor in updateScale; the earlier design stays in force.
    if (width <= 0.0f || height <= 0.0f) return;
    requestedDesign_ = Size(width, height);
    policy_ = policy;
    hasDesign_ = true;
    updateScale();
}

void GLView::updateScale() {
    if (!hasDesign_) {
        scaleX_ = scaleY_ = 1.0f;
        return;
    }
    // Starts again from the request each time, because the fixed-height and fixed-width policies
    // overwrite one side and the next resize must not build on that result.
    designSize_ = requestedDesign_;
    // An empty frame would give a scale of 0, and the conversions divide by the scale.
    if (frameSize_.isEmpty()) {
        scaleX_ = scaleY_ = 1.0f;
        return;
    }
    const float sx = frameSize_.width / designSize_.width;
    const float sy = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::kExactFit:
            scaleX_ = sx;
            scaleY_ = sy;
            break;
        case ResolutionPolicy::kNoBorder:
            // The larger scale covers the frame and crops the rest. A 960x640 design in a
            // 1920x1080 frame has scales 2 and 1.6875; using 2 makes it 1280 pixels high, with 100
            // cut off at the top and at the bottom.
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::kShowAll:
            // The smaller scale shows the whole design: in the same frame 1.6875 gives a width of
            // 1620, leaving bars of 150 pixels on both sides.
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        case ResolutionPolicy::kFixedHeight:
            scaleX_ = scaleY_ = sy;
            // The width is stretched to fill the frame, here from 960 to about 1138, so there are
            // neither bars nor cropping.
            designSize_.width = frameSize_.width / sy;
            break;
        case ResolutionPolicy::kFixedWidth:
            scaleX_ = scaleY_ = sx;
            designSize_.height = frameSize_.height / sx;
            break;
    }
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::kNoBorder && hasDesign_) {
        // In the cropped example this is 960x540, and getVisibleOrigin then gives (0, 50).
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    }
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((designSize_.width - visible.width) / 2.0f, (designSize_.height - visible.height) / 2.0f);
}

Rect GLView::getViewportRect() const {
    const float w = designSize_.width * scaleX_, h = designSize_.height * scaleY_;
    // The viewport is centred, so its origin is negative when the design is cropped: (0, -100) in
    // that example.
    return Rect((frameSize_.width - w) / 2.0f, (frameSize_.height - h) / 2.0f, w, h);
}

Vec2 GLView::convertToDesign(const Vec2& framePixel) const {
    const Rect vp = getViewportRect();
    // Undoes getDesignToFrameTransform. In the cropped example frame y 0 becomes 640 - 100 / 2 =
    // 590, the top of the visible area.
    return Vec2((framePixel.x - vp.origin.x) / scaleX_,
                designSize_.height - (framePixel.y - vp.origin.y) / scaleY_);
}

Vec2 GLView::convertToFrame(const Vec2& designPoint) const {
    return getDesignToFrameTransform().apply(designPoint);
}

AffineTransform GLView::getDesignToFrameTransform() const {
    const Rect vp = getViewportRect();
    // x' = vp.x + x sx; y' = vp.y + (designHeight - y) sy
    return {scaleX_, 0.0f, 0.0f, -scaleY_, vp.origin.x, vp.origin.y + designSize_.height * scaleY_};
}

Touch* GLView::touchFor(int id) const {
    auto it = touches_.find(id);
    return it == touches_.end() ? nullptr : it->second;
}

void GLView::handleTouchBegin(int id, const Vec2& framePixel) {
    if (touchFor(id)) handleTouchCancel(id, framePixel);  // a lost end: close the old one first
    auto* touch = new Touch();
    touch->setTouchInfo(id, convertToDesign(framePixel), true);
    touches_[id] = touch;
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(TouchPhase::kBegan, touch);
}

void GLView::handleTouchMove(int id, const Vec2& framePixel) {
    Touch* touch = touchFor(id);
    if (!touch) return;
    const Vec2 location = convertToDesign(framePixel);
    // A report without a change of position is dropped, so listeners get no empty moves.
    if (location == touch->getLocation()) return;
    touch->setTouchInfo(id, location, false);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(TouchPhase::kMoved, touch);
}

void GLView::handleTouchEnd(int id, const Vec2& framePixel) {
    Touch* touch = touchFor(id);
    if (!touch) return;
    // Taken out of the map before delivery, so a handler that cancels all touches does not end
    // this one twice. The release waits until after delivery because listeners are handed the
    // plain pointer.
    touches_.erase(id);
    touch->setTouchInfo(id, convertToDesign(framePixel), false);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(TouchPhase::kEnded, touch);
    touch->release();
}

void GLView::handleTouchCancel(int id, const Vec2& framePixel) {
    Touch* touch = touchFor(id);
    if (!touch) return;
    touches_.erase(id);
    touch->setTouchInfo(id, convertToDesign(framePixel), false);
    Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(TouchPhase::kCancelled, touch);
    touch->release();
}

void GLView::cancelAllTouches() {
    // Takes the first entry afresh each round, since handleTouchCancel erases it and handlers may
    // change the map as well.
    while (!touches_.empty()) {
        auto it = touches_.begin();
        // The stored location is in design coordinates, while handleTouchCancel expects frame
        // pixels.
        handleTouchCancel(it->first, convertToFrame(it->second->getLocation()));
    }
}

void GLView::handleKey(KeyCode key, bool pressed) {
    Director::getInstance()->getEventDispatcher()->dispatchKeyboardEvent(key, pressed);
}

void GLView::setInBackground(bool background) {
    // Repeated reports of the same state are ignored, so the application is told once per change.
    if (background == background_) return;
    background_ = background;
    Application* app = Application::getInstance();
    if (!app) return;
    if (background) {
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
    }
}

void GLView::waitEvents(float seconds) {
    std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
}

void GLView::render(const RenderQueue&, const Color4B&) {}

}  // namespace eng
