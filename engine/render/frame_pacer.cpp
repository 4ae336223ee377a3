// Frame pacing over GL sync objects, with glFinish where there are none.
#include "engine/render/frame_pacer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

namespace eng {

namespace {

// Long enough for any real frame; a wait that still expires is dropped rather than hanging the loop.
constexpr GLuint64 kWaitNanoseconds = 5'000'000'000ull;

using GetStringFn = const GLubyte*(APIENTRY*)(GLenum);
using VoidFn = void(APIENTRY*)();

template <typename Fn>
Fn load(const char* name) {
    return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

// Sync objects are core from GL 3.2 and GLES 3.0 (and GL_ARB_sync before 3.2). The version string
// is "M.m ..." on desktop GL and "OpenGL ES M.m ..." on GLES.
bool hasSyncObjects() {
    const auto getString = load<GetStringFn>("glGetString");
    const auto* version = getString ? reinterpret_cast<const char*>(getString(GL_VERSION)) : nullptr;
    if (!version) return false;
    const char* es = std::strstr(version, "OpenGL ES");
    int major = 0, minor = 0;
    if (std::sscanf(es ? es + 9 : version, "%d.%d", &major, &minor) != 2) return false;
    if (es) return major >= 3;
    return major > 3 || (major == 3 && minor >= 2) || SDL_GL_ExtensionSupported("GL_ARB_sync");
}

}  // namespace

struct FramePacer::Gl {
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;
    VoidFn flush = nullptr;
    VoidFn finish = nullptr;
    GLsync pending = nullptr;  // the fence of the frame presented last
    GLsync waited = nullptr;   // the fence before it: signalled, kept until `pending` is
};

FramePacer::FramePacer() : gl_(std::make_unique<Gl>()) {}

FramePacer::~FramePacer() = default;

void FramePacer::attach(SDL_Window* window) {
    detach();
    context_ = SDL_GL_GetCurrentContext();
    window_ = window;
    if (!context_ || !window_) return;
    *gl_ = Gl{};
    gl_->flush = load<VoidFn>("glFlush");
    gl_->finish = load<VoidFn>("glFinish");
    if (hasSyncObjects()) {
        gl_->fenceSync = load<PFNGLFENCESYNCPROC>("glFenceSync");
        gl_->clientWaitSync = load<PFNGLCLIENTWAITSYNCPROC>("glClientWaitSync");
        gl_->deleteSync = load<PFNGLDELETESYNCPROC>("glDeleteSync");
    }
    if (gl_->fenceSync && gl_->clientWaitSync && gl_->deleteSync && gl_->flush) {
        mode_ = Mode::kFence;
    } else if (gl_->finish) {
        mode_ = Mode::kFinish;
    }
}

bool FramePacer::makeCurrent() {
    if (SDL_GL_GetCurrentContext() == context_) return true;
    return SDL_GL_MakeCurrent(window_, context_) == 0;
}

void FramePacer::framePresented() {
    if (mode_ == Mode::kNone || !makeCurrent()) return;
    if (mode_ == Mode::kFinish) {
        gl_->finish();
        return;
    }
    GLsync fence = gl_->fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl_->flush();  // this frame goes to the driver now, on its own
    if (GLsync previous = gl_->pending) {
        const GLenum result = gl_->clientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
        if ((result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED) && !warned_) {
            log(LogLevel::kWarning, "frame pacing: the previous frame %s",
                result == GL_WAIT_FAILED ? "could not be waited for" : "took more than 5 s");
            warned_ = true;
        }
        // A fence is deleted one frame after it was found signalled, not at once. Mesa's software
        // rasterizer counts a fence done while its raster thread still holds the fence's lock, and
        // a wait that finds the count complete returns without taking that lock: deleting at once
        // can free the fence under the thread's unlock (a corrupted heap, about once in three
        // million frames). A raster thread is done with a frame's fence before it starts on the
        // next, so once `previous` is signalled the fence before it is free to go.
        if (gl_->waited) gl_->deleteSync(gl_->waited);
        gl_->waited = previous;
    }
    gl_->pending = fence;
    // Without a fence nothing would hold the driver back: finish this frame instead.
    if (!fence && gl_->finish) gl_->finish();
}

int FramePacer::getFencesHeld() const {
    return (gl_->pending ? 1 : 0) + (gl_->waited ? 1 : 0);
}

void FramePacer::detach() {
    if ((gl_->pending || gl_->waited) && makeCurrent()) {
        // The last fence is waited for first, so that the one before it is surely free to go.
        if (gl_->pending) gl_->clientWaitSync(gl_->pending, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
        if (gl_->waited) gl_->deleteSync(gl_->waited);
        if (gl_->pending) gl_->deleteSync(gl_->pending);
    }
    gl_->pending = nullptr;
    gl_->waited = nullptr;
    mode_ = Mode::kNone;
    context_ = nullptr;
    window_ = nullptr;
}

}  // namespace eng
