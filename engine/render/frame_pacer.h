// Frame pacing on an OpenGL renderer: each presented frame is handed to the driver on its own, and
// the driver is never more than one frame behind.
#pragma once

#include <memory>

struct SDL_Window;

namespace eng {

/// Keeps the GL driver in step with the frames. After each present the frame is submitted with a
/// fence (glFenceSync, then glFlush), and the fence of the frame before is waited for: the driver
/// works on one frame while the next is built, never on a backlog. A fence is deleted a frame
/// after its wait, when the driver's threads are surely done with it.
///
/// Why: a swap does not always flush. Headless, SDL's offscreen driver presents to an EGL pbuffer,
/// where eglSwapBuffers does nothing at all, so Mesa's llvmpipe kept binning frame after frame
/// into one scene until the scene hit its size limit (36 MB), queued it, and went on into the
/// next; its rasterizer threads lagged, and it kept up to 64 such scenes (some 2.3 GB) allocated.
/// Paced, each scene holds one frame and at most two exist. With a real window the swap already
/// throttles and the wait returns at once.
///
/// Without sync objects (GL before 3.2 without GL_ARB_sync, GLES before 3.0) every frame is
/// finished instead (glFinish).
class FramePacer {
  public:
    enum class Mode { kNone, kFence, kFinish };

    FramePacer();
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    /// Binds to the GL context current now, which draws into `window`. Nothing is paced when no
    /// context is current (the software renderer).
    void attach(SDL_Window* window);
    /// After a frame was presented: submits it and waits for the one before.
    void framePresented();
    /// Deletes the pending fence; call while the context still exists.
    void detach();

    /// How frames are paced.
    Mode getMode() const { return mode_; }
    /// The sync objects alive: the last frame's, and the one before it, which is kept a frame
    /// longer than its wait (see framePresented). At most two.
    int getFencesHeld() const;

  private:
    struct Gl;
    bool makeCurrent();

    std::unique_ptr<Gl> gl_;
    Mode mode_ = Mode::kNone;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool warned_ = false;
};

}  // namespace eng
