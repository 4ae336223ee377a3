// A headless 640 x 1024 view shared by the drawing tests, with helpers to draw a frame and probe it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/scene/scene.h"

namespace eng::testing {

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

/// An image filled by a function of the pixel (x, y from the top left).
inline Image* paintedImage(int width, int height, const std::function<Color4B(int, int)>& paint) {
    Image* image = Image::create();
    image->initWithColor(width, height, Color4B::TRANSPARENT_BLACK);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image->setPixel(x, y, paint(x, y));
    }
    return image;
}

class RenderTest : public ::testing::Test {
  protected:
    static GLViewImpl* view() {
        static GLViewImpl* shared = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            GLViewImpl* v = GLViewImpl::createHeadless("engine-tests", Size(640, 1024));
            if (v) v->retain();
            return v;
        }();
        return shared;
    }

    void SetUp() override {
        ASSERT_NE(view(), nullptr) << "no headless view (SDL offscreen driver)";
        Director* director = Director::getInstance();
        director->reset();
        view()->setDesignResolutionSize(640, 1024, ResolutionPolicy::kShowAll);
        director->setOpenGLView(view());
        director->setClearColor(Color4B::BLACK);
        scene_ = Scene::create();
        director->runWithScene(scene_);
        director->mainLoop();
        folder_ = std::filesystem::temp_directory_path() /
                  ("maho-engine-" + std::to_string(getpid()) + "-" + std::to_string(++counter_));
        std::filesystem::create_directories(folder_);
    }

    void TearDown() override {
        Director::getInstance()->reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    Scene* scene() const { return scene_; }
    /// A file path in this test's temporary folder.
    std::string tempPath(const std::string& name) const { return (folder_ / name).string(); }

    /// Runs frames and returns the pixels of the last one, as the window shows them.
    RefPtr<Image> drawFrame(int frames = 1) {
        Director* director = Director::getInstance();
        for (int i = 1; i < frames; ++i) director->mainLoop();
        RefPtr<Image> captured;
        auto* listener = director->getEventDispatcher()->addCustomEventListener(
            Director::EVENT_AFTER_DRAW, [&captured](EventCustom*) { captured = view()->captureFrame(); });
        director->mainLoop();
        director->getEventDispatcher()->removeEventListener(listener);
        return captured;
    }

    /// The pixel under a design point (y up) of a frame of the design area.
    static Color4B at(const RefPtr<Image>& frame, float x, float y) {
        const Vec2 p = view()->convertToFrame(Vec2(x, y));
        return frame->getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

  private:
    Scene* scene_ = nullptr;
    std::filesystem::path folder_;
    static inline int counter_ = 0;
};

}  // namespace eng::testing
