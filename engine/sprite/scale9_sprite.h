// Nine-slice sprites: corners kept, edges stretched along one axis, the centre along both.
#pragma once

#include <string_view>

#include "engine/base/blend_func.h"
#include "engine/scene/node.h"

namespace eng {

class SpriteFrame;

/// Draws a frame stretched to the content size (the preferred size) without stretching its
/// corners. The cap insets are the stretchable centre: a rectangle (x, y, w, h) of the untrimmed
/// frame in pixels, y down from its top left; the borders are what lies around it. A zero
/// rectangle takes the middle third. When the content is smaller than two borders, the borders
/// shrink in proportion so nothing is drawn outside the content rectangle.
class Scale9Sprite : public Node {
  public:
    static Scale9Sprite* create();
    /// The whole image file.
    static Scale9Sprite* create(std::string_view filename, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    /// A frame of the sprite-frame cache; none when there is no such frame.
    static Scale9Sprite* createWithSpriteFrameName(std::string_view name, const Rect& capInsets = Rect::ZERO);

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    ~Scale9Sprite() override;

    /// Changes the frame; the content size stays unless it was zero.
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    /// The untrimmed size of the frame.
    Size getOriginalSize() const;
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;
    void setInsetLeft(float value);
    void setInsetTop(float value);
    void setInsetRight(float value);
    void setInsetBottom(float value);
    /// Whether the stretched centre is drawn (true by default). A frame drawn over content that
    /// shows through its opening leaves it out, which saves filling the opening's pixels.
    void setFillCenter(bool fill);
    bool isFillCenter() const { return fillCenter_; }
    /// Declares a rectangle of the frame whose pixels are all opaque (the untrimmed frame's
    /// pixels, y down from its top left, as the cap insets). While the nine-slice is drawn fully
    /// opaque (colour and displayed opacity 255) with its centre, under a blend function that then
    /// replaces what lies below, upright on the target, the queue leaves out what the area, as
    /// stretched, hides there. Half a pixel along its edges is not counted (smooth sampling mixes
    /// in the pixels beyond). A zero rectangle (the default) declares nothing.
    void setOpaqueArea(const Rect& area);
    const Rect& getOpaqueArea() const { return opaque_; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return blend_; }

    void setContentSize(const Size& size) override;
    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  private:
    struct Slice {
        Vec2 corners[4];  // node space: top-left, bottom-left, top-right, bottom-right
        Vec2 uvs[4];
    };
    void updateSlices();
    void setInsets(float left, float top, float right, float bottom);

    SpriteFrame* frame_ = nullptr;  // retained
    Rect capInsets_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool fillCenter_ = true;
    bool blendSet_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool dirty_ = true;
    Slice slices_[9];
    int sliceCount_ = 0;
    Rect opaque_;
    // The opaque area less half a pixel each side, stretched into node space (empty: none).
    Rect opaqueInNode_;
};

}  // namespace eng
