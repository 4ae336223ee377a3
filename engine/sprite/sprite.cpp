// Sprites.
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/sprite_frame_cache.h"

namespace eng {
namespace {

// Whether a quad's corners (top-left, bottom-left, top-right, bottom-right of the picture) lie
// upright on the target: turned by right angles at most.
bool isUpright(const Vec2 (&p)[4]) {
    // The comparisons are exact, with no tolerance. The first case has the picture's left edge
    // vertical and its top edge horizontal, mirrored or half turned included; the second is a
    // quarter turn, where those edges change places. A corner off by one rounding step makes the
    // answer false.
    return (p[0].x == p[1].x && p[0].y == p[2].y && p[2].x == p[3].x && p[1].y == p[3].y) ||
           (p[0].y == p[1].y && p[0].x == p[2].x && p[2].y == p[3].y && p[1].x == p[3].x);
}

}  // namespace

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(std::string_view filename) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture);
}

Sprite* Sprite::create(std::string_view filename, const Rect& rect) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

// The new sprite belongs to this function until autorelease() hands it to the pool, so a failed
// init has to delete it here. Afterwards a caller that wants to keep it must retain it or add it
// to a parent.
Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    auto* sprite = new Sprite();
    if (!sprite->initWithTexture(texture, rect, rotated)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new Sprite();
    if (!sprite->initWithSpriteFrame(frame)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        // A string_view need not end in a null character, so the length goes in as the precision,
        // which printf formats take as an int.
        log(LogLevel::kWarning, "no sprite frame named %.*s", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// A null texture is accepted here, unlike in the factories: the rectangle is still set, and draw()
// then fills it with the plain colour.
bool Sprite::initWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    init();
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    setSpriteFrame(frame);
    // A null frame leaves the sprite initialised but without a rectangle, and the false result
    // makes createWithSpriteFrame delete it.
    return frame != nullptr;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

void Sprite::setTexture(Texture* texture) {
    if (texture == texture_) return;
    // The new texture is retained before the old one is released, so the old one's release cannot
    // take the new one with it. The texture rectangle stays as it was; a sprite that never had one
    // still draws nothing.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    // The blend function follows the texture only until setBlendFunc is called; from then on a
    // change of texture leaves it alone.
    if (!blendSet_) {
        blend_ = texture_ && texture_->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                               : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
    // The texture coordinates are fractions of the texture's size, so the same rectangle needs new
    // ones on another texture.
    quadDirty_ = true;
}

void Sprite::setTexture(std::string_view filename) {
    setTexture(TextureCache::getInstance()->addImage(filename));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retaining first keeps the frame alive when it is the one already set, where releasing first
    // could destroy it.
    frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    setTexture(frame->getTexture());
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    offset_ = frame->getOffset();
    originalSize_ = frame->getOriginalSize();
    hasRect_ = true;
    // The size goes back to the frame's untrimmed size, so a stretch set earlier through
    // setContentSize is lost with each new frame.
    Node::setContentSize(originalSize_);
    quadDirty_ = true;
}

void Sprite::setSpriteFrame(std::string_view name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        setSpriteFrame(frame);
}

// Without a set frame the result is built from the current rectangle and is not stored in frame_.
// A flat-coloured sprite has no texture to build from and gives null.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (frame_) return frame_;
    if (!texture_) return nullptr;
    return SpriteFrame::createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame) return false;
    // Compares what is shown, not the pointers, so another frame object with the same texture,
    // rectangle, turn and offset counts as displayed.
    return frame->getTexture() == texture_ && frame->getRect() == rect_ && frame->isRotated() == rotated_ &&
           frame->getOffset() == offset_;
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // The frame no longer describes what is shown, so it is dropped and getSpriteFrame() builds
    // one from the rectangle instead. The texture survives this because texture_ holds its own
    // reference.
    if (frame_) {
        frame_->release();
        frame_ = nullptr;
    }
    rect_ = rect;
    rotated_ = rotated;
    offset_ = Vec2::ZERO;
    // With the offset at zero, a larger untrimmed size centres the rectangle: 20 pixels shown in a
    // width of 30 leave 5 empty on either side.
    originalSize_ = untrimmedSize.isEmpty() ? rect.size : untrimmedSize;
    hasRect_ = true;
    Node::setContentSize(originalSize_);
    quadDirty_ = true;
}

void Sprite::setFlippedX(bool flipped) {
    flipX_ = flipped;
    quadDirty_ = true;
}

void Sprite::setFlippedY(bool flipped) {
    flipY_ = flipped;
    quadDirty_ = true;
}

void Sprite::setBlendFunc(const BlendFunc& blend) {
    // The quad's geometry does not depend on the blend function, so it need not be recomputed.
    blend_ = blend;
    blendSet_ = true;
}

void Sprite::setOpening(const Rect& opening) {
    opening_ = opening;
    quadDirty_ = true;
}

void Sprite::setOpaqueArea(const Rect& area) {
    opaque_ = area;
    quadDirty_ = true;
}

void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    quadDirty_ = true;
}

// Runs from draw() when a setter has marked the quad dirty, so several changes between two draws
// cost one computation. It derives the corners, the fractions of the two declared areas and the
// texture coordinates.
void Sprite::updateQuad() {
    quadDirty_ = false;
    const Size& content = getContentSize();
    const Size original = originalSize_.isEmpty() ? rect_.size : originalSize_;
    const float sx = original.width > 0.0f ? content.width / original.width : 1.0f;
    const float sy = original.height > 0.0f ? content.height / original.height : 1.0f;
    // The trimmed picture within the untrimmed one (y down), then in node space (y up).
    const float left = (original.width - rect_.size.width) / 2.0f + offset_.x;
    // The offset points up while top counts down, hence the minus. With an untrimmed size of
    // 100x80, a rectangle of 60x40 and offset (5, 10), left is 25 and top is 10, so x runs from 25
    // to 85 and y from 30 to 70.
    const float top = (original.height - rect_.size.height) / 2.0f - offset_.y;
    float x0 = left, x1 = left + rect_.size.width;
    float y1 = original.height - top, y0 = y1 - rect_.size.height;
    // Mirrors about the middle of the untrimmed picture, so the trimmed margins change sides: 25
    // to 85 in a width of 100 becomes 15 to 75. x0 stays the smaller; the picture itself is
    // mirrored by swapping the texture coordinates below.
    if (flipX_) {
        std::swap(x0, x1);
        x0 = original.width - x0;
        x1 = original.width - x1;
    }
    if (flipY_) {
        std::swap(y0, y1);
        y0 = original.height - y0;
        y1 = original.height - y1;
    }
    // The opening and the opaque area in the trimmed picture, as fractions of it; the flips
    // mirror the fractions as they mirror the corners. False when nothing of it is left.
    auto fractionsOf = [&](const Rect& r, float(&f)[4]) {
        if (r.size.isEmpty() || rect_.size.width <= 0 || rect_.size.height <= 0) return false;
        const float w = rect_.size.width, h = rect_.size.height;
        // With left 25 and width 60, an area from x 40 to 55 gives 0.25 to 0.5, and 0.5 to 0.75
        // once flipped. Parts in the trimmed margin are clamped away; an area wholly inside the
        // margin collapses to zero width and is refused below.
        float fx0 = std::clamp((r.getMinX() - left) / w, 0.0f, 1.0f);
        float fx1 = std::clamp((r.getMaxX() - left) / w, 0.0f, 1.0f);
        float fy0 = std::clamp((r.getMinY() - top) / h, 0.0f, 1.0f);
        float fy1 = std::clamp((r.getMaxY() - top) / h, 0.0f, 1.0f);
        if (flipX_) std::tie(fx0, fx1) = std::pair(1.0f - fx1, 1.0f - fx0);
        if (flipY_) std::tie(fy0, fy1) = std::pair(1.0f - fy1, 1.0f - fy0);
        if (fx1 <= fx0 || fy1 <= fy0) return false;
        f[0] = fx0;
        f[1] = fx1;
        f[2] = fy0;
        f[3] = fy1;
        return true;
    };
    float f[4];
    // Equal bounds mean no opening, which is what draw() tests, so a former opening must be
    // cleared before the new one is tried.
    openX0_ = openX1_ = openY0_ = openY1_ = 0;
    if (fractionsOf(opening_, f))
        std::tie(openX0_, openX1_, openY0_, openY1_) = std::tie(f[0], f[1], f[2], f[3]);
    opaqueX0_ = opaqueX1_ = opaqueY0_ = opaqueY1_ = 0;
    // The half pixel is taken in picture pixels, before any stretching. An area one pixel wide or
    // less has nothing left and declares nothing.
    const Rect inner(opaque_.getMinX() + 0.5f, opaque_.getMinY() + 0.5f, opaque_.size.width - 1.0f,
                     opaque_.size.height - 1.0f);
    if (!opaque_.size.isEmpty() && fractionsOf(inner, f))
        std::tie(opaqueX0_, opaqueX1_, opaqueY0_, opaqueY1_) = std::tie(f[0], f[1], f[2], f[3]);
    corners_[0] = Vec2(x0 * sx, y1 * sy);
    corners_[1] = Vec2(x0 * sx, y0 * sy);
    corners_[2] = Vec2(x1 * sx, y1 * sy);
    corners_[3] = Vec2(x1 * sx, y0 * sy);
    // A flat rectangle needs no texture coordinates; its corners and fractions are complete by
    // now.
    if (!texture_) return;
    // Texture coordinates of the trimmed picture's corners, mirrored with the flips.
    const float tw = static_cast<float>(texture_->getPixelsWide()),
                th = static_cast<float>(texture_->getPixelsHigh());
    if (tw <= 0.0f || th <= 0.0f) return;
    Vec2 tl, bl, tr, br;
    const float rx = rect_.origin.x, ry = rect_.origin.y, rw = rect_.size.width, rh = rect_.size.height;
    // The rectangle's size is that of the upright picture, so a turned one covers height by width
    // in the texture. At origin (10, 20) with size 60x40 it spans x 10 to 50 and y 20 to 80, and
    // the picture's top left is at (50, 20).
    if (rotated_) {
        // Stored turned clockwise: (x, y) of the picture is at (rx + rh - y, ry + x).
        tl = Vec2(rx + rh, ry);
        tr = Vec2(rx + rh, ry + rw);
        bl = Vec2(rx, ry);
        br = Vec2(rx, ry + rw);
    } else {
        tl = Vec2(rx, ry);
        tr = Vec2(rx + rw, ry);
        bl = Vec2(rx, ry + rh);
        br = Vec2(rx + rw, ry + rh);
    }
    if (flipX_) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (flipY_) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    // Clamped: a rectangle reaching past the texture would make the renderer refuse the batch.
    auto uv = [tw, th](const Vec2& p) {
        return Vec2(std::clamp(p.x / tw, 0.0f, 1.0f), std::clamp(p.y / th, 0.0f, 1.0f));
    };
    uvs_[0] = uv(tl);
    uvs_[1] = uv(bl);
    uvs_[2] = uv(tr);
    uvs_[3] = uv(br);
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (!hasRect_ || getDrawOpacity() == 0) return;
    // A texture without its SDL texture skips the draw, while no texture at all goes on as a flat
    // rectangle.
    if (texture_ && !texture_->getSDLTexture()) return;
    if (quadDirty_) updateQuad();
    Vec2 p[4];
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        p[i] = transform.apply(corners_[i]);
        minX = i ? std::min(minX, p[i].x) : p[i].x;
        maxX = i ? std::max(maxX, p[i].x) : p[i].x;
        minY = i ? std::min(minY, p[i].y) : p[i].y;
        maxY = i ? std::max(maxY, p[i].y) : p[i].y;
    }
    // Off the target: nothing to draw.
    const Rect& bounds = queue.getTargetBounds();
    // Tests the box around the transformed corners, so a turned sprite may pass although no pixel
    // of it is visible. Empty bounds switch the test off.
    if (!bounds.size.isEmpty() && (maxX < bounds.getMinX() || minX > bounds.getMaxX() ||
                                   maxY < bounds.getMinY() || minY > bounds.getMaxY())) {
        return;
    }
    const Color3B& c = getDrawColor();
    const uint8_t a = getDrawOpacity();
    Color4B color(c, a);
    // Premultiplied pixels already carry their alpha in the colour, so the tint must be scaled by
    // the opacity as well, or a fading sprite would stay too bright.
    if (texture_ && texture_->hasPremultipliedAlpha()) {
        color = Color4B(multiplyChannel(c.r, a), multiplyChannel(c.g, a), multiplyChannel(c.b, a), a);
    }
    // The picture may take one quad or up to four bands; the difference in count tells the queue
    // how many of the last quads are the sprite's own.
    const size_t before = queue.getQuadCount();
    // The bands replace the single quad only when every condition holds and drawAroundOpening
    // returns true. When it returns false it has appended nothing, so the whole quad can follow
    // without drawing twice.
    if (!(texture_ && openX1_ > openX0_ && blend_.keepsTargetUnderClear(texture_->hasPremultipliedAlpha()) &&
          drawAroundOpening(queue, p, color))) {
        Vertex* v = queue.addQuads(texture_, blend_, 1);
        for (int i = 0; i < 4; ++i) {
            v[i].x = p[i].x;
            v[i].y = p[i].y;
            v[i].r = color.r;
            v[i].g = color.g;
            v[i].b = color.b;
            v[i].a = color.a;
            v[i].u = uvs_[i].x;
            v[i].v = uvs_[i].y;
        }
    }
    if (opaqueX1_ > opaqueX0_ && a == 255 && blend_.replacesTargetWhenOpaque())
        declareOpaqueArea(queue, p, queue.getQuadCount() - before);
}

void Sprite::declareOpaqueArea(RenderQueue& queue, const Vec2 (&p)[4], size_t ownQuads) const {
    // Turned by other angles the area is no rectangle of the target.
    if (!isUpright(p)) return;
    auto lerp = [](const Vec2& a, const Vec2& b, float f) { return f >= 1.0f ? b : a + (b - a) * f; };
    auto at = [&](float fx, float fy) { return lerp(lerp(p[0], p[2], fx), lerp(p[1], p[3], fx), fy); };
    // With p[0] at (0, 100), p[3] at (200, 0) and fractions 0.25 to 0.75 across and 0.1 to 0.9
    // down, a is (50, 90) and b is (150, 10). The rectangle is then (50, 10, 100, 80); min and max
    // are needed because a turn or mirroring changes which corner is lower.
    const Vec2 a = at(opaqueX0_, opaqueY0_), b = at(opaqueX1_, opaqueY1_);
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    queue.addOccluder(Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0), ownQuads);
}

bool Sprite::drawAroundOpening(RenderQueue& queue, const Vec2 (&p)[4], const Color4B& color) {
    // Only upright on the target (turned by right angles at most): then the bands' edges lie
    // exactly on the lines of the whole quad, and every pixel is covered once, as by one quad.
    // Turned by other angles, a rounded corner of a band could miss or double a pixel.
    if (!isUpright(p)) return false;
    // A point of the quad at fractions (fx across, fy down): the quad is a parallelogram, so
    // positions and texture coordinates interpolate alike.
    // The quad's own corners are kept exactly, so its outline is the one a single quad has.
    auto lerp = [](const Vec2& a, const Vec2& b, float f) { return f >= 1.0f ? b : a + (b - a) * f; };
    auto at = [&](float fx, float fy, Vertex& v) {
        const Vec2 top = lerp(p[0], p[2], fx), bottom = lerp(p[1], p[3], fx);
        const Vec2 tuv = lerp(uvs_[0], uvs_[2], fx), buv = lerp(uvs_[1], uvs_[3], fx);
        const Vec2 pos = lerp(top, bottom, fy), uv = lerp(tuv, buv, fy);
        v.x = pos.x;
        v.y = pos.y;
        v.u = uv.x;
        v.v = uv.y;
        v.r = color.r;
        v.g = color.g;
        v.b = color.b;
        v.a = color.a;
    };
    struct Band {
        float x0, x1, y0, y1;
    };
    // The first two bands take the full width above and below the opening, the others only the
    // height between them, so none overlap. An opening from 0.25 to 0.75 both ways leaves out a
    // quarter of the quad.
    const Band bands[4] = {{0.0f, 1.0f, 0.0f, openY0_},
                           {0.0f, 1.0f, openY1_, 1.0f},
                           {0.0f, openX0_, openY0_, openY1_},
                           {openX1_, 1.0f, openY0_, openY1_}};
    for (const Band& band : bands) {
        // An opening that reaches an edge of the picture leaves no band on that side.
        if (band.x1 <= band.x0 || band.y1 <= band.y0) continue;
        Vertex* v = queue.addQuads(texture_, blend_, 1);
        at(band.x0, band.y0, v[0]);
        at(band.x0, band.y1, v[1]);
        at(band.x1, band.y0, v[2]);
        at(band.x1, band.y1, v[3]);
    }
    // True even if the opening covers the whole picture and no band was appended; draw() must not
    // add the full quad then.
    return true;
}

}  // namespace eng
