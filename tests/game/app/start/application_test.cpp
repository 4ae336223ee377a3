// The application object: what launch sets up, and the background and foreground around start-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/director.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/clock/time_manager.h"
#include "framework/app/screen/screen_utils.h"
#include "game/app/start/app_starter_scene.h"
#include "game/app/start/ui_common_scene.h"
#include "tests/game/app/start/app_fixture.h"

namespace {

using app_test::AppFixture;

// A scene that counts the application's notices.
class CountingScene : public CxUiCommonScene {
  public:
    // The scene is autoreleased, so whoever needs it beyond the current pool must hold a
    // reference.
    static CountingScene* create() { return eng::createAutoreleased<CountingScene>(); }
    // The counters replace the base class's handling of both notices, so a test sees just how
    // often each one arrived.
    void onEnterBackground() override { ++backgrounds; }
    void onEnterForeground() override { ++foregrounds; }
    int backgrounds = 0;
    int foregrounds = 0;
};

class ApplicationTest : public AppFixture {
  protected:
    /// A launch whose next scene is a counting scene, kept in `counting`.
    CxApplication* launchCounting() {
        // The hook runs when start-up opens the next scene, not at launch. Until then `counting`
        // is empty, so tests call runUntilStarted() before they read it.
        CxApplication::Options options;
        options.nextScene = [this] {
            counting = CountingScene::create();
            return counting.get();
        };
        return launch(options);
    }
    // Holds its own reference, so the counts stay readable whatever the director does with the
    // scene.
    eng::RefPtr<CountingScene> counting;
};

TEST_F(ApplicationTest, ATallPhoneFrameGetsTheStretchedDesignWithTheBannerBand) {
    // The design keeps its width of 640 and grows in height with the frame: 2340 x 640 / 1080 =
    // 1386.67.
    launch({}, eng::Size(1080, 2340));
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    EXPECT_FLOAT_EQ(screen->getWinWidth(), 640);
    EXPECT_NEAR(screen->getWinHeight(), 1386.67f, 0.01f);
    // The lowest 100 units are left out of the active area. It is 1286.67 high here, so its middle
    // lies at 743.33, while the window's is at 693.33.
    EXPECT_FLOAT_EQ(screen->getActiveRect().getMinY(), 100);
    EXPECT_FLOAT_EQ(screen->getActiveRect().getMaxY(), screen->getWinHeight());
    EXPECT_FLOAT_EQ(screen->getActiveRect().size.width, 640);
    // The scaled centre is the middle of the active area, not of the window.
    EXPECT_FLOAT_EQ(screen->getActiveScaledCY(0), 100 + (screen->getWinHeight() - 100) / 2);
    EXPECT_FLOAT_EQ(eng::Director::getInstance()->getAnimationInterval(), 1.0f / 60);
    // The first scene becomes the running one with the first frame, so one step is needed before
    // asking for it.
    step(1);
    EXPECT_NE(dynamic_cast<CxAppStarterScene*>(eng::Director::getInstance()->getRunningScene()), nullptr)
        << "the starter scene is the first scene";
    // The platform hears of the launch before anything else.
    ASSERT_FALSE(bridge.calls.empty());
    EXPECT_EQ(bridge.calls.front(), "onLaunched");
    EXPECT_TRUE(app->isActive());
    EXPECT_FALSE(app->isStarted());
}

TEST_F(ApplicationTest, BackgroundDuringStartUpDoesNotSave) {
    // The file must be there before the launch, since start-up reads it.
    writeSave([](CxGameEntity& saved) { saved.boot_count = 4; });
    // The boot count alone would miss a rewrite with the same content; the file's time shows that
    // too.
    const auto before = std::filesystem::last_write_time(CxGameEntityStore::getSavePath(0));
    launchCounting();
    step(3);  // the progress is loaded, start-up is not over
    ASSERT_FALSE(app->isStarted());
    app->applicationDidEnterBackground();
    EXPECT_FALSE(app->isActive());
    EXPECT_TRUE(eng::Director::getInstance()->isAnimationStopped());
    EXPECT_EQ(app->getSaveCount(), 0u);
    app->applicationWillTerminate();  // quitting now does not save either
    EXPECT_EQ(app->getSaveCount(), 0u);
    EXPECT_EQ(savedBootCount(), 4);
    EXPECT_EQ(std::filesystem::last_write_time(CxGameEntityStore::getSavePath(0)), before);
}

TEST_F(ApplicationTest, BackgroundTwiceSavesOnceAndForegroundTwiceRestartsOnce) {
    launchCounting();
    // Start-up must be over here: before that, going to the background saves nothing and the
    // counting scene does not exist.
    ASSERT_TRUE(runUntilStarted());
    ASSERT_TRUE(counting);

    app->applicationDidEnterBackground();
    app->applicationDidEnterBackground();
    EXPECT_EQ(app->getSaveCount(), 1u);
    // Compared with a filled optional, so an empty result fails as well as a false one.
    EXPECT_EQ(app->getLastSaveResult(), std::optional<bool>(true));
    EXPECT_EQ(counting->backgrounds, 1);
    EXPECT_EQ(savedBootCount(), 1) << "the new player's first start is in the save file";
    EXPECT_TRUE(eng::Director::getInstance()->isAnimationStopped());

    // No frame is drawn while in the background.
    const uint64_t frames = eng::Director::getInstance()->getTotalFrames();
    // The main loop is still called ten times, but a stopped director counts none of them. After
    // the return a single step adds exactly one frame, so the missed ones are not made up.
    step(10);
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames);

    app->applicationWillEnterForeground();
    app->applicationWillEnterForeground();
    EXPECT_EQ(counting->foregrounds, 1);
    EXPECT_FALSE(eng::Director::getInstance()->isAnimationStopped());
    step(1);
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), frames + 1);
}

TEST_F(ApplicationTest, TheViewsEventsReachTheApplicationOncePerChange) {
    // The notices come through the view here instead of by direct calls. Setting the same state
    // again is no change, so true, true, false gives one background, one save and one foreground.
    launchCounting();
    ASSERT_TRUE(runUntilStarted());
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    view->setInBackground(true);
    view->setInBackground(true);
    view->setInBackground(false);
    EXPECT_EQ(counting->backgrounds, 1);
    EXPECT_EQ(counting->foregrounds, 1);
    EXPECT_EQ(app->getSaveCount(), 1u);
}

TEST_F(ApplicationTest, QuittingAfterStartUpSavesTheRaisedBootCount) {
    // The count goes from 7 to 8 in memory during start-up, while the file keeps 7 until the
    // application terminates.
    writeSave([](CxGameEntity& saved) { saved.boot_count = 7; });
    launch();
    ASSERT_TRUE(runUntilStarted());
    EXPECT_EQ(progress()->boot_count, 8u);
    EXPECT_EQ(savedBootCount(), 7) << "nothing is saved before the end";
    app->applicationWillTerminate();
    EXPECT_EQ(savedBootCount(), 8);
}

TEST_F(ApplicationTest, WithSavesDisabledNothingIsWrittenAndNoSaveIsReported) {
    CxApplication::Options options;
    options.savesEnabled = false;
    launch(options);
    ASSERT_TRUE(runUntilStarted());
    // A disabled save gives a filled optional holding false, which differs from an empty one. No
    // save was written beforehand, so a file found at the end could only come from this run.
    EXPECT_EQ(app->saveProgress(), std::optional<bool>(false));
    app->applicationDidEnterBackground();
    EXPECT_EQ(app->getLastSaveResult(), std::optional<bool>(false));
    EXPECT_FALSE(std::filesystem::exists(CxGameEntityStore::getSavePath(0)));
}

TEST_F(ApplicationTest, HeadlessTheClockFollowsTheFramesFromAFixedStartWithASeed) {
    CxApplication::Options options;
    options.seed = 42;
    launch(options);
    ccx::CCxTimeManager* clock = ccx::CCxTimeManager::ref();
    ASSERT_TRUE(runUntilStarted());
    // Each frame's update reads the frames drawn before it.
    auto expected = [] {
        // The last frame is counted after its update has run, so the clock lags by one frame. With
        // 181 frames drawn it has read 180, which makes 3 whole seconds; with 180 it has read 179,
        // which makes 2.
        const uint64_t before = eng::Director::getInstance()->getTotalFrames() - 1;
        return CxApplication::kSeededClockStart + static_cast<int64_t>(before / 60);
    };
    EXPECT_EQ(clock->getNow(), expected());
    // 150 frames are 2.5 s at 60 a second, so at least two whole seconds must have passed.
    step(150);
    EXPECT_EQ(clock->getNow(), expected());
    EXPECT_GE(clock->getNow(), CxApplication::kSeededClockStart + 2);
    // A new player made at that time: the bonus coin 15 minutes after the clock's start.
    EXPECT_EQ(progress()->own_time_bonus_coin, CxApplication::kSeededClockStart + 900);
}

TEST_F(ApplicationTest, AudioFollowsTheSavedSettings) {
    // Both switches are saved as off, so the checks below show that start-up carries the saved
    // values over to the audio manager.
    writeSave([](CxGameEntity& saved) {
        saved.setEnabledSound(false);
        saved.setEnabledMusic(false);
    });
    launch();
    ASSERT_TRUE(runUntilStarted());
    ccx::CCxAudioManager* audio = ccx::CCxAudioManager::ref();
    EXPECT_FALSE(audio->isEnabledEffect());
    EXPECT_FALSE(audio->getMusic()->isEnabled());
    // Switching sound and music off leaves their volumes alone: both keep their level for when
    // they are enabled again.
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getMusic()->getBaseVolume(), 0.9f);
    // Back on for the next tests.
    audio->setEnabledEffect(true);
    // The audio manager is shared by the tests in this process and the fixture does not reset it,
    // so both switches are restored here.
    audio->getMusic()->setEnabled(true);
}

}  // namespace
