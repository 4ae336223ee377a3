// The view: frame size, design resolution and its policy, conversions, and the platform hooks.
#pragma once

#include <map>
#include <string>

#include "engine/base/affine_transform.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/core/ref.h"
#include "engine/scene/touch.h"

namespace eng {

class RenderQueue;

/// How the design area is fitted into the frame.
enum class ResolutionPolicy {
    kExactFit,     ///< stretched to fill, aspect not kept
    kNoBorder,     ///< scaled to cover the frame, aspect kept, edges cut
    kShowAll,      ///< scaled to fit inside the frame, aspect kept, letterboxed
    kFixedHeight,  ///< the design height fills the frame; the design width follows the frame
    kFixedWidth,   ///< the design width fills the frame; the design height follows the frame
};

/// The pixel format a platform view asks of OpenGL for its context: bits of each colour channel,
/// of the depth and the stencil buffer, and the samples of multisampling (0: none).
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

/// The frame (the drawable, in pixels) and the design resolution the game is written in.
/// Frame pixels have their origin at the top left, y down; design units have their origin at the
/// lower left of the design area, y up. This class has no window: the platform view derives from
/// it and implements the hooks; on its own it serves tests and tools without a display.
class GLView : public Ref {
  public:
    /// A view without a window (nothing is drawn, events come only from the handle* calls).
    static GLView* create(const Size& frameSize);
    bool init(const Size& frameSize);
    GLView() = default;
    ~GLView() override;

    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// Frame pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The part of the design area that is on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }
    /// Where the design area lies in the frame (pixels, y down); outside it is the letterbox.
    Rect getViewportRect() const;
    /// Frame pixels (y down) to design units (y up), and back.
    Vec2 convertToDesign(const Vec2& framePixel) const;
    Vec2 convertToFrame(const Vec2& designPoint) const;
    /// The map from design units to frame pixels that drawing uses.
    AffineTransform getDesignToFrameTransform() const;

    /// Touch input in frame pixels, from the platform (or a test).
    void handleTouchBegin(int id, const Vec2& framePixel);
    void handleTouchMove(int id, const Vec2& framePixel);
    void handleTouchEnd(int id, const Vec2& framePixel);
    void handleTouchCancel(int id, const Vec2& framePixel);
    /// Cancels every touch still down (when the window loses focus, for example).
    void cancelAllTouches();
    void handleKey(KeyCode key, bool pressed);
    /// Tells the application once per change that it went to the background or came back.
    void setInBackground(bool background);
    bool isInBackground() const { return background_; }

    // Platform hooks; the base does nothing.
    /// True when frames are not shown to anyone: time then advances by exactly one animation
    /// interval per frame, as fast as possible.
    virtual bool isHeadless() const { return true; }
    virtual void pollEvents() {}
    /// Blocks until an event arrives or `seconds` pass (windowed idle and background).
    virtual void waitEvents(float seconds);
    /// Draws a frame's queue, after clearing with a colour; `present` shows it.
    virtual void render(const RenderQueue& queue, const Color4B& clearColor);
    virtual void present() {}
    /// Closes the window.
    virtual void end() {}
    virtual void setFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }
    bool isFullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void setViewName(const std::string& name) { viewName_ = name; }
    const std::string& getViewName() const { return viewName_; }

    /// The context attributes views made from now on ask for (before the first, the platform's
    /// defaults are used); `hasGLContextAttrs` tells whether any were set.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();
    static bool hasGLContextAttrs();

  protected:
    void updateScale();

  private:
    Touch* touchFor(int id) const;

    Size frameSize_;
    Size designSize_;
    Size requestedDesign_;
    ResolutionPolicy policy_ = ResolutionPolicy::kExactFit;
    bool hasDesign_ = false;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    std::map<int, Touch*> touches_;  // retained while down
    bool background_ = false;
    bool fullscreen_ = false;
    std::string viewName_;
};

}  // namespace eng
