// Sprite frames: a rectangle of a texture, possibly trimmed and stored turned, with its original size.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/geometry.h"
#include "engine/core/ref.h"

namespace eng {

class Texture;

/// One picture of a texture. `rect` is where its pixels lie in the texture (top-left corner, y
/// down; width and height as the picture is shown). A rotated frame is stored turned 90 degrees
/// clockwise, so it covers rect.height x rect.width texture pixels from the same corner. A
/// trimmed frame lost transparent borders: `originalSize` is the untrimmed size and `offset` the
/// trimmed rectangle's centre relative to the untrimmed centre (y up).
class SpriteFrame : public Ref {
  public:
    /// A frame of an image file (through the texture cache).
    static SpriteFrame* create(std::string_view filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;
    SpriteFrame* clone() const;

    /// The name the sprite-frame cache first knew it by ("" for frames made in code), for tools
    /// that name what a sprite shows.
    const std::string& getName() const { return name_; }
    void setName(std::string_view name) { name_ = name; }

    Texture* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    /// The trimmed rectangle within the untrimmed picture (pixels, y down from its top left).
    Rect getTrimmedRect() const;
    /// Texture coordinates (0..1, clamped) of a point of the untrimmed picture (pixels, y down),
    /// which must lie inside the trimmed rectangle.
    Vec2 textureCoordsAt(float x, float y) const;

  private:
    Texture* texture_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace eng
