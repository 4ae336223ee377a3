// Whole-screen captures: the names, the frame drawn next as an image or a file, one capture at a
// time, and a director reset.
#include "framework/app/share/screen_shot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/render/image.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/platform/log_capture.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using ccx::CCxScreenShot;
using eng::Color4B;
using eng::testing::colorNear;

// Checks the capture file names and then the captures themselves on a drawn scene of known
// colours. captureScreen and save only leave a request, which is answered once the next frame is
// drawn, so those tests call step before looking at the result. onCaptureScreen reads at once and
// calls back before it returns. The pending request is static state shared by all callers, which
// is why a second request is ignored while one waits and why a director reset has to clear it.
TEST(ScreenShotNameTest, TenthsOfASecondInACycleOfTenMillionSeconds) {
    struct Case {
        std::time_t seconds;
        long microseconds;
        const char* name;
    };
    // The number is the seconds modulo 10,000,000, times ten, plus the tenths, padded to eight
    // digits. For 1,700,000,123 s and 456,789 us that is 123 * 10 + 4 = 1234. Tenths are cut, not
    // rounded, so 99,999 us adds 0, and at 10,000,000 s the count starts again from zero.
    const Case cases[] = {
        {1'700'000'123, 456'789, "cx_game_ss00001234.png"},
        {1'700'000'123, 99'999, "cx_game_ss00001230.png"},
        {0, 0, "cx_game_ss00000000.png"},
        {9'999'999, 999'999, "cx_game_ss99999999.png"},
        {10'000'000, 0, "cx_game_ss00000000.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCxScreenShot::getFileName(c.seconds, c.microseconds), c.name) << c.seconds;
    }
    // Without arguments the number cannot be known beforehand, so only the shape of the name is
    // checked.
    EXPECT_TRUE(std::regex_match(CCxScreenShot::getFileName(), std::regex(R"(cx_game_ss\d{8}\.png)")));
}

TEST(ScreenShotInstanceTest, TheHeldInstanceIsMadeOnceAndReleasedByDestroy) {
    CCxScreenShot* first = CCxScreenShot::ref();
    EXPECT_EQ(CCxScreenShot::ref(), first);
    CCxScreenShot::destroy();
    CCxScreenShot::destroy();  // nothing held: nothing happens
    CCxScreenShot* second = CCxScreenShot::ref();
    // The new instance may get the address of the old one, so it is not compared with first.
    ASSERT_NE(second, nullptr);
    second->addEventKeyboard();
    CCxScreenShot::destroy();
}

class ScreenShotTest : public eng::testing::PixelTest {
  protected:
    void SetUp() override {
        PixelTest::SetUp();
        // Red above the middle, green below, a blue square in the lower-left corner.
        scene()->addChild(eng::LayerColor::create(Color4B(0, 255, 0, 255), 640, 512));
        auto* top = eng::LayerColor::create(Color4B(255, 0, 0, 255), 640, 512);
        // Scene y grows upwards, so this layer covers the upper half, y 512 to 1024.
        top->setPosition(0, 512);
        scene()->addChild(top);
        scene()->addChild(eng::LayerColor::create(Color4B(0, 0, 255, 255), 100, 100));
    }
    static void expectScene(const eng::Image* image) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), 640);
        EXPECT_EQ(image->getHeight(), 1024);
        // Image rows count from the top, so row 10 is in the red half and row 1000 is scene y 24,
        // in the green. There x 50 falls inside the blue square and x 150 beyond its 100 units. An
        // image read upside down or mirrored would fail one of these.
        EXPECT_TRUE(colorNear(image->getPixel(320, 10), Color4B(255, 0, 0, 255)));
        EXPECT_TRUE(colorNear(image->getPixel(320, 1000), Color4B(0, 255, 0, 255)));
        EXPECT_TRUE(colorNear(image->getPixel(50, 1000), Color4B(0, 0, 255, 255)));
        EXPECT_TRUE(colorNear(image->getPixel(150, 1000), Color4B(0, 255, 0, 255)));
    }
};

TEST_F(ScreenShotTest, TheFrameDrawnNextArrivesOnceAndASecondRequestMeanwhileIsIgnored) {
    std::vector<eng::RefPtr<eng::Image>> first;
    int second = 0;
    CCxScreenShot::captureScreen([&](bool ok, eng::Image* image) {
        EXPECT_TRUE(ok);
        // The reference keeps the image alive after the callback, since it is inspected only after
        // step returns.
        first.emplace_back(image);
    });
    EXPECT_TRUE(CCxScreenShot::isCapturePending());
    CCxScreenShot::captureScreen([&](bool, eng::Image*) { ++second; });
    EXPECT_TRUE(first.empty()) << "nothing before the frame is drawn";
    step(1);
    ASSERT_EQ(first.size(), 1u);
    expectScene(first[0].get());
    EXPECT_FALSE(CCxScreenShot::isCapturePending());
    step(3);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, 0) << "the request made while one was pending is never answered";
}

TEST_F(ScreenShotTest, ACaptureAskedForByTheCallbackTakesTheFollowingFrame) {
    std::vector<int> frames;
    int frame = 0;
    CCxScreenShot::captureScreen([&](bool ok, eng::Image*) {
        frames.push_back(frame);
        EXPECT_TRUE(ok);
        // This request is made while the first is being answered. It must count as new, not as one
        // made during a pending capture, and must wait for frame 2 instead of getting frame 1
        // again.
        CCxScreenShot::captureScreen([&](bool again, eng::Image* image) {
            frames.push_back(frame);
            EXPECT_TRUE(again);
            expectScene(image);
        });
    });
    for (frame = 1; frame <= 3; ++frame) step(1);
    // The third frame adds no entry, so neither callback runs twice.
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(ScreenShotTest, AReadRequestedWhileOneIsBeingReadReportsFailure) {
    std::vector<std::string> seen;
    CCxScreenShot::onCaptureScreen([&](bool ok, eng::Image*) {
        seen.push_back(ok ? "outer ok" : "outer failed");
        CCxScreenShot::onCaptureScreen([&](bool inner, eng::Image* image) {
            // Either a success flag or an image would count as ok, so a failure has to bring false
            // and a null image together.
            seen.push_back(inner || image ? "inner ok" : "inner failed");
        });
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"outer ok", "inner failed"}));
    // Once the read is over, the next one works again.
    bool again = false;
    CCxScreenShot::onCaptureScreen([&](bool ok, eng::Image*) { again = ok; });
    EXPECT_TRUE(again);
}

TEST_F(ScreenShotTest, ADirectorResetDropsAPendingCapture) {
    int calls = 0;
    CCxScreenShot::captureScreen([&](bool, eng::Image*) { ++calls; });
    ASSERT_TRUE(CCxScreenShot::isCapturePending());
    eng::Director::getInstance()->reset();
    EXPECT_FALSE(CCxScreenShot::isCapturePending());
    eng::Director* director = eng::Director::getInstance();
    // The reset director needs its view and a running scene again before step can draw a frame.
    director->setOpenGLView(view());
    director->runWithScene(eng::Scene::create());
    // The weights tell the outcomes apart: the dropped callback would add 1, a failed capture 100,
    // and one good capture adds 10. Exactly 10 therefore means a single good answer and nothing
    // else.
    CCxScreenShot::captureScreen([&](bool ok, eng::Image*) { calls += ok ? 10 : 100; });
    step(2);
    EXPECT_EQ(calls, 10) << "the dropped capture never answers; a new one works";
}

TEST_F(ScreenShotTest, SaveWritesTheNextFrameToTheWritableFolderAndOnlyLogsAFailure) {
    platform_test::TempFolder folder;
    eng::FileUtils::getInstance()->setWritablePath(folder.path() + "/");
    CCxScreenShot::save();
    step(1);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder.path())) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0].filename().string(), std::regex(R"(cx_game_ss\d{8}\.png)")));
    eng::RefPtr<eng::Image> image = eng::Image::create();
    ASSERT_TRUE(image->initWithImageFile(files[0].string()));
    EXPECT_FALSE(image->hasAlpha());
    expectScene(image.get());

    // A file where the folder would be: the writable folder cannot exist.
    folder.write("blocker", "a file");
    eng::FileUtils::getInstance()->setWritablePath(folder.file("blocker/sub") + "/");
    platform_test::LogCapture log;
    CCxScreenShot::save();
    step(1);
    EXPECT_NE(log.take().find("Capture screen failed."), std::string::npos);
    // The writable path is shared state, so it must not go on naming a folder that belongs to this
    // test.
    eng::FileUtils::getInstance()->setWritablePath("");
}

}  // namespace
