// Fixtures of the menu, widget, particle and capture tests: a director stepped frame by frame,
// touches in design units, and (for pixel tests) a headless window with frame capture.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"

namespace eng::testing {

inline constexpr float kFrame = 1.0f / 60.0f;
/// Pixel results of the renderers differ by a unit or so.
inline constexpr int kTolerance = 2;

inline ::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected,
                                            int tolerance = kTolerance) {
    auto off = [tolerance](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ", " << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

/// Drains the autorelease pool after the last test, so objects made outside a director frame are
/// released before the leak check.
class DrainPoolAtEnd : public ::testing::Environment {
  public:
    void TearDown() override { AutoreleasePool::current().drain(); }
};
inline const ::testing::Environment* const kDrainPoolAtEnd =
    ::testing::AddGlobalTestEnvironment(new DrainPoolAtEnd);

/// A 640 x 1024 design area; the scene runs from the first frame; frames are exactly 1/60 s.
/// Without a window unless the derived fixture asks for one.
class StageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        director->reset();
        GLView* view = makeView();
        ASSERT_NE(view, nullptr) << "no view";
        view->setDesignResolutionSize(640, 1024, ResolutionPolicy::kShowAll);
        director->setOpenGLView(view);
        director->setAnimationInterval(kFrame);
        director->setClearColor(Color4B::BLACK);
        scene_ = Scene::create();
        director->runWithScene(scene_);
        step(1);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    virtual GLView* makeView() { return GLView::create(Size(640, 1024)); }

    static void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
    }
    Scene* scene() const { return scene_; }

    // Touch 0 in design units (y up).
    static void touchDown(float x, float y, int id = 0) { view()->handleTouchBegin(id, toFrame(x, y)); }
    static void touchMove(float x, float y, int id = 0) { view()->handleTouchMove(id, toFrame(x, y)); }
    static void touchUp(float x, float y, int id = 0) { view()->handleTouchEnd(id, toFrame(x, y)); }
    static void touchCancel(float x, float y, int id = 0) { view()->handleTouchCancel(id, toFrame(x, y)); }
    static void tap(float x, float y) {
        touchDown(x, y);
        touchUp(x, y);
    }
    /// A drag by (dx, dy) in `moves` equal moves, one frame after each.
    static void drag(float x, float y, float dx, float dy, int moves, bool lift = true) {
        touchDown(x, y);
        for (int i = 1; i <= moves; ++i) {
            touchMove(x + dx * i / moves, y + dy * i / moves);
            step(1);
        }
        if (lift) touchUp(x + dx, y + dy);
    }

    static GLView* view() { return Director::getInstance()->getOpenGLView(); }

  private:
    static Vec2 toFrame(float x, float y) { return view()->convertToFrame(Vec2(x, y)); }
    Scene* scene_ = nullptr;
};

/// As StageTest, on a hidden window drawn by the real renderer (SDL's offscreen driver), so a
/// frame can be captured and probed.
class PixelTest : public StageTest {
  protected:
    GLView* makeView() override {
        static GLViewImpl* shared = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            GLViewImpl* v = GLViewImpl::createHeadless("engine-ui-tests", Size(640, 1024));
            if (v) v->retain();
            return v;
        }();
        return shared;
    }

    /// Runs frames and returns the pixels of the last one, as the window shows them.
    RefPtr<Image> drawFrame(int frames = 1) {
        Director* director = Director::getInstance();
        for (int i = 1; i < frames; ++i) director->mainLoop();
        RefPtr<Image> captured;
        auto* glView = static_cast<GLViewImpl*>(view());
        auto* listener = director->getEventDispatcher()->addCustomEventListener(
            Director::EVENT_AFTER_DRAW,
            [&captured, glView](EventCustom*) { captured = glView->captureFrame(); });
        director->mainLoop();
        director->getEventDispatcher()->removeEventListener(listener);
        return captured;
    }

    /// The pixel under a design point (y up).
    static Color4B at(const RefPtr<Image>& frame, float x, float y) {
        const Vec2 p = view()->convertToFrame(Vec2(x, y));
        return frame->getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

}  // namespace eng::testing
