// Sprite frames.
#include "engine/sprite/sprite_frame.h"

#include <algorithm>

#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace eng {

// Builds frames and maps points of the untrimmed picture to texture coordinates. The static
// creators end in the five-argument createWithTexture. A frame retains its texture in init and
// releases it in the destructor, so the texture outlives the frame. getTrimmedRect places the
// stored pixels within the original picture, and textureCoordsAt starts from that rectangle.
SpriteFrame* SpriteFrame::create(std::string_view filename, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) return false;
    texture_ = texture;
    texture_->retain();
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    // An empty original size means an untrimmed frame: the rect's own size stands in, so with a
    // zero offset getTrimmedRect starts at (0, 0).
    originalSize_ = originalSize.isEmpty() ? rect.size : originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
    if (copy) copy->name_ = name_;
    return copy;
}

// The offset has y up and the result y down, hence the opposite signs. A 60x40 rect in a 100x100
// original with offset (5, 10) lands at x = 20 + 5 = 25, y = 30 - 10 = 20.
Rect SpriteFrame::getTrimmedRect() const {
    const float x = (originalSize_.width - rect_.size.width) / 2.0f + offset_.x;
    const float y = (originalSize_.height - rect_.size.height) / 2.0f - offset_.y;
    return Rect(x, y, rect_.size.width, rect_.size.height);
}

Vec2 SpriteFrame::textureCoordsAt(float x, float y) const {
    const Rect trimmed = getTrimmedRect();
    const float fx = x - trimmed.origin.x, fy = y - trimmed.origin.y;  // within the trimmed picture
    float tx = 0.0f, ty = 0.0f;
    // For an untrimmed, rotated 60x40 rect at (100, 200), the point (10, 5) reads the texture at
    // (100 + 40 - 5, 200 + 10) = (135, 210).
    if (rotated_) {
        // Turned clockwise: the picture's left column became the top row, read right to left.
        tx = rect_.origin.x + rect_.size.height - fy;
        ty = rect_.origin.y + fx;
    } else {
        tx = rect_.origin.x + fx;
        ty = rect_.origin.y + fy;
    }
    const float w = static_cast<float>(texture_->getPixelsWide()),
                h = static_cast<float>(texture_->getPixelsHigh());
    // Clamped: coordinates past the texture would make the renderer refuse the whole batch.
    return Vec2(w > 0.0f ? std::clamp(tx / w, 0.0f, 1.0f) : 0.0f,
                h > 0.0f ? std::clamp(ty / h, 0.0f, 1.0f) : 0.0f);
}

}  // namespace eng
