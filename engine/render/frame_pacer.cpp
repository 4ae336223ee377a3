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
        gl_->deleteSync(previous);
    }
    gl_->pending = fence;
    // Without a fence nothing would hold the driver back: finish this frame instead.
    if (!fence && gl_->finish) gl_->finish();
}

void FramePacer::detach() {
    if (gl_->pending && makeCurrent()) gl_->deleteSync(gl_->pending);
    gl_->pending = nullptr;
    mode_ = Mode::kNone;
    context_ = nullptr;
    window_ = nullptr;
}

}  // namespace eng
