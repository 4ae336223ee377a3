// The SDL2 view: a resizable, letterboxed, HiDPI-aware window, or a hidden headless one.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene/gl_view.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

class Image;
class RenderDevice;

/// The view over SDL2. Windowed: the normal video driver, a resizable window whose drawable
/// (in pixels, HiDPI included) is the frame; the design area is letterboxed into it; F11 toggles
/// desktop fullscreen. Headless (SDL_VIDEODRIVER=offscreen): a hidden window of the frame size
/// drawn by the same OpenGL renderer (Mesa's llvmpipe through EGL), so screenshots show exactly
/// what a window shows; time then advances by one animation interval per frame.
class GLViewImpl : public GLView {
  public:
    /// A window of the default size (a portrait frame of 640 x 1024 pixels, shrunk to fit the
    /// display), or a headless frame of that size when the video driver is "offscreen".
    static GLViewImpl* create(const std::string& name);
    /// A window of the given size in screen points (the frame is that times the HiDPI factor).
    static GLViewImpl* createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor = 1.0f,
                                      bool resizable = true);
    /// A headless view with a frame of the given pixels, whatever the environment says.
    static GLViewImpl* createHeadless(const std::string& name, const Size& frameSize);

    bool init(const std::string& name, const Size& windowSize, bool headless, bool resizable);
    GLViewImpl() = default;
    ~GLViewImpl() override;

    bool isHeadless() const override { return headless_; }
    void pollEvents() override;
    void waitEvents(float seconds) override;
    void render(const RenderQueue& queue, const Color4B& clearColor) override;
    void present() override;
    void end() override;
    void setFullscreen(bool fullscreen) override;

    /// Replaces the window's title (the view's name until then).
    void setWindowTitle(const std::string& title);

    /// What an SDL window event (SDL_WINDOWEVENT_*) means for the application: 1 it goes to the
    /// background (minimised, hidden, focus lost), 0 it comes back (restored, shown, maximised,
    /// focus gained), -1 neither.
    static int backgroundChangeFor(int windowEvent);

    RenderDevice* getRenderDevice() const { return device_.get(); }
    SDL_Window* getWindow() const { return window_; }
    /// The pixels of the frame just drawn (read it in the director's after-draw event, before the
    /// frame is presented). Autoreleased; none on failure.
    Image* captureFrame() const;

  private:
    void refreshFrameSize();
    Vec2 windowToFrame(float x, float y) const;
    int touchIdForFinger(long long finger, bool create);
    void handleEvent(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
    bool headless_ = false;
    bool mouseDown_ = false;
    std::map<long long, int> fingers_;
    int nextFingerId_ = 1;
};

}  // namespace eng
