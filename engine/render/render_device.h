// The render device: SDL's renderer (OpenGL first), drawing render queues into the window or a texture.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/blend_func.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/render/frame_pacer.h"

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

class Image;
class RenderQueue;
class Texture;

/// Wraps one SDL_Renderer. The OpenGL driver comes first (GLES2 second); SDL's software renderer
/// is the last resort: it is far slower and cannot do premultiplied or other custom blend modes
/// (those quads then blend as normal alpha). SDL_RENDER_DRIVER in the environment overrides the
/// choice. Each batch of a render queue is one SDL_RenderGeometry call. On OpenGL, presenting
/// paces the frames (`FramePacer`): the driver is at most one frame behind, whatever the swap does.
class RenderDevice {
  public:
    /// Creates the renderer of a window; none when SDL cannot make any.
    static RenderDevice* create(SDL_Window* window, bool vsync);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// The device of the current view (textures are made on it), or none.
    static RenderDevice* current() { return current_; }
    /// Runs `hook` when the current device goes away, so caches can drop their textures.
    static void addPurgeHook(std::function<void()> hook);

    SDL_Renderer* getRenderer() const { return renderer_; }
    /// The SDL driver in use ("opengl", "opengles2", "software").
    const std::string& getDriverName() const { return driverName_; }
    bool isSoftware() const { return driverName_ == "software"; }
    /// The size of the window's drawable in pixels.
    Size getOutputSize() const;

    /// Draws a queue into the window: the whole frame is cleared to black, the viewport to
    /// `clearColor`, and drawing is clipped to the viewport (pixels, y down).
    void renderFrame(const RenderQueue& queue, const Rect& viewport, const Color4B& clearColor);
    /// Draws a queue into a render-target texture, after clearing it when `clear` is given.
    void renderToTexture(Texture* target, const RenderQueue& queue, const Color4B* clear);
    /// Clears a render-target texture.
    void clearTexture(Texture* target, const Color4B& color);
    /// Reads pixels of the window's frame (rect in pixels, y down) or of a render target.
    /// Render targets hold premultiplied colour: the image is marked so.
    Image* readPixels(const Rect& rect, Texture* target = nullptr);
    /// Shows the frame; on OpenGL, hands it to the driver and waits for the frame before it.
    void present();
    /// How presented frames are paced (none on the software renderer).
    FramePacer::Mode getFramePacing() const { return pacer_.getMode(); }

  private:
    friend class Texture;
    RenderDevice() = default;
    void draw(const RenderQueue& queue, const Rect* baseClip);
    int toSdlBlendMode(const BlendFunc& blend);
    void registerTexture(Texture* texture) { textures_.insert(texture); }
    void unregisterTexture(Texture* texture) { textures_.erase(texture); }

    static RenderDevice* current_;
    SDL_Renderer* renderer_ = nullptr;
    std::string driverName_;
    std::unordered_set<Texture*> textures_;
    std::vector<int> quadIndices_;
    std::vector<std::pair<BlendFunc, int>> blendModes_;
    FramePacer pacer_;
    bool warnedBlend_ = false;
};

}  // namespace eng
