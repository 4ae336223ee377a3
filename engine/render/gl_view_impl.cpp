// The SDL2 view: window or headless frame, events, drawing.
#include "engine/render/gl_view_impl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene/director.h"

namespace eng {
namespace {

// The default frame: portrait, like a phone.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 1024;

// SDL_GetCurrentVideoDriver() gives null until the video subsystem has started, and null counts as
// not headless here. init() therefore asks only after SDL_InitSubSystem.
bool driverIsHeadless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The letter, digit, keypad and F-key ranges are mapped by offset, so the KeyCode values of each
// range must stay consecutive and in SDL's order. For instance SDLK_c - SDLK_a is 2, which gives
// kA + 2. A key with no entry becomes kNone, and handleEvent passes nothing on for it.
KeyCode toKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::kA) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::k0) + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::kKp1) + (key - SDLK_KP_1));
    // SDL numbers keypad 0 after keypad 9, so it falls outside the range above and needs its own
    // test.
    if (key == SDLK_KP_0) return KeyCode::kKp0;
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::kF1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_ESCAPE:
        // The Android back button arrives as SDLK_AC_BACK and shares one code with Escape.
        case SDLK_AC_BACK:
            return KeyCode::kBack;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::kEnter;
        case SDLK_SPACE:
            return KeyCode::kSpace;
        case SDLK_TAB:
            return KeyCode::kTab;
        case SDLK_BACKSPACE:
            return KeyCode::kBackspace;
        case SDLK_LEFT:
            return KeyCode::kLeft;
        case SDLK_RIGHT:
            return KeyCode::kRight;
        case SDLK_UP:
            return KeyCode::kUp;
        case SDLK_DOWN:
            return KeyCode::kDown;
        case SDLK_PAGEUP:
            return KeyCode::kPageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::kPageDown;
        case SDLK_HOME:
            return KeyCode::kHome;
        case SDLK_END:
            return KeyCode::kEnd;
        default:
            return KeyCode::kNone;
    }
}

// SDL reads these attributes when it creates an OpenGL window, so they have to be set before
// SDL_CreateWindow; setting them later does not change an existing window.
void applyContextAttrs(const GLContextAttrs& attrs) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    // The buffer count is a switch, 0 or 1, while the next attribute carries the number of
    // samples: a multisamplingCount of 4 sets 1 and 4, and 0 sets 0 and 0.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
}

}  // namespace

int GLViewImpl::backgroundChangeFor(int windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        // Losing the focus counts as going to the background even when the window is still
        // visible.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return 1;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return 0;
        default:
            return -1;
    }
}

void GLViewImpl::setWindowTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

GLViewImpl* GLViewImpl::create(const std::string& name) {
    auto* view = new GLViewImpl();
    // The window is shrunk to fit the display once the video driver is known (in init).
    if (!view->init(name, Size(kDefaultWidth, kDefaultHeight), false, true)) {
        // A view that failed to start has not been autoreleased yet, so it is deleted directly.
        // Its destructor runs end(), which also frees whatever init() had already made.
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& name, const Rect& rect, float frameZoomFactor,
                                       bool resizable) {
    auto* view = new GLViewImpl();
    // Only the size of the rect is used, since init() centres the window. A 320 x 480 rect with a
    // zoom factor of 2 asks for 640 x 960.
    const Size size(rect.size.width * frameZoomFactor, rect.size.height * frameZoomFactor);
    if (!view->init(name, size, false, resizable)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewImpl* GLViewImpl::createHeadless(const std::string& name, const Size& frameSize) {
    auto* view = new GLViewImpl();
    if (!view->init(name, frameSize, true, false)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool GLViewImpl::init(const std::string& name, const Size& windowSize, bool headless, bool resizable) {
    setViewName(name);
    // SDL picks its driver when the video subsystem starts, so the hint has to come first. If
    // video is already running, its driver stays and the hint is not set.
    if (headless && !SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log(LogLevel::kError, "SDL video not started: %s", SDL_GetError());
        return false;
    }
    // A caller who asked for a window still gets a headless view when the driver that started is
    // an offscreen or dummy one.
    headless_ = headless || driverIsHeadless();

    // Sizes below one, zero and negative ones included, become 1, which also keeps the divisions
    // by w and h below valid.
    int w = std::max(1, static_cast<int>(windowSize.width));
    int h = std::max(1, static_cast<int>(windowSize.height));
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (headless_) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        if (resizable) flags |= SDL_WINDOW_RESIZABLE;
        SDL_Rect usable;
        // One factor serves both sides, and the 1.0 in the minimum means a window is never
        // enlarged. With 1440 x 900 usable, a 640 x 1024 window gets min(1, 2.07, 0.809), so it
        // becomes 517 x 828. If the bounds cannot be read, the requested size stands.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
            // Keep the window on the display, with its shape.
            const float fit = std::min({1.0f, 0.92f * usable.w / w, 0.92f * usable.h / h});
            w = std::max(1, static_cast<int>(w * fit));
            h = std::max(1, static_cast<int>(h * fit));
        }
    }
    if (hasGLContextAttrs()) applyContextAttrs(getGLContextAttrs());
    window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_ && hasGLContextAttrs()) {
        // A format the driver cannot give: its own defaults still draw the same pictures.
        log(LogLevel::kWarning, "OpenGL context attributes refused (%s); using the defaults", SDL_GetError());
        // The refused values would otherwise still apply to the second attempt.
        SDL_GL_ResetAttributes();
        window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!window_) {
        // Without OpenGL the software renderer still can draw.
        flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
        window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (!window_) {
        log(LogLevel::kError, "window not created: %s", SDL_GetError());
        return false;
    }
    // Mesa leaves allocations behind that leak checkers report as soon as its modules are
    // unloaded: hold one more reference to the GL library, so it stays until the process ends.
    static const bool glHeld = (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) != 0)
                                   ? SDL_GL_LoadLibrary(nullptr) == 0
                                   : false;
    (void)glHeld;
    device_.reset(RenderDevice::create(window_, !headless_));
    // The window already exists at this point. The create functions delete the view on failure,
    // and end() then destroys the window.
    if (!device_) return false;
    log(LogLevel::kDebug, "view \"%s\": %s driver, %s renderer%s", name.c_str(), SDL_GetCurrentVideoDriver(),
        device_->getDriverName().c_str(), headless_ ? ", headless" : "");
    // The frame takes the device's output size in pixels, which on a HiDPI display can be larger
    // than the w x h asked for.
    refreshFrameSize();
    return true;
}

GLViewImpl::~GLViewImpl() {
    end();
}

// The device goes first because it was created on the window. Both members are null afterwards, so
// the destructor can call this again after an explicit end(), and render(), present() and
// captureFrame() then do nothing.
void GLViewImpl::end() {
    device_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    // The video subsystem stays up (it is the process's), for the same reason the GL library does.
}

void GLViewImpl::refreshFrameSize() {
    if (!device_) return;
    const Size output = device_->getOutputSize();
    // setFrameSize is called only on a real change, which matters because render() comes through
    // here on every frame.
    if (!(output == getFrameSize())) setFrameSize(output.width, output.height);
}

// SDL reports the mouse in window points, while the frame is in pixels. In a 640 x 1024 window
// with a 1280 x 2048 frame, (100, 50) becomes (200, 100). A window without a size leaves the point
// unscaled, which avoids dividing by zero.
Vec2 GLViewImpl::windowToFrame(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size frame = getFrameSize();
    if (ww <= 0 || wh <= 0) return Vec2(x, y);
    return Vec2(x * frame.width / static_cast<float>(ww), y * frame.height / static_cast<float>(wh));
}

// SDL's finger ids can be any 64-bit value, so each finger gets a small number for as long as it
// is down. Numbers start at 1 because the mouse uses touch 0. With `create` false an unknown
// finger yields -1, and the caller drops the event.
int GLViewImpl::touchIdForFinger(long long finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    const int id = nextFingerId_++;
    fingers_[finger] = id;
    return id;
}

void GLViewImpl::handleEvent(const SDL_Event& e) {
    const Size frame = getFrameSize();
    switch (e.type) {
        case SDL_QUIT:
            Director::getInstance()->end();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setInBackground(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setInBackground(false);
            break;
        case SDL_WINDOWEVENT: {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    refreshFrameSize();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Director::getInstance()->end();
                    break;
                default:
                    break;
            }
            // The hidden headless window hears nothing of the player: its state is the program's.
            const int change = headless_ ? -1 : backgroundChangeFor(e.window.event);
            // The touches are cancelled before the view enters the background. Clearing mouseDown_
            // makes a later button release be ignored, so touch 0 is not ended after it was
            // cancelled.
            if (change == 1) {
                cancelAllTouches();
                mouseDown_ = false;
                setInBackground(true);
            } else if (change == 0) {
                setInBackground(false);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also send mouse events made from touches. They are skipped because the
            // finger events below already report the same contact.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            handleTouchBegin(0,
                             windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Without a held button, motion is mere hovering and has no touch to move.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            handleTouchMove(0, windowToFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            handleTouchEnd(0, windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window, so they are scaled by the
            // frame directly: 0.5 across a 640-pixel frame is 320.
            handleTouchBegin(touchIdForFinger(e.tfinger.fingerId, true),
                             Vec2(e.tfinger.x * frame.width, e.tfinger.y * frame.height));
            break;
        case SDL_FINGERMOTION: {
            const int id = touchIdForFinger(e.tfinger.fingerId, false);
            if (id >= 0) handleTouchMove(id, Vec2(e.tfinger.x * frame.width, e.tfinger.y * frame.height));
            break;
        }
        case SDL_FINGERUP: {
            const int id = touchIdForFinger(e.tfinger.fingerId, false);
            if (id < 0) break;
            fingers_.erase(e.tfinger.fingerId);
            handleTouchEnd(id, Vec2(e.tfinger.x * frame.width, e.tfinger.y * frame.height));
            // Numbering restarts only when no finger is down, so a number in use is not given out
            // twice. With fingers 1 and 2 down, lifting 1 and touching again gives 3.
            if (fingers_.empty()) nextFingerId_ = 1;
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so a held key reports a single press.
            if (e.key.repeat) break;
            // F11 is not consumed here: the key handler still receives it as well.
            if (e.key.keysym.sym == SDLK_F11 && !headless_) toggleFullscreen();
            if (KeyCode key = toKeyCode(e.key.keysym.sym); key != KeyCode::kNone) handleKey(key, true);
            break;
        case SDL_KEYUP:
            if (KeyCode key = toKeyCode(e.key.keysym.sym); key != KeyCode::kNone) handleKey(key, false);
            break;
        default:
            break;
    }
}

void GLViewImpl::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void GLViewImpl::waitEvents(float seconds) {
    if (headless_) return;
    // The null pointer leaves the event in the queue for pollEvents() to take. The time is cut to
    // whole milliseconds: 0.25 s waits up to 250 ms, and anything under 1 ms does not wait.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0f));
}

void GLViewImpl::render(const RenderQueue& queue, const Color4B& clearColor) {
    if (!device_) return;
    // The size is brought up to date before getViewportRect() is read, so a resize takes effect in
    // this same frame.
    refreshFrameSize();
    device_->renderFrame(queue, getViewportRect(), clearColor);
}

void GLViewImpl::present() {
    if (device_) device_->present();
}

void GLViewImpl::setFullscreen(bool fullscreen) {
    GLView::setFullscreen(fullscreen);
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // The switch can change the drawable's size, so the frame is updated now, not at the next
    // render.
    refreshFrameSize();
}

Image* GLViewImpl::captureFrame() const {
    if (!device_) return nullptr;
    const Size frame = getFrameSize();
    // The rectangle covers the whole frame, not just the viewport that render() draws into.
    return device_->readPixels(Rect(0.0f, 0.0f, frame.width, frame.height));
}

}  // namespace eng
