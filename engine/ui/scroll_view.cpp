// The scroll view.
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "engine/ui/scroll_view_bar.h"

namespace eng::ui {
namespace {

// The bars are siblings of the inner container, which has z 0, so this high z draws them over the
// content.
constexpr int kBarZ = 0x7FFFFFF0;

// Starts at twice the average speed and comes to rest at t = 1; t = 0.5 gives 0.75. startFling()
// relies on that starting slope of 2 to match the release speed.
float easeOutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Grows *extent by the content rectangles of a subtree's visible nodes, mapped by `toSpace` (from
// the node's parent). False when the subtree holds a node whose drawing is not bounded by its
// content rectangle (a particle system's particles fly anywhere).
bool addExtent(const Node* node, const AffineTransform& toSpace, Rect* extent, bool* any) {
    // A hidden node hides its subtree too, so nothing below it needs measuring.
    if (!node->isVisible()) return true;
    if (dynamic_cast<const ParticleSystem*>(node)) return false;
    const AffineTransform t = toSpace * node->getNodeToParentTransform();
    const Size& size = node->getContentSize();
    // A node without a size adds no area, but its children are still measured below. The first
    // rectangle found replaces *extent instead of being united with it; otherwise the empty start
    // rectangle at the origin would be counted in.
    if (size.width > 0.0f || size.height > 0.0f) {
        const Rect r = t.applyToRect(Rect(Vec2::ZERO, size));
        *extent = *any ? extent->unionWithRect(r) : r;
        *any = true;
    }
    for (const Node* child : node->getChildren()) {
        if (!addExtent(child, t, extent, any)) return false;
    }
    return true;
}

}  // namespace

/// The content of a scroll view. It draws like any layout, except that children whose whole
/// subtree lies outside the view are skipped: a list of a hundred rows costs the rows shown.
class ScrollView::InnerContainer : public Layout {
  public:
    static InnerContainer* create(ScrollView* view) {
        auto* inner = createAutoreleased<InnerContainer>();
        // The pointer is not retained: the view holds the container as a child, and a reference
        // back would keep both alive for good.
        if (inner) inner->view_ = view;
        return inner;
    }

    // Does the work of Layout::visit() with its own child loop, so that children can be skipped.
    // It opens no clip, as the view around it already clips.
    void visit(RenderQueue& queue, const AffineTransform& parentTransform, const Color3B& parentColor,
               uint8_t parentOpacity) override {
        if (!isVisible()) return;
        const AffineTransform transform = parentTransform * getNodeToParentTransform();
        drawBackground(queue, transform, parentColor, parentOpacity);
        const Color3B shown = computeDisplayedColor(parentColor);
        const uint8_t opacity = computeDisplayedOpacity(parentOpacity);
        const Color3B passColor = isCascadeColorEnabled() ? shown : Color3B::WHITE;
        const uint8_t passOpacity = isCascadeOpacityEnabled() ? opacity : 255;
        // The view's rectangle in the container's space, a little larger for safety.
        const Vec2 origin = -getPosition();
        // The container sits unscaled at its lower-left anchor, so the view's corner lies at minus
        // its position. With position (0, -300) and a view 100 high, y from 300 to 400 is shown,
        // and the margin of 8 makes that 292 to 408.
        const Size& viewSize = view_->getContentSize();
        const Rect visible(origin.x - kCullMargin, origin.y - kCullMargin, viewSize.width + 2 * kCullMargin,
                           viewSize.height + 2 * kCullMargin);
        // The loop draws in list order, so the list must be in z order first.
        sortAllChildren();
        for (Node* child : getChildren()) {
            Rect extent;
            bool any = false;
            // The identity transform leaves the extent in the container's space, the same space as
            // `visible`.
            const bool bounded = addExtent(child, AffineTransform::IDENTITY, &extent, &any);
            // A child is skipped only when its extent is known and outside. One with no measurable
            // size, or with particles in it, is always visited.
            if (bounded && any && !extent.intersectsRect(visible)) continue;
            child->visit(queue, transform, passColor, passOpacity);
        }
    }

  private:
    static constexpr float kCullMargin = 8.0f;
    ScrollView* view_ = nullptr;
};

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    inner_ = InnerContainer::create(this);
    inner_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // The 3-argument form inserts directly: the others would send the node into itself.
    Node::addChild(inner_, 0, -1);
    // Layouts start with touch off; without it interceptTouch() gives up at once and the content
    // cannot be dragged.
    setTouchEnabled(true);
    // Needs inner_ to be in place, since updateBars() reads its size and position.
    rebuildBars();
    // update() measures the touch speed, moves animated scrolls and steps the bars, so none of
    // these work unless it is scheduled.
    scheduleUpdate();
    return true;
}

ScrollView::~ScrollView() = default;

// --- Geometry ------------------------------------------------------------------------------------

void ScrollView::setDirection(Direction direction) {
    if (direction == direction_) return;
    direction_ = direction;
    // The direction decides which bars exist, so they are made anew.
    rebuildBars();
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // Each axis is raised to the view's size on its own: 150x400 asked for in a view of 200x100
    // gives 200x400. The content therefore always covers the view.
    inner_->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    alignTopLeft();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // There is no container until Layout::init() has returned, so a size change before that ends
    // here.
    if (!inner_) return;
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    // The container only grows here. When the view shrinks, the container keeps its size and the
    // scroll range gets longer.
    inner_->setContentSize(Size(std::max(inner.width, view.width), std::max(inner.height, view.height)));
    alignTopLeft();
}

// The lowest y shows the top of the content, because y points up: a view 100 high over content 400
// high gives y = -300. A running scroll is stopped first, as its target was worked out for the old
// sizes.
void ScrollView::alignTopLeft() {
    stopAutoScroll();
    moveInnerTo(Vec2(0.0f, minPosition().y), false);
}

// The position is taken as given, without clamping to the scroll range.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    moveInnerTo(position, false);
}

// The lower end of the scroll range; the upper end is 0 on both axes. A view of 200x100 over
// content of 200x400 gives (0, -300), where y = -300 shows the top and y = 0 the bottom. The
// minimum with 0 also keeps the bounds in the order std::clamp requires.
Vec2 ScrollView::minPosition() const {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampToRange(const Vec2& position) const {
    const Vec2 low = minPosition();
    return Vec2(std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f));
}

// The small tolerance keeps rounding errors at an edge from starting a spring-back.
bool ScrollView::isOutOfRange(const Vec2& position) const {
    const Vec2 clamped = clampToRange(position);
    return std::fabs(clamped.x - position.x) > 1e-3f || std::fabs(clamped.y - position.y) > 1e-3f;
}

// Past the edge the content follows at half the distance: with a lower end of -300, a wanted y of
// -340 becomes -320. Without bounce it stops at the edge.
Vec2 ScrollView::resist(const Vec2& wanted) const {
    const Vec2 clamped = clampToRange(wanted);
    if (!bounce_) return clamped;
    return clamped + (wanted - clamped) * 0.5f;
}

void ScrollView::showBars() {
    if (barV_) barV_->onScrolled();
    if (barH_) barH_->onScrolled();
}

// Every move of the container goes through here, so that events, edge flags and bars stay in step
// with its position.
void ScrollView::moveInnerTo(const Vec2& position, bool scrolled) {
    // Scrolling shows the bars even when the content is at the edge already.
    if (scrolled) showBars();
    // No movement means no events, but the bars are still laid out, because the view or content
    // size may have changed.
    if (position == inner_->getPosition()) {
        updateBars();
        return;
    }
    inner_->setPosition(position);
    // A callback may drop the last outside reference to the view; this one keeps the members
    // usable until the method ends.
    RefPtr<ScrollView> keep(this);
    notify(EventType::kScrolling);
    // Edges that came into view (each once per arrival).
    const Vec2 low = minPosition();
    const float eps = 1e-3f;
    // The flag remembers that the edge was already reached, so resting there or pulling past it
    // sends no second event. Leaving the edge clears it.
    auto arrive = [this](bool now, bool& flag, EventType type) {
        if (now && !flag) notify(type);
        flag = now;
    };
    if (scrollsY()) {
        // Positions past the edge count as arrived too. Content that just fills the view has a
        // lower end of 0 and is at the top and the bottom at once.
        arrive(position.y <= low.y + eps, atTop_, EventType::kScrollToTop);
        arrive(position.y >= -eps, atBottom_, EventType::kScrollToBottom);
    }
    if (scrollsX()) {
        arrive(position.x >= -eps, atLeft_, EventType::kScrollToLeft);
        arrive(position.x <= low.x + eps, atRight_, EventType::kScrollToRight);
    }
    updateBars();
}

void ScrollView::notify(EventType type) {
    if (!eventCallback_) return;
    // Calls a copy, because the callback may set another one and so destroy the function object
    // while it runs.
    EventCallback callback = eventCallback_;
    callback(this, type);
}

// --- Percentages ---------------------------------------------------------------------------------

float ScrollView::getScrolledPercentVertical() const {
    // 0 is the top and 100 the bottom: with a range of 300, y = -300 gives 0, -150 gives 50 and 0
    // gives 100. The result is not clamped, so it leaves 0 to 100 while the content is past an
    // edge. Content that fits has no range and gives 0, which avoids dividing by zero.
    const float range = -minPosition().y;
    if (range <= 0.0f) return 0.0f;
    return (inner_->getPositionY() + range) / range * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    // Runs the other way from the vertical case: x = 0 is the left edge and gives 0, the lower end
    // gives 100.
    const float range = -minPosition().x;
    if (range <= 0.0f) return 0.0f;
    return -inner_->getPositionX() / range * 100.0f;
}

namespace {

// The inner position of a percentage along an axis whose range is [low, 0].
float verticalAt(float percent, float low) {
    // The inverse of getScrolledPercentVertical(): with low = -300, 25 % gives -300 + 75 = -225.
    // Percentages outside 0 to 100 end at an edge.
    return low - low * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
}
float horizontalAt(float percent, float low) {
    // With low = -200, 25 % gives -50.
    return low * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
}

}  // namespace

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0.0f);
}
void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100.0f);
}
void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0.0f);
}
void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100.0f);
}
void ScrollView::jumpToTopLeft() {
    jumpToPercentBothDirection(Vec2(0.0f, 0.0f));
}
void ScrollView::jumpToTopRight() {
    jumpToPercentBothDirection(Vec2(100.0f, 0.0f));
}
void ScrollView::jumpToBottomLeft() {
    jumpToPercentBothDirection(Vec2(0.0f, 100.0f));
}
void ScrollView::jumpToBottomRight() {
    jumpToPercentBothDirection(Vec2(100.0f, 100.0f));
}

void ScrollView::jumpToPercentVertical(float percent) {
    // A scroll left running would pull the content back onto its path at the next update().
    stopAutoScroll();
    moveInnerTo(Vec2(inner_->getPositionX(), verticalAt(percent, minPosition().y)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    moveInnerTo(Vec2(horizontalAt(percent, minPosition().x), inner_->getPositionY()));
}

// x counts from the left and y from the top, so (100, 0) is the top right corner.
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    const Vec2 low = minPosition();
    moveInnerTo(Vec2(horizontalAt(percent.x, low.x), verticalAt(percent.y, low.y)));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0.0f, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100.0f, seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    scrollToPercentHorizontal(0.0f, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    scrollToPercentHorizontal(100.0f, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    // The target is worked out once, from the present range. A later size change does not leave it
    // stale, as alignTopLeft() stops the scroll.
    startAutoScroll(Vec2(inner_->getPositionX(), verticalAt(percent, minPosition().y)), seconds, attenuated,
                    false);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    startAutoScroll(Vec2(horizontalAt(percent, minPosition().x), inner_->getPositionY()), seconds, attenuated,
                    false);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float seconds, bool attenuated) {
    const Vec2 low = minPosition();
    startAutoScroll(Vec2(horizontalAt(percent.x, low.x), verticalAt(percent.y, low.y)), seconds, attenuated,
                    false);
}

// --- Animated scrolling --------------------------------------------------------------------------

void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool easeOut, bool bounceBack) {
    // Without a duration the content jumps, and no kAutoscrollEnded follows.
    if (seconds <= 0.0f) {
        stopAutoScroll();
        moveInnerTo(target);
        return;
    }
    auto_.active = true;
    auto_.easeOut = easeOut;
    auto_.bounceBack = bounceBack;
    // A scroll that is already running is replaced and the new one goes on from where the content
    // is now; the old one reports no end.
    auto_.from = inner_->getPosition();
    auto_.to = target;
    auto_.duration = seconds;
    auto_.elapsed = 0.0f;
}

// The content stays where it is and no end event is sent, even if that is past an edge.
void ScrollView::stopAutoScroll() {
    auto_.active = false;
}

void ScrollView::startBounceBackIfNeeded() {
    const Vec2 position = inner_->getPosition();
    if (!isOutOfRange(position)) return;
    const Vec2 target = clampToRange(position);
    // The spring-back moves opposite to the pull. With a lower end of -300 and y at -320 the
    // content was dragged below the view's top edge, the target is higher, and the top bounce is
    // reported.
    if (target.y > position.y + 1e-3f) notify(EventType::kBounceTop);
    if (target.y < position.y - 1e-3f) notify(EventType::kBounceBottom);
    if (target.x < position.x - 1e-3f) notify(EventType::kBounceLeft);
    if (target.x > position.x + 1e-3f) notify(EventType::kBounceRight);
    // The last argument marks this as a spring-back, so update() does not start another one when
    // it ends.
    startAutoScroll(target, kBounceBackTime, true, true);
}

void ScrollView::startFling(const Vec2& velocity) {
    const float speed = velocity.length();
    if (speed < kMinFlingSpeed) return;
    const Vec2 direction = velocity / speed;
    // Even deceleration: it stops after speed / a seconds, speed^2 / 2a further on. An eased-out
    // quadratic of distance d over t seconds starts at speed 2d / t, which is the release speed.
    float seconds = speed / kDeceleration;
    float distance = speed * speed / (2.0f * kDeceleration);
    if (seconds > kMaxFlingTime) {
        seconds = kMaxFlingTime;
        // With the time cut to the maximum, the distance is cut to match, so that 2d / t is still
        // the release speed.
        distance = speed * seconds / 2.0f;
    }
    const Vec2 start = inner_->getPosition();
    Vec2 target = start + direction * distance;
    if (isOutOfRange(target)) {
        // Stop at the edge, or a little past it (a tenth of the view at most) to spring back.
        const Vec2 edge = clampToRange(target);
        Vec2 past = target - edge;
        if (bounce_) {
            const Size& view = getContentSize();
            // The overshoot is limited first and halved afterwards: 100 past the edge of a view
            // 400 high becomes 40, then 20.
            past.x = std::clamp(past.x, -0.1f * view.width, 0.1f * view.width) * 0.5f;
            past.y = std::clamp(past.y, -0.1f * view.height, 0.1f * view.height) * 0.5f;
            target = edge + past;
        } else {
            target = edge;
        }
        // The path is now shorter, so the time is worked out again from t = 2d / speed. 300 pixels
        // at 600 pixels per second take 1 second; the old time would make the start visibly slower
        // than the finger.
        const float shortened = target.distance(start);
        seconds = 2.0f * shortened / speed;
    }
    // Happens when the content is already at the edge and may not bounce: the target is the start,
    // and there is nothing to animate.
    if (seconds <= 0.0f) return;
    // Not marked as a spring-back, so a fling that ends past the edge is brought back by update().
    startAutoScroll(target, seconds, true, false);
}

void ScrollView::update(float dt) {
    Layout::update(dt);
    // The release speed is measured over the last few frames of the touch.
    if (touch_) {
        // Frames without movement are recorded as well, so a finger that rests before lifting
        // releases at a low speed.
        samples_.push_back(Sample{dt, touchNow_ - sampledTouch_});
        sampledTouch_ = touchNow_;
        if (samples_.size() > kVelocityFrames) samples_.erase(samples_.begin());
    }
    if (auto_.active) {
        // moveInnerTo() and notify() run callbacks that may release the view, and the bars are
        // still used below.
        RefPtr<ScrollView> keep(this);
        auto_.elapsed += dt;
        const float t = auto_.duration > 0.0f ? std::min(1.0f, auto_.elapsed / auto_.duration) : 1.0f;
        const float k = auto_.easeOut ? easeOutQuad(t) : t;
        const bool done = t >= 1.0f;
        // The last step uses the target itself, so no rounding error is left at the end.
        moveInnerTo(done ? auto_.to : auto_.from + (auto_.to - auto_.from) * k);
        // Tested again because a callback of moveInnerTo() may have stopped the scroll, in which
        // case no end is reported.
        if (done && auto_.active) {
            // Cleared before the calls below, since both the spring-back and a callback may start
            // a new scroll that must stay active.
            auto_.active = false;
            // A fling past the edge goes over into a spring-back here, and kAutoscrollEnded comes
            // only once that has finished.
            if (isOutOfRange(inner_->getPosition()) && !auto_.bounceBack) {
                startBounceBackIfNeeded();
            } else {
                notify(EventType::kAutoscrollEnded);
            }
        }
    }
    // Read after the animation step, so a scroll that ended in this frame no longer counts as
    // holding the bars.
    const bool held = touch_ != nullptr || auto_.active;
    if (barV_) barV_->step(dt, held);
    if (barH_) barH_->step(dt, held);
}

// --- Touches -------------------------------------------------------------------------------------

void ScrollView::handlePress(Touch* touch) {
    touch_ = touch;
    touchStart_ = touchNow_ = sampledTouch_ = touch->getLocation();
    // Pressing catches moving content, and the drag is then measured from the place where it was
    // caught.
    stopAutoScroll();
    pressPosition_ = inner_->getPosition();
    dragging_ = false;
    samples_.clear();
}

void ScrollView::handleDrag(Touch* touch) {
    touchNow_ = touch->getLocation();
    Vec2 moved = touchNow_ - touchStart_;
    // Movement along a locked axis is dropped before the threshold test, so a sideways swipe over
    // a vertical list never becomes a drag.
    if (!scrollsX()) moved.x = 0.0f;
    if (!scrollsY()) moved.y = 0.0f;
    if (!dragging_) {
        // Up to the threshold the touch may still be a tap. Once past it, dragging_ stays set
        // until release, even if the finger returns to its start.
        if (moved.length() <= kDragThreshold) return;
        dragging_ = true;
    }
    // Uses the whole movement since the press, not the step since the last event, so resist()
    // halves the total overshoot once instead of again with each event.
    moveInnerTo(resist(pressPosition_ + moved));
}

void ScrollView::handleRelease(Touch* touch) {
    touchNow_ = touch->getLocation();
    const bool wasDragging = dragging_;
    dragging_ = false;
    // Cleared before any event is sent, so a callback finds the view free and update() takes no
    // more samples.
    touch_ = nullptr;
    Vec2 velocity;
    if (wasDragging) {
        // Adds what moved since the last update(), which no sample holds yet. Samples of 10 and 14
        // pixels over 0.016 s each, plus 8 pixels here, give 32 / 0.032 = 1000 pixels per second.
        Vec2 moved = touchNow_ - sampledTouch_;
        float time = 0.0f;
        for (const Sample& s : samples_) {
            moved += s.delta;
            time += s.dt;
        }
        // A drag that starts and ends within one frame has no samples; one frame's time stands in
        // and avoids dividing by zero.
        if (time <= 0.0f) time = Director::getInstance()->getAnimationInterval();
        velocity = moved / time;
        // The samples hold the finger's movement on both axes, so the locked one has to be removed
        // here again.
        if (!scrollsX()) velocity.x = 0.0f;
        if (!scrollsY()) velocity.y = 0.0f;
    }
    samples_.clear();
    // Goes before the fling, and also applies without a drag: a tap that stopped a spring-back
    // halfway must start it again.
    if (isOutOfRange(inner_->getPosition())) {
        startBounceBackIfNeeded();
    } else if (wasDragging && inertia_) {
        startFling(velocity);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // Only one touch scrolls at a time. The test comes first, so a second touch does not reach the
    // base class either.
    if (touch_ || !Layout::onTouchBegan(touch, event)) return false;
    handlePress(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    // With no direction the touch is still tracked until its end, but moves nothing.
    if (touch == touch_ && direction_ != Direction::kNone) handleDrag(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    if (touch == touch_) handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    // A cancelled touch ends like a lifted one, so content left past the edge still springs back.
    if (touch == touch_) handleRelease(touch);
}

// Follows touches handed on from other nodes through the same handlers as the view's own. It
// answers false until the drag threshold is passed, so a tap stays with the node it hit, and true
// once the touch scrolls.
bool ScrollView::interceptTouch(TouchPhase phase, Node*, Touch* touch) {
    if (!isAncestorsEnabled() || !isTouchEnabled()) return false;
    switch (phase) {
        case TouchPhase::kBegan:
            if (!touch_) handlePress(touch);
            return false;
        case TouchPhase::kMoved:
            if (touch != touch_) return false;
            if (direction_ != Direction::kNone) handleDrag(touch);
            return dragging_;
        case TouchPhase::kEnded:
        case TouchPhase::kCancelled: {
            if (touch != touch_) return false;
            // Read before handleRelease(), which clears the flag.
            const bool taken = dragging_;
            handleRelease(touch);
            return taken;
        }
    }
    return false;
}

void ScrollView::onExit() {
    // A touch left over here would make onTouchBegan() refuse every new one after the view is
    // shown again.
    touch_ = nullptr;
    dragging_ = false;
    samples_.clear();
    Layout::onExit();
}

// --- Scroll bars ---------------------------------------------------------------------------------

void ScrollView::rebuildBars() {
    // Loops over the addresses of the members, so that the pointers themselves become null and no
    // removed bar is used later.
    for (ScrollViewBar** bar : {&barV_, &barH_}) {
        if (*bar) {
            Layout::removeChild(*bar);
            *bar = nullptr;
        }
    }
    if (!barEnabled_) return;
    auto make = [this](bool vertical) {
        ScrollViewBar* bar = ScrollViewBar::create(vertical);
        // The settings come from the view's fields, so values set while there was no bar, or
        // before a rebuild, still apply.
        bar->setPositionFromCorner(vertical ? barCornerV_ : barCornerH_);
        bar->setWidth(barWidth_);
        bar->setColor(barColor_);
        bar->setBarOpacity(barOpacity_);
        bar->setAutoHideTime(barAutoHideTime_);
        bar->setAutoHideEnabled(barAutoHide_);
        // Goes past the view's own addChild(), which would put the bar into the container and let
        // it scroll with the content.
        Node::addChild(bar, kBarZ, -1);
        return bar;
    };
    if (scrollsY()) barV_ = make(true);
    if (scrollsX()) barH_ = make(false);
    updateBars();
}

void ScrollView::updateBars() {
    if (!barV_ && !barH_) return;
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    const Vec2 position = inner_->getPosition();
    // How far the content is past an edge, and zero within the range. With a lower end of -300 and
    // y = -320 it is -20, while the percentage passed along is about -6.7.
    const Vec2 past = position - clampToRange(position);
    if (barV_) barV_->layout(view, inner, getScrolledPercentVertical() / 100.0f, past.y);
    if (barH_) barH_->layout(view, inner, getScrolledPercentHorizontal() / 100.0f, past.x);
}

void ScrollView::setScrollBarEnabled(bool enabled) {
    if (enabled == barEnabled_) return;
    barEnabled_ = enabled;
    rebuildBars();
}

void ScrollView::setScrollBarWidth(float width) {
    barWidth_ = width;
    for (ScrollViewBar* bar : {barV_, barH_}) {
        if (bar) bar->setWidth(width);
    }
    // The bars are laid out again because their width has changed.
    updateBars();
}

void ScrollView::setScrollBarColor(const Color3B& color) {
    barColor_ = color;
    for (ScrollViewBar* bar : {barV_, barH_}) {
        if (bar) bar->setColor(color);
    }
}

void ScrollView::setScrollBarOpacity(uint8_t opacity) {
    barOpacity_ = opacity;
    for (ScrollViewBar* bar : {barV_, barH_}) {
        if (bar) bar->setBarOpacity(opacity);
    }
}

void ScrollView::setScrollBarPositionFromCorner(const Vec2& position) {
    setScrollBarPositionFromCornerForVertical(position);
    setScrollBarPositionFromCornerForHorizontal(position);
}

void ScrollView::setScrollBarPositionFromCornerForVertical(const Vec2& position) {
    barCornerV_ = position;
    if (barV_) barV_->setPositionFromCorner(position);
    // Laid out again so that the new corner distance shows at once and not only at the next
    // scroll.
    updateBars();
}

void ScrollView::setScrollBarPositionFromCornerForHorizontal(const Vec2& position) {
    barCornerH_ = position;
    if (barH_) barH_->setPositionFromCorner(position);
    updateBars();
}

void ScrollView::setScrollBarAutoHideEnabled(bool enabled) {
    barAutoHide_ = enabled;
    for (ScrollViewBar* bar : {barV_, barH_}) {
        if (bar) bar->setAutoHideEnabled(enabled);
    }
}

void ScrollView::setScrollBarAutoHideTime(float seconds) {
    barAutoHideTime_ = seconds;
    for (ScrollViewBar* bar : {barV_, barH_}) {
        if (bar) bar->setAutoHideTime(seconds);
    }
}

// --- The content's children ----------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    // Children go into the container, so they move with the content; the view itself holds only
    // the container and the bars.
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, std::string_view name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Only the content's children belong to the container. The bars, and the container itself, are
    // the view's own children and take the other branch.
    if (child && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Clears the content only; the container and bars stay, so inner_, barV_ and barH_ remain
    // valid.
    inner_->removeAllChildrenWithCleanup(cleanup);
}

const std::vector<Node*>& ScrollView::getChildren() const {
    // Callers see the content's children here, as in the count and the lookups below; the
    // container and the bars are not among them.
    return inner_->getChildren();
}

size_t ScrollView::getChildrenCount() const {
    return inner_->getChildrenCount();
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(std::string_view name) const {
    return inner_->getChildByName(name);
}

void ScrollView::removeChildByTag(int tag, bool cleanup) {
    inner_->removeChildByTag(tag, cleanup);
}

void ScrollView::removeChildByName(std::string_view name, bool cleanup) {
    inner_->removeChildByName(name, cleanup);
}

}  // namespace eng::ui
