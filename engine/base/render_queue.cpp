// The frame's draw list.
#include "engine/base/render_queue.h"

namespace eng {

void RenderQueue::clear() {
    vertices_.clear();
    batches_.clear();
    clipRects_.clear();
    clipStack_.clear();
    commands_.clear();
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
}

}  // namespace eng
