// The document view on a headless window: a director stepped frame by frame, the M+ font when
// installed, sprite frames and document files made in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "engine/text/font_locator.h"
#include "framework/doc/doc_view.h"

namespace ccx::testing {

// Gives document view tests a headless stage and the means to drive and inspect it. One window is
// shared by the whole process, while SetUp resets the director and builds a new scene, folder,
// sprite frames and view for each test, and TearDown resets the director and deletes the folder.
// Time moves only when a test runs frames, through step or drawFrame. Taps and pixel reads take
// design units and convert them to frame coordinates. SetUp skips the test when the font is
// absent.
inline constexpr int kTolerance = 2;

inline ::testing::AssertionResult colorNear(const eng::Color4B& actual, const eng::Color4B& expected) {
    // The difference is taken in int and tested both ways, so it cannot wrap. Against 255, a
    // channel of 253 passes and 252 fails.
    auto off = [](int a, int b) { return a - b > kTolerance || b - a > kTolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        // The casts make the channels print as numbers even when they are stored in a character
        // type.
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << ", " << int(actual.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

/// Drains the autorelease pool after the last test.
class DrainPool : public ::testing::Environment {
  public:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};
// An inline variable is a single object however many sources include this header, so the
// environment is registered once. gtest takes ownership of it and deletes it.
inline const ::testing::Environment* const kDrainPool = ::testing::AddGlobalTestEnvironment(new DrainPool);

/// A 640 x 1024 headless stage with a document view at (0, 0) in the running scene. The five tag
/// styles use the M+ font; "white" (16 x 16), "red" (40 x 20) and "blue" (8 x 8) are sprite
/// frames of plain colour.
class DocViewTest : public ::testing::Test {
  protected:
    // The window is made on the first call and kept for the rest of the process. A failed creation
    // is kept too: later calls return the same null, and the assertion in SetUp reports it for
    // each test.
    static eng::GLViewImpl* glView() {
        static eng::GLViewImpl* shared = [] {
            // The last argument 0 keeps a driver already chosen in the environment. The variable
            // has to be set before the window is created.
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            eng::GLViewImpl* v = eng::GLViewImpl::createHeadless("doc-view-tests", eng::Size(640, 1024));
            // This extra reference is kept for good, so draining the autorelease pool cannot free
            // the shared window.
            if (v) v->retain();
            return v;
        }();
        return shared;
    }

    void SetUp() override {
        ASSERT_NE(glView(), nullptr) << "no headless view (SDL offscreen driver)";
        font_ = eng::findSystemFontFile("Mplus1-Medium");
        if (font_.empty()) GTEST_SKIP() << "fonts-mplus (Mplus1-Medium) is not installed";
        eng::Director* director = eng::Director::getInstance();
        // Clears what an earlier test left in the director, so it has to come before the view,
        // interval and scene are set.
        director->reset();
        glView()->setDesignResolutionSize(640, 1024, eng::ResolutionPolicy::kShowAll);
        director->setOpenGLView(glView());
        // Tests count frames by this interval: 0.1 s of animation is six steps.
        director->setAnimationInterval(1.0f / 60.0f);
        // The pixel probes expect black wherever nothing is drawn.
        director->setClearColor(eng::Color4B::BLACK);
        scene_ = eng::Scene::create();
        director->runWithScene(scene_);
        step(1);

        // The process id keeps test programs running side by side apart, and the counter does the
        // same for tests within one process.
        folder_ = std::filesystem::temp_directory_path() /
                  ("maho-doc-view-" + std::to_string(getpid()) + "-" + std::to_string(++counter_));
        std::filesystem::create_directories(folder_);
        addFrame("white", 16, 16, eng::Color4B::WHITE);
        addFrame("red", 40, 20, eng::Color4B(255, 0, 0, 255));
        addFrame("blue", 8, 8, eng::Color4B(0, 0, 255, 255));

        view_ = CCxDocView::create();
        view_->setContentSize(eng::Size(400, 300));
        // Set before any document is loaded, so each label a test measures uses this font and not
        // a default one.
        for (auto& block : view_->getStyle().getBaseStyleSet().blocks) block.text.font.set(font_);
        scene_->addChild(view_);
    }

    // gtest calls this even after SetUp has skipped or failed, so it must cope with a folder that
    // was never made. The error_code form of remove_all reports trouble in ec instead of throwing.
    void TearDown() override {
        eng::Director::getInstance()->reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    static void step(int frames) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop();
    }

    static void addFrame(const std::string& name, int w, int h, const eng::Color4B& color) {
        eng::Image* image = eng::Image::create();
        image->initWithColor(w, h, color);
        // The texture goes into the cache under a prefixed key, while the sprite frame keeps the
        // bare name that documents use as src.
        eng::Texture* texture = eng::TextureCache::getInstance()->addImage(image, "doc-test-" + name);
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(
                texture, eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))),
            name);
    }

    /// Writes a file under the test's folder and gives its full path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = folder_ / name;
        // Lets a name carry folders of its own, such as "doc/rules.html".
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path) << text;
        return path.string();
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    /// Taps a node at its centre (in world design units).
    void tapNode(eng::Node* node) {
        const eng::Size& size = node->getContentSize();
        // The centre is taken in the node's own space, (20, 10) for a 40 x 20 node, and then
        // follows the node's place in the scene.
        const eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        auto* v = glView();
        // Touches are given in frame coordinates, so the design point is converted first. Begin
        // and end share the id 0 and the same point, which makes a tap without movement.
        v->handleTouchBegin(0, v->convertToFrame(centre));
        v->handleTouchEnd(0, v->convertToFrame(centre));
    }

    /// Runs a frame and gives its pixels.
    eng::RefPtr<eng::Image> drawFrame() {
        eng::Director* director = eng::Director::getInstance();
        eng::RefPtr<eng::Image> captured;
        // The picture is taken in the after-draw event, within the frame that mainLoop runs.
        auto* listener = director->getEventDispatcher()->addCustomEventListener(
            eng::Director::EVENT_AFTER_DRAW,
            [&captured](eng::EventCustom*) { captured = glView()->captureFrame(); });
        director->mainLoop();
        // The listener holds a reference to the local variable above, so it has to be removed
        // before this method returns.
        director->getEventDispatcher()->removeEventListener(listener);
        // Stays null if no picture was taken, so callers assert on it before reading pixels.
        return captured;
    }
    static eng::Color4B at(const eng::RefPtr<eng::Image>& frame, float x, float y) {
        // Takes design units, as the tests' layout sums do. The frame position is then cut down to
        // whole pixels.
        const eng::Vec2 p = glView()->convertToFrame(eng::Vec2(x, y));
        return frame->getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::string font_;
    eng::Scene* scene_ = nullptr;
    CCxDocView* view_ = nullptr;
    std::filesystem::path folder_;
    // Raised before use, so the first folder of a process ends in 1.
    static inline int counter_ = 0;
};

}  // namespace ccx::testing
