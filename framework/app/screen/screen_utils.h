// The design resolution, the usable part of the window and the placement helpers built on them.
#pragma once

#include "engine/base/geometry.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace ccx {

/// Screen metrics in design units: the design size stretched along one axis to the frame's
/// aspect, the full window area and the active area (the window less a top and a bottom band, the
/// place of a banner), and the view's scale. Read from the director's view at `init`.
class CCxScreenUtils {
  public:
    /// The single instance, created on first use and kept until the process ends.
    static CCxScreenUtils* ref();

    /// With showAll, stretches the design size to the frame (setDesignResolutionSizeWithShowAll);
    /// then stores the sizes and bands and reads the window size and the view's scale. False
    /// (and nothing read) when the director has no view yet.
    bool init(bool showAll, float designWidth, float designHeight, float topMargin, float bottomMargin);
    /// Sets the design resolution to (width, height) grown along one axis to the frame's aspect,
    /// with the show-all policy: nothing is cut and no border remains. False without a view or for
    /// a size that is not positive.
    bool setDesignResolutionSizeWithShowAll(float width, float height);

    float getDesignWidth() const { return designWidth_; }
    float getDesignHeight() const { return designHeight_; }
    float getTopMargin() const { return topMargin_; }
    float getBottomMargin() const { return bottomMargin_; }
    float getWinWidth() const { return winWidth_; }
    float getWinHeight() const { return winHeight_; }

    /// The whole window: (0, 0, winWidth, winHeight).
    eng::Rect getFullRect() const { return eng::Rect(0, 0, winWidth_, winHeight_); }
    float getFullLeft() const { return 0; }
    float getFullRight() const { return winWidth_; }
    float getFullTop() const { return winHeight_; }
    float getFullBottom() const { return 0; }

    /// The window less the bands: (0, bottomMargin, winWidth, winHeight - top - bottom).
    eng::Rect getActiveRect() const {
        return eng::Rect(0, bottomMargin_, getActiveWidth(), getActiveHeight());
    }
    float getActiveWidth() const { return winWidth_; }
    float getActiveHeight() const { return winHeight_ - topMargin_ - bottomMargin_; }
    float getActiveLeft() const { return 0; }
    float getActiveRight() const { return winWidth_; }
    float getActiveTop() const { return winHeight_ - topMargin_; }
    float getActiveBottom() const { return bottomMargin_; }
    float getActiveCenterX() const { return winWidth_ / 2; }
    float getActiveCenterY() const { return bottomMargin_ + getActiveHeight() / 2; }

    /// Screen pixels per design unit (the smaller of the two axes); 1 until `init`.
    float getViewScale() const { return viewScale_; }

    /// The active centre plus a design offset, stretched as the window is against the design size.
    float getActiveScaledCX(float x) const;
    float getActiveScaledCY(float y) const;

    /// A design rectangle in screen pixels (origin and size times the view scale).
    eng::Rect convertToScreenSpace(const eng::Rect& rect) const;

    /// Stretches the sprite to the window on each axis independently, centred. Null does nothing.
    void fitSpriteInWindowShowAll(eng::Sprite* sprite) const;
    /// Scales the sprite uniformly so that it covers the window (the larger of the two ratios of
    /// the window to its picture's size), centred. Null does nothing.
    void fitSpriteInWindowFixAspect(eng::Sprite* sprite) const;
    /// Places the sprite so that `part` (a rectangle of its content, design units from its lower
    /// left) fills the window, stretched on each axis. Null or an empty part does nothing.
    void fitClippedSpriteInWindow(eng::Sprite* sprite, const eng::Rect& part) const;

  private:
    CCxScreenUtils() = default;

    float designWidth_ = 0;
    float designHeight_ = 0;
    float topMargin_ = 0;
    float bottomMargin_ = 0;
    float winWidth_ = 0;
    float winHeight_ = 0;
    float viewScale_ = 1.0f;
};

}  // namespace ccx
