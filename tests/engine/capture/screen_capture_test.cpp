// Screen capture: a known scene captured into an image and a file, the order of after-draw steps,
// and a view without a renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/capture/screen_capture.h"
#include "engine/core/file_utils.h"
#include "engine/render/image.h"
#include "engine/scene/scene.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using testing::colorNear;

// Draws a scene of three flat colours, captures it, and checks pixels whose colours follow from
// the layout. Captures and after-draw steps are only requested by the calls; the results are
// checked after step() has drawn a frame. The fixture's scene check is shared by the image and the
// file test, so both outputs must show the same picture. The last test asks for a capture from a
// stage without a renderer and expects a failure report.
class CaptureTest : public testing::PixelTest {
  protected:
    void SetUp() override {
        PixelTest::SetUp();
        // Red above the middle, green below, a blue square in the lower-left corner.
        scene()->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 640, 512));
        auto* top = LayerColor::create(Color4B(255, 0, 0, 255), 640, 512);
        // The upper layer starts at 512, half of the 1024 height, so the two large layers meet
        // without overlapping.
        top->setPosition(0, 512);
        scene()->addChild(top);
        scene()->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 100, 100));
    }
    static void expectScene(const Image* image) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), 640);
        EXPECT_EQ(image->getHeight(), 1024);
        // Rows from the top.
        EXPECT_TRUE(colorNear(image->getPixel(320, 10), Color4B(255, 0, 0, 255)));
        EXPECT_TRUE(colorNear(image->getPixel(320, 1000), Color4B(0, 255, 0, 255)));
        // Row 1000 from the top is about 24 pixels above the bottom edge, inside the 100-pixel
        // square; a picture upside down would show red here.
        EXPECT_TRUE(colorNear(image->getPixel(50, 1000), Color4B(0, 0, 255, 255)));
        // The same row at x = 150 is right of the square, so the green layer shows again.
        EXPECT_TRUE(colorNear(image->getPixel(150, 1000), Color4B(0, 255, 0, 255)));
    }
};

TEST_F(CaptureTest, TheNextFrameIsCapturedIntoAnImage) {
    int calls = 0;
    RefPtr<Image> captured;
    utils::captureScreen([&](bool ok, Image* image) {
        ++calls;
        EXPECT_TRUE(ok);
        // The reference keeps the image alive for the checks made after the callback has returned.
        captured = image;
    });
    EXPECT_EQ(calls, 0) << "nothing before the frame is drawn";
    step(1);
    EXPECT_EQ(calls, 1);
    expectScene(captured.get());
    // Two further frames show that a request is used up by the first one.
    step(2);
    EXPECT_EQ(calls, 1) << "once";
}

TEST_F(CaptureTest, TheFrameCanGoToAFile) {
    const fs::path folder = fs::temp_directory_path() / ("maho-capture-" + std::to_string(getpid()));
    fs::create_directories(folder);
    FileUtils::getInstance()->setWritablePath(folder.string() + "/");
    std::vector<std::string> paths;
    utils::captureScreen(
        [&](bool ok, const std::string& path) {
            EXPECT_TRUE(ok);
            paths.push_back(path);
        },
        "shot.png");
    // An absolute path in a folder that is not there: reported, not written.
    utils::captureScreen(
        [&](bool ok, const std::string& path) {
            EXPECT_FALSE(ok);
            paths.push_back(path);
        },
        (folder / "no-such-folder" / "shot.png").string());
    step(1);
    // Asserted before the indexing below: each callback, the failing one too, adds one path. The
    // order of the requests is kept.
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], (folder / "shot.png").string()) << "a relative name goes to the writable folder";
    RefPtr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithImageFile(paths[0]));
    // The saved picture is opaque, so the file is expected to carry no alpha channel.
    EXPECT_FALSE(image->hasAlpha());
    expectScene(image.get());
    // The file utilities are a shared instance, so the override is taken back before its folder is
    // removed.
    FileUtils::getInstance()->setWritablePath("");
    std::error_code ec;
    fs::remove_all(folder, ec);
}

TEST_F(CaptureTest, AfterDrawStepsRunInOrderOnceTheFrameIsDrawn) {
    std::vector<std::string> ran;
    // The step meant to run last is registered first, so the order seen below can come only from
    // the priorities.
    AfterDrawSteps::runAfterNextDraw([&] { ran.push_back("last"); }, AfterDrawSteps::kLast);
    AfterDrawSteps::runAfterNextDraw(
        [&] {
            ran.push_back("five");
            // Registered while the steps are running, this one must wait for the following frame
            // and not join the current round.
            AfterDrawSteps::runAfterNextDraw([&] { ran.push_back("next frame"); });
        },
        5.0f);
    AfterDrawSteps::runAfterNextDraw([&] { ran.push_back("one"); }, 1.0f);
    AfterDrawSteps::runAfterNextDraw([&] { ran.push_back("one again"); }, 1.0f);
    // Four, because the nested step is registered only when "five" runs.
    EXPECT_EQ(AfterDrawSteps::getPendingCount(), 4u);
    step(1);
    // Lower numbers run first, and the two steps of priority 1 keep the order in which they were
    // registered.
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "one again", "five", "last"}));
    step(1);
    EXPECT_EQ(ran.back(), "next frame");
    EXPECT_EQ(AfterDrawSteps::getPendingCount(), 0u);
    // Nothing pending: nobody listens any more.
    EXPECT_FALSE(
        Director::getInstance()->getEventDispatcher()->hasCustomEventListener(Director::EVENT_AFTER_DRAW));
    // A director reset drops the waiting steps with the rest of the scheduled work; later ones run.
    AfterDrawSteps::runAfterNextDraw([&] { ran.push_back("before reset"); });
    Director::getInstance()->reset();
    AfterDrawSteps::runAfterNextDraw([&] { ran.push_back("after reset"); });
    Director::getInstance()->runWithScene(Scene::create());
    // The list is emptied so that the comparison below would also show "before reset" if that step
    // had survived.
    ran.clear();
    step(1);
    EXPECT_EQ(ran, std::vector<std::string>{"after reset"});
}

class WindowlessCaptureTest : public testing::StageTest {};

TEST_F(WindowlessCaptureTest, AViewWithoutARendererReportsFailure) {
    int failures = 0;
    utils::captureScreen([&](bool ok, Image* image) {
        EXPECT_EQ(image, nullptr);
        // Only a call with ok false is counted, so a missing callback and a false success both
        // fail the test.
        if (!ok) ++failures;
    });
    step(1);
    EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace eng
