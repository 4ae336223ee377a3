// Nine-slice sprites.
#include "engine/sprite/scale9_sprite.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/base/render_queue.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/sprite_frame_cache.h"

namespace eng {
namespace {

// Maps a coordinate of the untrimmed frame along one axis (0..full) to the content (0..target):
// the borders `low` and `high` keep their size, the centre takes what is left; when the borders
// do not fit, they shrink together and the centre vanishes.
float mapAxis(float v, float full, float low, float high, float target) {
    // With full 30, borders of 10 and target 100, the centre of 10 stretches to 80: 5 stays 5, 15
    // maps to 10 + 5 * 80 / 10 = 50, and 25 maps to 100 - 5 = 95.
    const float centre = full - low - high;
    if (target >= low + high) {
        if (v <= low) return v;
        if (v >= full - high) return target - (full - v);
        return centre > 0.0f ? low + (v - low) * (target - low - high) / centre : low;
    }
    // With borders of 10 and a target of only 10, k is 0.5: 5 maps to 2.5 and 25 to 7.5. Every
    // centre coordinate lands on 5, so the centre slice has no extent and updateSlices drops it.
    const float k = low + high > 0.0f ? target / (low + high) : 0.0f;
    if (v <= low) return v * k;
    if (v >= full - high) return (low + v - (full - high)) * k;
    return low * k;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return createAutoreleased<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(std::string_view filename, const Rect& capInsets) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    auto* sprite = new Scale9Sprite();
    // The sprite is handed to the autorelease pool only after init succeeds; until then this
    // function owns it and deletes it on failure.
    if (!sprite->initWithSpriteFrame(frame, capInsets)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(std::string_view name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log(LogLevel::kWarning, "no sprite frame named %.*s", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    init();
    setSpriteFrame(frame, capInsets);
    return frame != nullptr;
}

Scale9Sprite::~Scale9Sprite() {
    if (frame_) frame_->release();
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    // Null leaves the present frame, insets and blend as they are.
    if (!frame) return;
    // Retain first: the new frame may be the one already held.
    frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    capInsets_ = capInsets;
    // The blend follows the texture's alpha form at each frame change until setBlendFunc is
    // called, after which the caller's choice stays.
    if (!blendSet_) {
        blend_ = frame->getTexture()->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                              : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
    // The frame gives the sprite its size only while it has none, so swapping frames on a sprite
    // that has been sized keeps that size.
    if (getContentSize().isEmpty()) Node::setContentSize(frame->getOriginalSize());
    dirty_ = true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    dirty_ = true;
}

Size Scale9Sprite::getOriginalSize() const {
    return frame_ ? frame_->getOriginalSize() : Size::ZERO;
}

float Scale9Sprite::getInsetLeft() const {
    // Without cap insets the borders are a third of the untrimmed frame on each side, so a frame
    // 30 wide gives 10.
    return capInsets_.size.isEmpty() ? getOriginalSize().width / 3.0f : capInsets_.origin.x;
}

float Scale9Sprite::getInsetTop() const {
    return capInsets_.size.isEmpty() ? getOriginalSize().height / 3.0f : capInsets_.origin.y;
}

float Scale9Sprite::getInsetRight() const {
    const Size o = getOriginalSize();
    // The insets are stored as the centre rectangle, measured from the frame's top-left corner, so
    // the right border is what remains beyond it. For a width of 30 and a centre from 10 to 22,
    // that is 8.
    return capInsets_.size.isEmpty() ? o.width / 3.0f : o.width - capInsets_.getMaxX();
}

float Scale9Sprite::getInsetBottom() const {
    const Size o = getOriginalSize();
    return capInsets_.size.isEmpty() ? o.height / 3.0f : o.height - capInsets_.getMaxY();
}

void Scale9Sprite::setInsets(float left, float top, float right, float bottom) {
    const Size o = getOriginalSize();
    // Turns four borders into the centre rectangle that the getters read back: width 30 with left
    // 10 and right 8 gives a centre 12 wide. The lower bound of 0 stops borders that are too large
    // from giving a negative size.
    setCapInsets(
        Rect(left, top, std::max(0.0f, o.width - left - right), std::max(0.0f, o.height - top - bottom)));
}

void Scale9Sprite::setInsetLeft(float value) {
    // The other three borders are read through their getters, so defaults of a third become
    // explicit values here. On a frame 30 wide without insets, a left border of 5 keeps 10 on the
    // right and stores a centre 15 wide.
    setInsets(value, getInsetTop(), getInsetRight(), getInsetBottom());
}
void Scale9Sprite::setInsetTop(float value) {
    setInsets(getInsetLeft(), value, getInsetRight(), getInsetBottom());
}
void Scale9Sprite::setInsetRight(float value) {
    setInsets(getInsetLeft(), getInsetTop(), value, getInsetBottom());
}
void Scale9Sprite::setInsetBottom(float value) {
    setInsets(getInsetLeft(), getInsetTop(), getInsetRight(), value);
}

void Scale9Sprite::setFlippedX(bool flipped) {
    flipX_ = flipped;
    dirty_ = true;
}

void Scale9Sprite::setFlippedY(bool flipped) {
    flipY_ = flipped;
    dirty_ = true;
}

void Scale9Sprite::setBlendFunc(const BlendFunc& blend) {
    blend_ = blend;
    blendSet_ = true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // Slice corners are stored in node coordinates, so a new size makes them stale.
    dirty_ = true;
}

void Scale9Sprite::setOpaqueArea(const Rect& area) {
    opaque_ = area;
    dirty_ = true;
}

void Scale9Sprite::setFillCenter(bool fill) {
    if (fill == fillCenter_) return;
    fillCenter_ = fill;
    dirty_ = true;
}

void Scale9Sprite::updateSlices() {
    dirty_ = false;
    // Cleared before the early return, so a sprite without a frame keeps no old slices.
    sliceCount_ = 0;
    opaqueInNode_ = Rect::ZERO;
    if (!frame_) return;
    const Size original = frame_->getOriginalSize();
    const Size& content = getContentSize();
    // The left border is limited first and the right one gets at most what is left. For a width of
    // 30 with borders 25 and 10, the right becomes 5, the cuts are 0, 25, 25, 30, and the middle
    // column is empty. Top and bottom follow the same rule, which keeps the cuts in ascending
    // order.
    const float left = std::clamp(getInsetLeft(), 0.0f, original.width);
    const float right = std::clamp(getInsetRight(), 0.0f, original.width - left);
    const float top = std::clamp(getInsetTop(), 0.0f, original.height);
    const float bottom = std::clamp(getInsetBottom(), 0.0f, original.height - top);
    const float xs[4] = {0.0f, left, original.width - right, original.width};
    const float ys[4] = {0.0f, top, original.height - bottom, original.height};  // y down
    // Only the trimmed part of the frame has pixels.
    const Rect trimmed = frame_->getTrimmedRect();
    for (int row = 0; row < 3; ++row) {
        // Each cell is cut down to the trimmed area before mapping, so transparent margins still
        // take up their share of the content but produce no quad.
        const float ya = std::max(ys[row], trimmed.getMinY()), yb = std::min(ys[row + 1], trimmed.getMaxY());
        if (yb <= ya) continue;
        for (int col = 0; col < 3; ++col) {
            const float xa = std::max(xs[col], trimmed.getMinX()),
                        xb = std::min(xs[col + 1], trimmed.getMaxX());
            if (xb <= xa) continue;
            if (row == 1 && col == 1 && !fillCenter_) continue;
            float x0 = mapAxis(xa, original.width, left, right, content.width);
            float x1 = mapAxis(xb, original.width, left, right, content.width);
            // Frame coordinates run downwards and node coordinates upwards, hence the subtraction:
            // with a content height of 100, frame row 0 lands at 100.
            float yTop = content.height - mapAxis(ya, original.height, top, bottom, content.height);
            float yBottom = content.height - mapAxis(yb, original.height, top, bottom, content.height);
            if (x1 - x0 <= 0.0f || yTop - yBottom <= 0.0f) continue;
            // Only positions are mirrored; the texture coordinates below keep the unflipped cell,
            // and that mirrors the picture. Unequal borders change sides with it, and x0 ends up
            // to the right of x1.
            if (flipX_) {
                x0 = content.width - x0;
                x1 = content.width - x1;
            }
            if (flipY_) {
                yTop = content.height - yTop;
                yBottom = content.height - yBottom;
            }
            Slice& s = slices_[sliceCount_++];
            s.corners[0] = Vec2(x0, yTop);
            s.corners[1] = Vec2(x0, yBottom);
            s.corners[2] = Vec2(x1, yTop);
            s.corners[3] = Vec2(x1, yBottom);
            // Texture coordinates come from the unstretched frame positions, in the same corner
            // order as above, so the stretching happens between the corners.
            s.uvs[0] = frame_->textureCoordsAt(xa, ya);
            s.uvs[1] = frame_->textureCoordsAt(xa, yb);
            s.uvs[2] = frame_->textureCoordsAt(xb, ya);
            s.uvs[3] = frame_->textureCoordsAt(xb, yb);
        }
    }
    // The opaque area within the picture's pixels, stretched as the slices are; the centre must be
    // drawn for it to be covered.
    if (!opaque_.size.isEmpty() && fillCenter_) {
        // The area is given in untrimmed frame coordinates with y down. It shrinks by half a unit
        // on each side, so 10 to 20 becomes 10.5 to 19.5, and an area one unit wide or less
        // vanishes.
        const float xa = std::max(opaque_.getMinX() + 0.5f, trimmed.getMinX());
        const float xb = std::min(opaque_.getMaxX() - 0.5f, trimmed.getMaxX());
        const float ya = std::max(opaque_.getMinY() + 0.5f, trimmed.getMinY());
        const float yb = std::min(opaque_.getMaxY() - 0.5f, trimmed.getMaxY());
        if (xb > xa && yb > ya) {
            float x0 = mapAxis(xa, original.width, left, right, content.width);
            float x1 = mapAxis(xb, original.width, left, right, content.width);
            float y0 = content.height - mapAxis(yb, original.height, top, bottom, content.height);
            float y1 = content.height - mapAxis(ya, original.height, top, bottom, content.height);
            // Mirroring also swaps the ends, so that x0 stays the smaller one and the width
            // positive: 10 to 30 in a content width of 100 becomes 70 to 90. The pair holds both
            // results before either variable is overwritten.
            if (flipX_) std::tie(x0, x1) = std::pair(content.width - x1, content.width - x0);
            if (flipY_) std::tie(y0, y1) = std::pair(content.height - y1, content.height - y0);
            if (x1 > x0 && y1 > y0) opaqueInNode_ = Rect(x0, y0, x1 - x0, y1 - y0);
        }
    }
}

void Scale9Sprite::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (!frame_ || getDrawOpacity() == 0) return;
    const Texture* texture = frame_->getTexture();
    if (!texture->getSDLTexture()) return;
    // Setters only mark the slices dirty, so several changes between two draws cost one rebuild.
    // Colour, opacity and transform are applied below and need none.
    if (dirty_) updateSlices();
    if (sliceCount_ == 0) return;
    const Color3B& c = getDrawColor();
    const uint8_t a = getDrawOpacity();
    Color4B color(c, a);
    // With a premultiplied texture the vertex colour has to be premultiplied as well, so opacity
    // goes into the red, green and blue channels and not just into alpha.
    if (texture->hasPremultipliedAlpha()) {
        color = Color4B(multiplyChannel(c.r, a), multiplyChannel(c.g, a), multiplyChannel(c.b, a), a);
    }
    Vertex* v = queue.addQuads(texture, blend_, static_cast<size_t>(sliceCount_));
    for (int s = 0; s < sliceCount_; ++s) {
        for (int i = 0; i < 4; ++i) {
            // Each slice fills four consecutive vertices: corner 1 of slice 2 is vertex 9.
            Vertex& out = v[s * 4 + i];
            const Vec2 p = transform.apply(slices_[s].corners[i]);
            out.x = p.x;
            out.y = p.y;
            out.r = color.r;
            out.g = color.g;
            out.b = color.b;
            out.a = color.a;
            out.u = slices_[s].uvs[i].x;
            out.v = slices_[s].uvs[i].y;
        }
    }
    // An occluder may be reported only if the area truly replaces what lies behind it. Any opacity
    // below 255, or a blend that mixes with the target, lets the background show through.
    if (opaqueInNode_.size.isEmpty() || a != 255 || !blend_.replacesTargetWhenOpaque()) return;
    // Only while the node stays upright on the target: then its rectangles stay rectangles.
    const bool upright =
        (transform.b == 0.0f && transform.c == 0.0f) || (transform.a == 0.0f && transform.d == 0.0f);
    // The first case covers plain scaling and half turns, the second quarter turns. At any other
    // angle the area would be a tilted shape that a Rect cannot describe, so the sprite is drawn
    // without an occluder.
    if (!upright) return;
    queue.addOccluder(transform.applyToRect(opaqueInNode_), static_cast<size_t>(sliceCount_));
}

}  // namespace eng
