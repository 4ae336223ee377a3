// Sprites: a node that draws a sprite frame (or a texture rectangle, or a flat rectangle).
#pragma once

#include <string_view>

#include "engine/base/blend_func.h"
#include "engine/scene/node.h"

namespace eng {

class SpriteFrame;
class Texture;

/// Draws one picture as a quad over its content size (the picture's untrimmed size, stretched
/// when the content size is set otherwise), tinted by the displayed colour and opacity. The
/// blend function follows the texture (premultiplied or straight) unless set. A sprite with no
/// texture but a texture rectangle draws that rectangle in its colour.
class Sprite : public Node {
  public:
    /// An empty sprite (draws nothing until it gets a frame or a rectangle).
    static Sprite* create();
    /// The whole image file (through the texture cache); none when it is missing.
    static Sprite* create(std::string_view filename);
    static Sprite* create(std::string_view filename, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A frame of the sprite-frame cache; none when there is no such frame.
    static Sprite* createWithSpriteFrameName(std::string_view name);

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(std::string_view name);
    /// The frame shown (made up from the texture rectangle when none was set).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    /// Shows a rectangle of the texture (pixels, y down); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    void setTexture(Texture* texture);
    void setTexture(std::string_view filename);
    Texture* getTexture() const { return texture_; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// Declares a rectangle of the picture whose pixels are all transparent (the untrimmed frame's
    /// pixels, y down from its top left, as cap insets are given): the opening of a frame drawn
    /// over other content. It is left out of the quads, so its pixels are not filled for nothing.
    /// The pixels one beyond its edges must be transparent too (smooth sampling reaches them).
    /// It is drawn after all under a blend function that changes what lies beneath a transparent
    /// pixel, and while the sprite is turned by other than right angles on the target. A zero
    /// rectangle (the default) has no opening.
    void setOpening(const Rect& opening);
    const Rect& getOpening() const { return opening_; }
    /// Declares a rectangle of the picture whose pixels are all opaque (the untrimmed frame's
    /// pixels, y down from its top left). While the sprite is drawn fully opaque (colour and
    /// displayed opacity 255) under a blend function that then replaces what lies below, upright on
    /// the target (turned by right angles at most), the queue leaves out what it hides there. Half
    /// a pixel along its edges is not counted (smooth sampling mixes in the pixels beyond). A zero
    /// rectangle (the default) declares nothing.
    void setOpaqueArea(const Rect& area);
    const Rect& getOpaqueArea() const { return opaque_; }

    void setContentSize(const Size& size) override;
    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  private:
    void updateQuad();
    /// Declares the opaque area, on the target, to the queue over the last `ownQuads` quads.
    void declareOpaqueArea(RenderQueue& queue, const Vec2 (&p)[4], size_t ownQuads) const;
    /// Appends the picture as four bands around the opening; false (nothing appended) when the
    /// quad is not upright on the target.
    bool drawAroundOpening(RenderQueue& queue, const Vec2 (&p)[4], const Color4B& color);

    Texture* texture_ = nullptr;    // retained
    SpriteFrame* frame_ = nullptr;  // retained; the frame set, if any
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    bool hasRect_ = false;
    bool flipX_ = false;
    bool flipY_ = false;
    bool blendSet_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool quadDirty_ = true;
    Vec2 corners_[4];  // node space: top-left, bottom-left, top-right, bottom-right
    Vec2 uvs_[4];
    Rect opening_;
    // The opening in fractions of the quad (across from corner 0 to 2, down from corner 0 to 1);
    // empty when there is none.
    float openX0_ = 0, openX1_ = 0, openY0_ = 0, openY1_ = 0;
    Rect opaque_;
    // The opaque area less half a pixel each side, in fractions of the quad as the opening.
    float opaqueX0_ = 0, opaqueX1_ = 0, opaqueY0_ = 0, opaqueY1_ = 0;
};

}  // namespace eng
