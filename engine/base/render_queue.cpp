// The frame's draw list.
#include "engine/base/render_queue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

struct Bounds {
    float x0, y0, x1, y1;
};

Bounds boundsOf(const Vertex* q) {
    Bounds b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (int i = 1; i < 4; ++i) {
        b.x0 = std::min(b.x0, q[i].x);
        b.x1 = std::max(b.x1, q[i].x);
        b.y0 = std::min(b.y0, q[i].y);
        b.y1 = std::max(b.y1, q[i].y);
    }
    return b;
}

// How a quad's corners lie on the target: 1 upright with its first side (corner 0 to 2) across,
// 2 upright with it down (turned a right angle), 0 otherwise.
int uprightSides(const Vertex* q) {
    if (q[0].x == q[1].x && q[2].x == q[3].x && q[0].y == q[2].y && q[1].y == q[3].y) return 1;
    if (q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x) return 2;
    return 0;
}

bool ofOneColour(const Vertex* q) {
    for (int i = 1; i < 4; ++i) {
        if (q[i].r != q[0].r || q[i].g != q[0].g || q[i].b != q[0].b || q[i].a != q[0].a) return false;
    }
    return true;
}

// What an occluder does to a quad before it: nothing, leave it out, cut it into bands of its own
// (flat colour: every pixel of a band is the quad's one colour), or draw it whole but clipped
// to the bands around the occluder (textured: interpolated anew, a band's texture coordinates
// could differ from the whole quad's in the last bit, and so could a pixel).
enum class Fate { kKeep, kDrop, kBands, kClipped };

// Far enough to stand for the whole plane.
constexpr float kPlane = 1e6f;

// `clip`: the quad's clip rectangle, or none. The pixels it may touch are those of its bounds
// within the clip's whole pixels (the renderer rounds a clip outwards).
Fate fateOf(const Vertex* q, bool textured, const Rect* clip, const Rect& occluder) {
    Bounds b = boundsOf(q);
    if (clip) {
        b.x0 = std::max(b.x0, std::floor(clip->getMinX()));
        b.y0 = std::max(b.y0, std::floor(clip->getMinY()));
        b.x1 = std::min(b.x1, std::ceil(clip->getMaxX()));
        b.y1 = std::min(b.y1, std::ceil(clip->getMaxY()));
        // Clipped away: it draws nothing.
        if (b.x1 <= b.x0 || b.y1 <= b.y0) return Fate::kDrop;
    }
    const float ox0 = occluder.getMinX(), oy0 = occluder.getMinY();
    const float ox1 = occluder.getMaxX(), oy1 = occluder.getMaxY();
    if (b.x0 >= ox0 && b.x1 <= ox1 && b.y0 >= oy0 && b.y1 <= oy1) return Fate::kDrop;
    const float w = std::min(b.x1, ox1) - std::max(b.x0, ox0), h = std::min(b.y1, oy1) - std::max(b.y0, oy0);
    if (w <= 0 || h <= 0 || w * h < RenderQueue::kMinCutArea) return Fate::kKeep;
    if (!textured && uprightSides(q) != 0 && ofOneColour(q)) return Fate::kBands;
    return w * h < RenderQueue::kMinClipArea ? Fate::kKeep : Fate::kClipped;
}

// The bands around an occluder: above and below it across the whole plane, left and right of it
// between them. Their inner edges are the occluder's whole pixels, so every pixel centre outside
// the occluder falls in exactly one of them.
void bandsAround(const Rect& occluder, Bounds (&bands)[4]) {
    const float ox0 = occluder.getMinX(), oy0 = occluder.getMinY();
    const float ox1 = occluder.getMaxX(), oy1 = occluder.getMaxY();
    bands[0] = {-kPlane, -kPlane, kPlane, oy0};
    bands[1] = {-kPlane, oy1, kPlane, kPlane};
    bands[2] = {-kPlane, oy0, ox0, oy1};
    bands[3] = {ox1, oy0, kPlane, oy1};
}

// The flat quad as its parts in the bands (4 vertices each, at most 4 parts). The outer edges keep the quad's
// own coordinates and the inner ones are whole pixels, so every pixel centre falls in exactly one part, as in
// the whole quad.
size_t cutIntoBands(const Vertex* q, const Bounds (&bands)[4], Vertex (&out)[16]) {
    const Bounds b = boundsOf(q);
    size_t n = 0;
    for (const Bounds& band : bands) {
        const float x0 = std::max(b.x0, band.x0), x1 = std::min(b.x1, band.x1);
        const float y0 = std::max(b.y0, band.y0), y1 = std::min(b.y1, band.y1);
        if (x1 <= x0 || y1 <= y0) continue;
        for (const auto& [x, y] :
             {std::pair{x0, y0}, std::pair{x0, y1}, std::pair{x1, y0}, std::pair{x1, y1}}) {
            Vertex& v = out[n++];
            v = q[0];
            v.x = x;
            v.y = y;
        }
    }
    return n;
}

}  // namespace

void RenderQueue::clear() {
    vertices_.clear();
    batches_.clear();
    clipRects_.clear();
    clipStack_.clear();
    commands_.clear();
    barrierBatch_ = 0;
}

Vertex* RenderQueue::addQuads(const Texture* texture, const BlendFunc& blend, size_t count) {
    const int clip = clipStack_.empty() ? -1 : clipStack_.back();
    const auto first = static_cast<uint32_t>(vertices_.size());
    const auto added = static_cast<uint32_t>(count * 4);
    Batch* last = batches_.empty() ? nullptr : &batches_.back();
    if (last && last->kind == Batch::Kind::kQuads && last->texture == texture && last->blend == blend &&
        last->clip == clip) {
        last->vertexCount += added;
    } else {
        Batch batch;
        batch.texture = texture;
        batch.blend = blend;
        batch.clip = clip;
        batch.firstVertex = first;
        batch.vertexCount = added;
        batches_.push_back(batch);
    }
    vertices_.resize(vertices_.size() + added);
    return vertices_.data() + first;
}

void RenderQueue::pushClip(const Rect& pixels) {
    Rect clip = pixels;
    if (const Rect* outer = currentClip()) clip = outer->intersection(pixels);
    clipStack_.push_back(static_cast<int>(clipRects_.size()));
    clipRects_.push_back(clip);
}

void RenderQueue::popClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

const Rect* RenderQueue::currentClip() const {
    return clipStack_.empty() ? nullptr : &clipRects_[static_cast<size_t>(clipStack_.back())];
}

void RenderQueue::addCommand(std::function<void()> command) {
    Batch batch;
    batch.kind = Batch::Kind::kCommand;
    batch.clip = clipStack_.empty() ? -1 : clipStack_.back();
    batch.firstVertex = static_cast<uint32_t>(vertices_.size());
    batch.command = static_cast<uint32_t>(commands_.size());
    commands_.push_back(std::move(command));
    batches_.push_back(batch);
    barrierBatch_ = static_cast<uint32_t>(batches_.size());
}

void RenderQueue::addOccluder(const Rect& pixels, size_t ownQuads) {
    Rect area = pixels;
    if (const Rect* clip = currentClip()) area = area.intersection(*clip);
    if (!targetBounds_.size.isEmpty()) area = area.intersection(targetBounds_);
    const float x0 = std::ceil(area.getMinX()), y0 = std::ceil(area.getMinY());
    const float x1 = std::floor(area.getMaxX()), y1 = std::floor(area.getMaxY());
    if (x1 <= x0 || y1 <= y0 || vertices_.size() < ownQuads * 4) return;
    const Rect occluder(x0, y0, x1 - x0, y1 - y0);
    const size_t end = vertices_.size() - ownQuads * 4;
    // Most occluders hide nothing: look before writing anything.
    size_t b = barrierBatch_;
    for (; b < batches_.size(); ++b) {
        const Batch& batch = batches_[b];
        const size_t to = std::min<size_t>(batch.firstVertex + batch.vertexCount, end);
        size_t v = batch.firstVertex;
        const Rect* clip = batch.clip >= 0 ? &clipRects_[static_cast<size_t>(batch.clip)] : nullptr;
        while (v < to && fateOf(&vertices_[v], batch.texture != nullptr, clip, occluder) == Fate::kKeep)
            v += 4;
        if (v < to) break;
    }
    if (b >= batches_.size()) return;

    // The bands reach across the whole plane: the target bounds may have been narrowed to a clip
    // that the quads before did not have.
    Bounds bands[4];
    bandsAround(occluder, bands);
    // A clipped quad's band: the band within the quad's whole pixels and its own clip (none: -2).
    auto bandClip = [&](const Bounds& band, const Bounds& quad, int source) {
        Rect r(std::max(band.x0, std::floor(quad.x0)), std::max(band.y0, std::floor(quad.y0)), 0, 0);
        r.size = Size(std::min(band.x1, std::ceil(quad.x1)) - r.origin.x,
                      std::min(band.y1, std::ceil(quad.y1)) - r.origin.y);
        if (r.size.isEmpty()) return -2;
        if (source >= 0) r = r.intersection(clipRects_[static_cast<size_t>(source)]);
        if (r.size.isEmpty()) return -2;
        clipRects_.push_back(r);
        return static_cast<int>(clipRects_.size()) - 1;
    };

    // The batches from the first one with a hidden quad are written anew.
    const uint32_t start = batches_[b].firstVertex;
    scratch_.clear();
    batchScratch_.clear();
    auto append = [&](const Batch& like, int clip, const Vertex* from, size_t count) {
        if (count == 0) return;
        if (batchScratch_.empty() || batchScratch_.back().texture != like.texture ||
            !(batchScratch_.back().blend == like.blend) || batchScratch_.back().clip != clip) {
            Batch batch = like;
            batch.clip = clip;
            batch.firstVertex = start + static_cast<uint32_t>(scratch_.size());
            batch.vertexCount = 0;
            batchScratch_.push_back(batch);
        }
        scratch_.insert(scratch_.end(), from, from + count);
        batchScratch_.back().vertexCount += static_cast<uint32_t>(count);
    };
    for (size_t i = b; i < batches_.size(); ++i) {
        const Batch& batch = batches_[i];
        const uint32_t from = batch.firstVertex, to = from + batch.vertexCount;
        // A copy: the clip rectangles grow below.
        const Rect clipRect = batch.clip >= 0 ? clipRects_[static_cast<size_t>(batch.clip)] : Rect::ZERO;
        const Rect* clip = batch.clip >= 0 ? &clipRect : nullptr;
        for (uint32_t v = from; v < to; v += 4) {
            const Vertex* q = vertices_.data() + v;
            switch (v < end ? fateOf(q, batch.texture != nullptr, clip, occluder) : Fate::kKeep) {
                case Fate::kKeep:
                    append(batch, batch.clip, q, 4);
                    break;
                case Fate::kDrop:
                    break;
                case Fate::kBands: {
                    Vertex parts[16];
                    append(batch, batch.clip, parts, cutIntoBands(q, bands, parts));
                    break;
                }
                case Fate::kClipped: {
                    const Bounds qb = boundsOf(q);
                    for (const Bounds& band : bands) {
                        const int clip = bandClip(band, qb, batch.clip);
                        if (clip >= 0) append(batch, clip, q, 4);
                    }
                    break;
                }
            }
        }
    }
    vertices_.resize(start);
    vertices_.insert(vertices_.end(), scratch_.begin(), scratch_.end());
    batches_.resize(b);
    batches_.insert(batches_.end(), batchScratch_.begin(), batchScratch_.end());
}

}  // namespace eng
