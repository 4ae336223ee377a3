// The starter scene's six steps: seeds, the notification layer and the still splash, clock and
// texts, the progress and its boot count, a refused save file, the backup, and the title that
// follows with its gate opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/file_utils.h"
#include "engine/scene/director.h"
#include "framework/app/clock/time_manager.h"
#include "framework/app/random/rand_linear.h"
#include "framework/app/random/rand_xorshift.h"
#include "framework/app/text/string_resource.h"
#include "game/app/scenes/app_scenes.h"
#include "game/app/start/app_random_seed.h"
#include "game/app/start/app_starter_scene.h"
#include "game/match/maho_random.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "game/ui/meta/ui_notification_layer.h"
#include "tests/game/app/start/app_fixture.h"

namespace {

using app_test::AppFixture;

class StarterSceneTest : public AppFixture {
  protected:
    // A player's run: the title after start-up, as the start hooks give it.
    static CxApplication::Options playerRun() {
        CxApplication::Options options;
        options.nextScene = CxAppScenes::createTitleOpening;
        options.openingSheets = CxAppScenes::titleOpeningSheets();
        return options;
    }
    static CxUiTitleScene* title() {
        return dynamic_cast<CxUiTitleScene*>(eng::Director::getInstance()->getRunningScene());
    }
    CxAppStarterScene* starter() const {
        return dynamic_cast<CxAppStarterScene*>(eng::Director::getInstance()->getRunningScene());
    }
};

TEST(AppRandomSeedTest, TheTimeOfDayFormulaWrapsIn32Bits) {
    struct Case {
        int64_t seconds, microseconds;
        uint32_t seed;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 999999, 1999},
        {9999999, 0, 9999999u * 1000u},    // 9 999 999 000 wraps past 2^32
        {1234567890, 987654, 272923691u},  // (4 567 890 x 1000 + 987) mod 2^32
        {10000000, 500000, 500},           // the seconds only count modulo 10 000 000
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CxAppRandomSeed::fromTimeOfDay(c.seconds, c.microseconds), c.seed) << c.seconds;
    }
}

TEST_F(StarterSceneTest, SixStepsThenTheTitleWithTextsAndProgressLoaded) {
    writeSave([](CxGameEntity& saved) { saved.boot_count = 2; });
    launch(playerRun());
    step(1);  // the first scene runs from the first frame on
    // Held: the starter goes once it has replaced itself.
    const eng::RefPtr<CxAppStarterScene> scene = starter();
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_EQ(scene->getCoroutine()->getCount(), 6u);
    EXPECT_FLOAT_EQ(scene->getCoroutine()->getDefaultDelay(), 0.01f);

    step(1);  // the first step ran: the notification layer and the splash's stand-in are in place
    ASSERT_GE(scene->getCoroutine()->getIndex(), 1);
    const eng::Node* notification = eng::Director::getInstance()->getNotificationNode();
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(CxUiNotificationLayer::ref(), notification) << "the screens reach it through ref()";
    const eng::Node* splash = scene->getChildByName(CxHelperFx::kGateSplashName);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getLocalZOrder(), 12);
    EXPECT_EQ(splash->getNumberOfRunningActions(), 0u) << "the still cover: (-1, 0)";
    // A unit added while the coroutine runs is ignored.
    scene->getCoroutine()->add([] { FAIL() << "a unit added while running ran"; });
    EXPECT_EQ(scene->getCoroutine()->getCount(), 6u);

    ASSERT_TRUE(runUntilStarted());
    EXPECT_TRUE(eng::Director::getInstance()->getScheduler()->isUpdateScheduled(ccx::CCxTimeManager::ref()))
        << "the clock refreshes every frame";
    EXPECT_TRUE(scene->isLoaded());
    EXPECT_TRUE(scene->isBackedUp());
    EXPECT_TRUE(std::filesystem::exists(CxGameEntityStore::getSavePath(1))) << "the start-up backup";
    EXPECT_EQ(progress()->boot_count, 3u);
    ASSERT_NE(title(), nullptr);
    // Step 6 opened the title with its gate splash already parting (0, 1).
    const eng::Node* opening = title()->getChildByName(CxHelperFx::kGateSplashName);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->getLocalZOrder(), CxUiTitleScene::kZGateSplash);
    EXPECT_GT(opening->getNumberOfRunningActions(), 0u) << "the opening gate: (0, 1)";
    EXPECT_EQ(eng::Director::getInstance()->getNotificationNode(), notification) << "kept across the change";
    EXPECT_EQ(bridge.calls.back(), "onStarted") << "the platform hears of the start last";
    if (resourcesBuilt()) {
        EXPECT_FALSE(ccx::CCxGetStr("room_name_farm").empty()) << "string_room.xml";
        EXPECT_FALSE(ccx::CCxGetStr("title_btn_record").empty()) << "string_ui.xml";
        EXPECT_FALSE(ccx::CCxGetStr("hand_guild").empty()) << "string.xml";
        // The sheets whose pictures start-up decodes ahead are there: a renamed one would be
        // decoded for nothing by the worker and then once more by the screen.
        for (const std::string& sheet : CxAppScenes::titleOpeningSheets()) {
            for (const char* extension : {".plist", ".png"})
                EXPECT_TRUE(eng::FileUtils::getInstance()->isFileExist(sheet + extension))
                    << sheet << extension;
        }
    }
}

TEST_F(StarterSceneTest, AGivenSeedSeedsEveryGenerator) {
    CxApplication::Options options;
    options.seed = 4242;
    launch(options);
    ASSERT_TRUE(runUntilStarted());
    EXPECT_EQ(ccx::RandLinear::ref().getState(), 4242u);
    // The 48-bit sequence starts where srand48(4242) starts it.
    const long first = CxMahoRandom::next();
    srand48(4242);
    EXPECT_EQ(first, lrand48());
}

TEST_F(StarterSceneTest, ADamagedSaveFileProtectsTheStoreAndIsReported) {
    writeSave([](CxGameEntity& saved) { saved.boot_count = 9; });
    // Edited outside the game: the digest no longer matches.
    const std::string path = CxGameEntityStore::getSavePath(0);
    std::string text;
    {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t digest = text.find("hdr_digest_L");
    ASSERT_NE(digest, std::string::npos);
    const size_t value = text.find('>', digest);  // the end of the opening tag
    ASSERT_NE(value, std::string::npos);
    text[value + 1] = text[value + 1] == '1' ? '2' : '1';
    std::ofstream(path, std::ios::trunc) << text;

    launch(playerRun());
    ASSERT_TRUE(runUntilStarted());
    EXPECT_TRUE(progress()->isProtected());
    EXPECT_NE(std::find(bridge.calls.begin(), bridge.calls.end(), "event protected_store_userdefault  0"),
              bridge.calls.end())
        << "the analytics event with an empty parameter and 0";
    EXPECT_FALSE(std::filesystem::exists(CxGameEntityStore::getSavePath(1)))
        << "a refused file is never backed up";
    // Play goes on, but nothing overwrites the refused file.
    app->applicationDidEnterBackground();
    EXPECT_EQ(app->getLastSaveResult(), std::optional<bool>(false));
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
    ASSERT_NE(title(), nullptr) << "the title opens on the reset progress";
    EXPECT_TRUE(progress()->loadErrorQueryShown) << "and offers to restore a backup";
}

TEST_F(StarterSceneTest, ANewPlayerHasNoFileToBackUp) {
    launch();
    step(1);
    const eng::RefPtr<CxAppStarterScene> scene = starter();
    ASSERT_TRUE(runUntilStarted());
    EXPECT_TRUE(scene->isLoaded()) << "no file is a new player";
    EXPECT_FALSE(scene->isBackedUp());
    EXPECT_FALSE(std::filesystem::exists(CxGameEntityStore::getSavePath(1)));
    EXPECT_EQ(progress()->boot_count, 1u);
    EXPECT_EQ(std::count(bridge.calls.begin(), bridge.calls.end(), "event protected_store_userdefault  0"),
              0);
}

TEST_F(StarterSceneTest, AStoppedCoroutineNeverOpensTheNextScene) {
    launch();
    step(2);
    ASSERT_NE(starter(), nullptr);
    starter()->getCoroutine()->stop();
    step(30);
    EXPECT_FALSE(app->isStarted());
    EXPECT_NE(starter(), nullptr);
    EXPECT_EQ(std::count(bridge.calls.begin(), bridge.calls.end(), "onStarted"), 0);
}

}  // namespace
