// The frame's draw list: textured quads in target pixels, batched by texture, blend and clip, with
// what an opaque picture hides left out.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/blend_func.h"
#include "engine/base/geometry.h"

namespace eng {

class Texture;

/// One corner of a quad: position in target pixels (y down), colour, texture coordinates (0..1).
/// The layout matches SDL_Vertex, so the renderer hands the list over without copying.
struct Vertex {
    float x = 0.0f, y = 0.0f;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0.0f, v = 0.0f;
};

/// What a visit of the scene graph produces and the renderer consumes. Nodes append quads in
/// drawing order; consecutive quads with the same texture, blend function and clip rectangle join
/// one batch, which the renderer draws with one call. Clearing keeps the capacity, so a steady
/// scene allocates nothing per frame.
class RenderQueue {
  public:
    struct Batch {
        enum class Kind : uint8_t { kQuads, kCommand };
        Kind kind = Kind::kQuads;
        const Texture* texture = nullptr;  ///< none: untextured (vertex colour only)
        BlendFunc blend;
        int clip = -1;  ///< index into getClipRects(), -1 for none
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;  ///< four per quad
        uint32_t command = 0;      ///< kCommand: index of the command
    };

    /// Forgets everything (keeps the memory for the next frame).
    void clear();

    /// Appends `count` quads and returns their 4 x count vertices to fill, each quad in the order
    /// top-left, bottom-left, top-right, bottom-right. The pointer is valid until the next append.
    Vertex* addQuads(const Texture* texture, const BlendFunc& blend, size_t count);

    /// Restricts what follows to a rectangle of target pixels (y down), intersected with the
    /// current one. Every push needs its pop.
    void pushClip(const Rect& pixels);
    void popClip();
    /// The current clip rectangle, or none.
    const Rect* currentClip() const;

    /// Runs `command` in order with the quads when the queue is rendered (for nodes that need the
    /// renderer itself, for example to switch render targets). Commands are barriers for
    /// occluders: what comes before one is never left out.
    void addCommand(std::function<void()> command);

    /// Declares that the last `ownQuads` quads appended cover every pixel of `pixels` (target
    /// pixels, y down) with opaque colour that replaces what lies below. The rectangle is narrowed
    /// to the current clip and the target bounds and rounded inwards to whole pixels. Of the quads
    /// appended before them (back to the last command), one whose bounds (within its clip) lie
    /// inside it is left out. An upright rectangle of flat colour that it covers in part by at least
    /// `kMinCutArea` pixels is cut into the bands around the covered part; any other quad it covers in part
    /// by at least `kMinClipArea` pixels is drawn whole but clipped to those bands (a draw call for each band
    /// it reaches, which only a large saving pays for). So exactly the same pixels are drawn but for those
    /// hidden. Other quads stay as they are, and quads appended afterwards are not affected.
    void addOccluder(const Rect& pixels, size_t ownQuads);
    /// The smallest covered part (in pixels) for which a flat quad is cut into bands.
    static constexpr float kMinCutArea = 1024.0f;
    /// The smallest covered part (in pixels) for which another quad is drawn clipped to them.
    static constexpr float kMinClipArea = 16384.0f;

    /// The area of the target that is visible (in target pixels); nodes may skip what lies outside.
    void setTargetBounds(const Rect& bounds) { targetBounds_ = bounds; }
    const Rect& getTargetBounds() const { return targetBounds_; }

    const std::vector<Vertex>& getVertices() const { return vertices_; }
    const std::vector<Batch>& getBatches() const { return batches_; }
    const std::vector<Rect>& getClipRects() const { return clipRects_; }
    const std::function<void()>& getCommand(uint32_t index) const { return commands_[index]; }
    size_t getQuadCount() const { return vertices_.size() / 4; }

  private:
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Rect> clipRects_;
    std::vector<int> clipStack_;
    std::vector<std::function<void()>> commands_;
    Rect targetBounds_;
    // The first batch after the last command: occluders reach back to there.
    uint32_t barrierBatch_ = 0;
    // The quads and batches of an occluded run written anew (kept between frames).
    std::vector<Vertex> scratch_;
    std::vector<Batch> batchScratch_;
};

}  // namespace eng
