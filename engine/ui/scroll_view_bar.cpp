// The scroll bar of a scroll view.
#include "engine/ui/scroll_view_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"

namespace eng::ui {

// Computes the rectangle of a scroll view's bar, fades it and draws it. layout() turns the scroll
// state into bar_, onScrolled() shows the bar in full and restarts the countdown, and step() turns
// the time left into shown_. draw() only reads these two results, so layout() has to run again
// after a size, corner or width changes.
ScrollViewBar* ScrollViewBar::create(bool vertical) {
    return createAutoreleased<ScrollViewBar>(vertical);
}

bool ScrollViewBar::init(bool vertical) {
    vertical_ = vertical;
    setColor(Color3B(128, 128, 128));
    shown_ = autoHide_ ? 0.0f : 1.0f;
    return true;
}

void ScrollViewBar::setAutoHideEnabled(bool enabled) {
    autoHide_ = enabled;
    if (!enabled) shown_ = 1.0f;
}

void ScrollViewBar::layout(const Size& viewSize, const Size& innerSize, float fraction, float overscroll) {
    const float view = vertical_ ? viewSize.height : viewSize.width;
    const float inner = vertical_ ? innerSize.height : innerSize.width;
    const float track = std::max(0.0f, view - 2.0f * (vertical_ ? corner_.y : corner_.x));
    float length = inner > view && inner > 0.0f ? track * view / inner : track;
    // With a view of 200, content of 800, corner 10 and width 4, the track is 180 and the length
    // 45. A pull of 30 past the edge leaves 15, and a pull of 60 stops at 8. The inner min keeps
    // that floor within a very short track.
    length = std::max(length - std::fabs(overscroll), std::min(track, 2.0f * width_));
    const float travel = std::max(0.0f, track - length);
    const float along = std::clamp(fraction, 0.0f, 1.0f) * travel;
    if (vertical_) {
        const float x = viewSize.width - corner_.x - width_ / 2.0f;
        const float top = viewSize.height - corner_.y - along;
        bar_ = Rect(x, top - length, width_, length);
    } else {
        const float y = corner_.y - width_ / 2.0f;
        bar_ = Rect(corner_.x + along, y, length, width_);
    }
}

void ScrollViewBar::onScrolled() {
    shown_ = 1.0f;
    remaining_ = autoHideTime_;
}

void ScrollViewBar::step(float dt, bool held) {
    if (!autoHide_ || shown_ <= 0.0f) return;
    if (held) {
        shown_ = 1.0f;
        remaining_ = autoHideTime_;
        return;
    }
    remaining_ -= dt;
    // Fades linearly from the first step that is not held: with a time of 0.2, 0.05 seconds leave
    // 0.75. A time of zero hides the bar at once instead of dividing by zero.
    shown_ = remaining_ > 0.0f && autoHideTime_ > 0.0f ? remaining_ / autoHideTime_ : 0.0f;
}

void ScrollViewBar::draw(RenderQueue& queue, const AffineTransform& transform) {
    const auto alpha = static_cast<uint8_t>(std::lround(barOpacity_ * shown_ * getDrawOpacity() / 255.0f));
    if (alpha == 0 || bar_.size.isEmpty()) return;
    appendColorQuad(queue, transform, bar_, Color4B(getDrawColor(), alpha),
                    BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace eng::ui
