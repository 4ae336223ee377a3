// The toolkit's test stage: a headless 640 x 1024 window stepped frame by frame, the screen
// metrics of the game (a 100-unit band at the bottom), plain-colour sprite frames, the built
// fonts, touches and keys in design units, and frame capture for pixel probes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/file_utils.h"
#include "engine/core/ref.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "framework/app/screen/screen_utils.h"

namespace ccx::testing {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kTolerance = 2;
inline const std::filesystem::path kResources = MAHO_TEST_RESOURCES_DIR;
inline constexpr const char* kBitmapFont = "fonts/font_alkana_01.fnt";
inline constexpr const char* kTrueTypeFont = "fonts/mplus-1p-medium.ttf";

inline ::testing::AssertionResult colorNear(const eng::Color4B& actual, const eng::Color4B& expected) {
    auto off = [](int a, int b) { return a - b > kTolerance || b - a > kTolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ", " << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

/// Drains the autorelease pool after the last test.
class DrainPool : public ::testing::Environment {
  public:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};
inline const ::testing::Environment* const kDrainPool = ::testing::AddGlobalTestEnvironment(new DrainPool);

/// Steps frames of exactly 1/60 s.
inline void step(int frames) {
    for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop();
}
/// Frames covering `seconds` (rounded up), stepped.
inline void stepSeconds(float seconds) {
    step(static_cast<int>(seconds / kFrame + 0.999f));
}

/// A plain-colour sprite frame in the cache under `name`.
inline void addPlainFrame(const std::string& name, int w, int h, const eng::Color4B& color) {
    eng::Image* image = eng::Image::create();
    image->initWithColor(w, h, color);
    eng::Texture* texture = eng::TextureCache::getInstance()->addImage(image, "ui-test-" + name);
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::createWithTexture(texture,
                                            eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))),
        name);
}

/// A headless stage with the running scene, the game's screen metrics and the frames "white"
/// (64 x 64), "button" (96 x 96) and "frame9" (64 x 64, for nine-slices), all white.
class UiTest : public ::testing::Test {
  protected:
    static eng::GLViewImpl* glView() {
        static eng::GLViewImpl* shared = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            eng::GLViewImpl* v = eng::GLViewImpl::createHeadless("ccx-ui-tests", eng::Size(640, 1024));
            if (v) v->retain();
            return v;
        }();
        return shared;
    }

    void SetUp() override {
        ASSERT_NE(glView(), nullptr) << "no headless view (SDL offscreen driver)";
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        director->setOpenGLView(glView());
        ASSERT_TRUE(CCxScreenUtils::ref()->init(true, 640, 1024, 0, 100));
        director->setAnimationInterval(kFrame);
        director->setClearColor(eng::Color4B::BLACK);
        eng::FileUtils::getInstance()->setDefaultResourceRootPath(kResources.string());
        scene_ = eng::Scene::create();
        director->runWithScene(scene_);
        step(1);
        addPlainFrame("white", 64, 64, eng::Color4B::WHITE);
        addPlainFrame("button", 96, 96, eng::Color4B::WHITE);
        addPlainFrame("frame9", 64, 64, eng::Color4B::WHITE);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    /// Skips the test when the fonts were not built.
    static bool fontsBuilt() {
        return std::filesystem::exists(kResources / kBitmapFont) &&
               std::filesystem::exists(kResources / kTrueTypeFont);
    }

    eng::Scene* scene() const { return scene_; }

    static eng::Vec2 toFrame(float x, float y) { return glView()->convertToFrame(eng::Vec2(x, y)); }
    static void touchDown(float x, float y) { glView()->handleTouchBegin(0, toFrame(x, y)); }
    static void touchUp(float x, float y) { glView()->handleTouchEnd(0, toFrame(x, y)); }
    static void tap(float x, float y) {
        touchDown(x, y);
        touchUp(x, y);
    }
    /// A tap at the centre of a node's content (world design units).
    static void tapNode(const eng::Node* node) {
        const eng::Size& size = node->getContentSize();
        const eng::Vec2 c = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        tap(c.x, c.y);
    }
    static void key(eng::KeyCode code) {
        glView()->handleKey(code, true);
        glView()->handleKey(code, false);
    }

    /// Runs a frame and gives its pixels.
    static eng::RefPtr<eng::Image> drawFrame() {
        eng::Director* director = eng::Director::getInstance();
        eng::RefPtr<eng::Image> captured;
        auto* listener = director->getEventDispatcher()->addCustomEventListener(
            eng::Director::EVENT_AFTER_DRAW,
            [&captured](eng::EventCustom*) { captured = glView()->captureFrame(); });
        director->mainLoop();
        director->getEventDispatcher()->removeEventListener(listener);
        return captured;
    }
    static eng::Color4B at(const eng::RefPtr<eng::Image>& frame, float x, float y) {
        const eng::Vec2 p = glView()->convertToFrame(eng::Vec2(x, y));
        return frame->getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    /// Saves the frame as a PNG into $MAHO_SCREENSHOT_DIR (when set), for looking at.
    static void keepShot(const eng::RefPtr<eng::Image>& frame, const std::string& name) {
        const char* dir = std::getenv("MAHO_SCREENSHOT_DIR");
        if (!dir || !frame) return;
        frame->saveToFile((std::filesystem::path(dir) / (name + ".png")).string(), true);
    }

  private:
    eng::Scene* scene_ = nullptr;
};

}  // namespace ccx::testing
