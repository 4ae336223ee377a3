// The render device over SDL_Renderer.
#include "engine/render/render_device.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/base/render_queue.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace eng {

// draw() hands the queue's vertices to SDL by a pointer cast, without converting them. These
// checks stop the build if the two layouts drift apart.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position), "Vertex position");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color), "Vertex colour");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "Vertex texture coordinates");

// Set by create() to the newest device; the destructor clears it only if it still points to the
// device going away.
RenderDevice* RenderDevice::current_ = nullptr;

namespace {

// Built on first use, so a hook can be added before any device exists, even from another file's
// static initialiser. The list belongs to no device and is not emptied when one goes.
std::vector<std::function<void()>>& purgeHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// Translates the GL blend factors for SDL_ComposeCustomBlendMode. A factor outside the list counts
// as one.
SDL_BlendFactor toSdlFactor(uint32_t factor) {
    switch (factor) {
        case gl::kZero:
            return SDL_BLENDFACTOR_ZERO;
        case gl::kOne:
            return SDL_BLENDFACTOR_ONE;
        case gl::kSrcColor:
            return SDL_BLENDFACTOR_SRC_COLOR;
        case gl::kOneMinusSrcColor:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case gl::kSrcAlpha:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case gl::kOneMinusSrcAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case gl::kDstAlpha:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case gl::kOneMinusDstAlpha:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case gl::kDstColor:
            return SDL_BLENDFACTOR_DST_COLOR;
        case gl::kOneMinusDstColor:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default:
            return SDL_BLENDFACTOR_ONE;
    }
}

// Gives the index SDL_CreateRenderer expects, or -1 when SDL was built without that driver. To
// SDL_CreateRenderer, -1 means the first driver that fits the flags.
int findDriver(const char* name) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

// Rounds outwards so that a partly covered pixel is included: x from 10.3 to 20.2 becomes 10 to
// 21, a width of 11. An inverted rectangle gets size 0 instead of a negative one.
SDL_Rect toPixelRect(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.getMinX())), y0 = static_cast<int>(std::floor(r.getMinY()));
    const int x1 = static_cast<int>(std::ceil(r.getMaxX())), y1 = static_cast<int>(std::ceil(r.getMaxY()));
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Flat colour that is opaque everywhere gives its own colour under the alpha blends (the target
// weighs nothing), so it is drawn without blending: the same pixels, without reading the target,
// and the driver can drop what an opaque quad covers wholly.
bool coversOpaquely(const BlendFunc& blend, const Vertex* vertices, uint32_t count) {
    // Only these two blends weigh the target by one minus the source alpha, which is 0 at alpha
    // 255. An additive blend would still add the target.
    if (blend != BlendFunc::ALPHA_NON_PREMULTIPLIED && blend != BlendFunc::ALPHA_PREMULTIPLIED) return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (vertices[i].a != 255) return false;
    }
    return true;
}

}  // namespace

RenderDevice* RenderDevice::create(SDL_Window* window, bool vsync) {
    // Batching keeps SDL from flushing after every call once a driver is picked by name.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // Target textures are required because renderToTexture(), clearTexture() and readPixels() bind
    // textures as render targets.
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                               (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    SDL_Renderer* renderer = nullptr;
    // With index -1 SDL itself looks up the driver named in this variable. The flags are 0 so that
    // any driver can match, the software one included; vsync is therefore not requested here.
    if (const char* wanted = std::getenv("SDL_RENDER_DRIVER"); wanted && *wanted) {
        renderer = SDL_CreateRenderer(window, -1, 0);
    } else {
        // The order is the preference: desktop OpenGL first, then OpenGL ES 2. A driver that is
        // present but fails to make a renderer passes the turn to the next.
        for (const char* name : {"opengl", "opengles2"}) {
            const int index = findDriver(name);
            if (index < 0) continue;
            renderer = SDL_CreateRenderer(window, index, accelerated);
            if (renderer) break;
        }
        if (!renderer) {
            log(LogLevel::kWarning, "no OpenGL renderer (%s); falling back to SDL's software renderer",
                SDL_GetError());
            // If findDriver() gives -1, SDL still chooses by the software flag.
            renderer = SDL_CreateRenderer(window, findDriver("software"),
                                          SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
    }
    if (!renderer) {
        log(LogLevel::kError, "no renderer: %s", SDL_GetError());
        return nullptr;
    }
    auto* device = new RenderDevice();
    device->renderer_ = renderer;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) device->driverName_ = info.name;
    // A GL renderer leaves its context current once made.
    if (!device->isSoftware()) device->pacer_.attach(window);
    // A second device replaces the first here without destroying it. The first one's destructor
    // then skips the purge hooks and leaves this pointer alone.
    current_ = device;
    return device;
}

// The order matters. The hooks run while the renderer, the textures and current() still work, then
// the remaining textures are destroyed, and the renderer that made them goes last. The textures
// are walked through a copy, so the loop stays valid if destroy() changes `textures_`.
RenderDevice::~RenderDevice() {
    if (current_ == this) {
        for (auto& hook : purgeHooks()) hook();
        current_ = nullptr;
    }
    // Textures that outlive us (still referenced somewhere) become empty instead of dangling.
    for (Texture* texture : std::vector<Texture*>(textures_.begin(), textures_.end())) texture->destroy();
    // Done before the renderer goes, because the GL context goes with it.
    pacer_.detach();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

// Hooks stay for the rest of the run and are called whenever a current device is destroyed, so
// whatever they capture must live that long.
void RenderDevice::addPurgeHook(std::function<void()> hook) {
    purgeHooks().push_back(std::move(hook));
}

// The size is in pixels, which can exceed the window's size on high-density displays. It stays 0 x
// 0 if SDL cannot tell.
Size RenderDevice::getOutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// Looks the blend up in a small list first, so each custom mode is composed once per device. A
// composed mode may still be unsupported by the driver; draw() finds that out when it sets the
// mode.
int RenderDevice::toSdlBlendMode(const BlendFunc& blend) {
    for (const auto& [func, mode] : blendModes_) {
        if (func == blend) return mode;
    }
    SDL_BlendMode mode;
    if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        mode = SDL_BLENDMODE_BLEND;
    } else if (blend == BlendFunc::ADDITIVE) {
        mode = SDL_BLENDMODE_ADD;
    } else if (blend == BlendFunc::DISABLE) {
        mode = SDL_BLENDMODE_NONE;
    } else {
        // The alpha channel composes like premultiplied colour, so render targets keep a usable
        // coverage whatever the colour factors.
        mode = SDL_ComposeCustomBlendMode(toSdlFactor(blend.src), toSdlFactor(blend.dst),
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    }
    blendModes_.emplace_back(blend, static_cast<int>(mode));
    return static_cast<int>(mode);
}

// Goes through the batches in queue order, changing the clip only when it differs from the one
// applied. A batch's clip is an index into the queue's rectangles, or negative for none;
// `baseClip` limits both kinds when given. The caller must have bound the render target.
void RenderDevice::draw(const RenderQueue& queue, const Rect* baseClip) {
    const auto& vertices = queue.getVertices();
    const auto& clips = queue.getClipRects();
    int appliedClip = -2;  // nothing applied yet
    for (const RenderQueue::Batch& batch : queue.getBatches()) {
        if (batch.clip != appliedClip) {
            appliedClip = batch.clip;
            if (batch.clip < 0 && !baseClip) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                Rect clip = batch.clip < 0 ? *baseClip : clips[static_cast<size_t>(batch.clip)];
                // A batch's own clip can only narrow the base clip, so nothing escapes the visible
                // area.
                if (batch.clip >= 0 && baseClip) clip = baseClip->intersection(clip);
                const SDL_Rect r = toPixelRect(clip);
                SDL_RenderSetClipRect(renderer_, &r);
                // An empty clip rectangle means "no clip" to SDL: draw nothing instead.
                if (r.w == 0 || r.h == 0) appliedClip = -3;
            }
        }
        // Tested before the empty-clip check below, so a command runs even when its clip leaves
        // nothing to draw.
        if (batch.kind == RenderQueue::Batch::Kind::kCommand) {
            queue.getCommand(batch.command)();
            appliedClip = -2;  // the command may have changed the renderer's state
            continue;
        }
        // -3 marks the empty clip set above. It matches no clip index, so the next batch works out
        // its clip again.
        if (appliedClip == -3 || batch.vertexCount == 0) continue;
        SDL_Texture* texture = nullptr;
        if (batch.texture) {
            texture = batch.texture->getSDLTexture();
            if (!texture) continue;  // its device is gone
        }
        auto mode = static_cast<SDL_BlendMode>(toSdlBlendMode(batch.blend));
        if (!texture && coversOpaquely(batch.blend, vertices.data() + batch.firstVertex, batch.vertexCount))
            mode = SDL_BLENDMODE_NONE;
        // SDL keeps the blend mode on the texture for textured geometry and on the renderer for
        // plain colour, so the mode has to be set in the matching place.
        const int status =
            texture ? SDL_SetTextureBlendMode(texture, mode) : SDL_SetRenderDrawBlendMode(renderer_, mode);
        if (status != 0) {
            // The software renderer has no custom modes: blend normally rather than not at all.
            if (!warnedBlend_) {
                log(LogLevel::kWarning, "blend mode not supported by the %s renderer; using normal alpha",
                    driverName_.c_str());
                warnedBlend_ = true;
            }
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            }
        }
        // Each quad has four vertices and is drawn as two triangles, six indices. Vertices left
        // over after the last full four get no indices and are not drawn.
        const int quads = static_cast<int>(batch.vertexCount / 4);
        const size_t needed = static_cast<size_t>(quads) * 6;
        // The index list only grows and is shared by all batches. That works because the vertex
        // pointer passed below starts at the batch's first vertex, so indices always count from 0.
        // The second quad, for instance, has base 6 / 6 x 4 = 4 and gets 4, 5, 6, 6, 5, 7.
        while (quadIndices_.size() < needed) {
            const int base = static_cast<int>(quadIndices_.size() / 6) * 4;
            for (int i : {0, 1, 2, 2, 1, 3}) quadIndices_.push_back(base + i);
        }
        if (SDL_RenderGeometry(
                renderer_, texture, reinterpret_cast<const SDL_Vertex*>(vertices.data() + batch.firstVertex),
                static_cast<int>(batch.vertexCount), quadIndices_.data(), static_cast<int>(needed)) != 0) {
            log(LogLevel::kWarning, "batch not drawn: %s", SDL_GetError());
        }
    }
    // Otherwise the last batch's clip would still cut whatever is drawn next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Clears the whole window to black, so the area outside the viewport stays black, then paints the
// visible part of the viewport and draws the queue clipped to it.
void RenderDevice::renderFrame(const RenderQueue& queue, const Rect& viewport, const Color4B& clearColor) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Asked only after the target was set back to the window, because SDL reports the size of a
    // bound target texture instead.
    const Size output = getOutputSize();
    const Rect visible = viewport.intersection(Rect(0.0f, 0.0f, output.width, output.height));
    if (!(clearColor == Color4B::BLACK)) {
        const SDL_Rect r = toPixelRect(visible);
        // The fill must replace what is there; with blending on, a translucent clear colour would
        // mix with the black below.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderFillRect(renderer_, &r);
    }
    draw(queue, &visible);
}

// Fills the whole texture and then binds the earlier target again, so it can be called in the
// middle of other drawing. A red of 200 at alpha 128 is stored as 200 x 128 / 255 = 100. A texture
// without an SDL texture is skipped.
void RenderDevice::clearTexture(Texture* target, const Color4B& color) {
    if (!target || !target->getSDLTexture()) return;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target->getSDLTexture());
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Render targets hold premultiplied colour.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color.r * color.a / 255),
                           static_cast<Uint8>(color.g * color.a / 255),
                           static_cast<Uint8>(color.b * color.a / 255), color.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
}

// A null `clear` keeps the texture's content and draws over it. The previous target is bound again
// at the end, so calls may nest.
void RenderDevice::renderToTexture(Texture* target, const RenderQueue& queue, const Color4B* clear) {
    if (!target || !target->getSDLTexture()) return;
    if (clear) clearTexture(target, *clear);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target->getSDLTexture());
    // Without a base clip only the batches' own clips apply.
    draw(queue, nullptr);
    SDL_SetRenderTarget(renderer_, previous);
}

// Reads from `target`, or from whatever is bound when it is null. Returns null for an empty
// rectangle, a texture whose SDL texture is gone or a failed read. The image is autoreleased, so a
// caller that keeps it must retain it.
Image* RenderDevice::readPixels(const Rect& rect, Texture* target) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (target) {
        // Returning here is fine without restoring anything, as the target has not been changed
        // yet.
        if (!target->getSDLTexture()) return nullptr;
        SDL_SetRenderTarget(renderer_, target->getSDLTexture());
    }
    const SDL_Rect r = toPixelRect(rect);
    Image* image = nullptr;
    if (r.w > 0 && r.h > 0) {
        std::vector<uint8_t> rgba(static_cast<size_t>(r.w) * r.h * 4);
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba.data(), r.w * 4) == 0) {
            image = Image::create();
            // Pixels read from a given texture are marked premultiplied, as render targets hold
            // them; those read without one are marked straight.
            image->initWithRawData(rgba.data(), rgba.size(), r.w, r.h, 8, target != nullptr);
        } else {
            log(LogLevel::kWarning, "pixels not read: %s", SDL_GetError());
        }
    }
    if (target) SDL_SetRenderTarget(renderer_, previous);
    return image;
}

// The pacer is told after SDL_RenderPresent returns, so any wait for vsync inside that call is
// already over.
void RenderDevice::present() {
    SDL_RenderPresent(renderer_);
    pacer_.framePresented();
}

}  // namespace eng
