// The platform access: calls reach the registered bridge, and are skipped without one.
#include "platform/common/platform_access.h"

#include <gtest/gtest.h>

#include "platform/common/platform_names.h"
#include "tests/platform/common/recording_bridge.h"

namespace {

using ccx::CCxPlatformAccess;
using platform_test::RecordingBridge;

// Every call of the access once, as the game makes them.
void callEverything(CCxPlatformAccess* access) {
    // The order here is the order of the expected list in the last test, so change both together.
    // showFullAd is left to the tests, as its answer depends on whether there is a bridge.
    access->onLaunched();
    access->onStarted();
    access->showWeb("self://review");
    access->sendAnalyticsEvent(ccx::CCxEventResetStore, "", 0);
    access->sendAnalyticsEvent(ccx::CCxEventRoomStart, ccx::CCxEventParamRoom, std::string("hall"));
    access->sendRecordToLeaderboard();
    access->sendRecordToAchievement();
    access->showLeaderboard(ccx::CCxLeaderboardDefault);
    access->sendSnsMsg("sns_share", "SCORE 1200", "/cache/pic.png", nullptr);
    access->showBannerAd(ccx::CCxAdSpotBannerBottom, true);
    access->finishApplication();
}

class PlatformAccessTest : public testing::Test {
  protected:
    // The access is one object shared by all tests, while the bridges are locals of the test
    // bodies and already gone here. Without this the next test could call a dead bridge.
    void TearDown() override { CCxPlatformAccess::ref()->setBridge(nullptr); }
};

TEST_F(PlatformAccessTest, WithoutBridgeEveryCallIsSkipped) {
    CCxPlatformAccess* access = CCxPlatformAccess::ref();
    access->setBridge(nullptr);
    EXPECT_FALSE(access->hasBridge());
    callEverything(access);  // must not reach anything
    // Calls that return something need a neutral answer without a bridge: an empty path, and
    // false.
    EXPECT_EQ(access->getExternalCacheDir(), "");
    EXPECT_FALSE(access->showFullAd(ccx::CCxAdSpotFullAward));
    EXPECT_FALSE(access->hasService(ccx::CCxPlatformService::kLeaderboard)) << "no platform, no services";
}

TEST_F(PlatformAccessTest, TheServicesAreTheBridgesWordAPhonesBeingAllOfThem) {
    RecordingBridge bridge;
    CCxPlatformAccess* access = CCxPlatformAccess::ref();
    access->setBridge(&bridge);
    EXPECT_TRUE(access->hasService(ccx::CCxPlatformService::kLeaderboard));
    EXPECT_TRUE(access->hasService(ccx::CCxPlatformService::kStorePage));
    // Changed while the bridge is registered: the access has to ask the bridge each time instead
    // of keeping an earlier answer.
    bridge.missing = {ccx::CCxPlatformService::kStorePage};
    EXPECT_TRUE(access->hasService(ccx::CCxPlatformService::kLeaderboard));
    EXPECT_FALSE(access->hasService(ccx::CCxPlatformService::kStorePage));
    // The interface's own answer, which the phone's bridge keeps.
    struct Phone : RecordingBridge {
        // Goes past the recording bridge's own answer, which follows its missing list, to the one
        // of the interface.
        bool hasService(ccx::CCxPlatformService service) const override {
            return ccx::CCxPlatformBridge::hasService(service);
        }
    } phone;
    // Replaces the first bridge directly. That one still lacks the store page, so a true below can
    // only come from the new one.
    access->setBridge(&phone);
    EXPECT_TRUE(access->hasService(ccx::CCxPlatformService::kStorePage));
}

TEST_F(PlatformAccessTest, CallsReachTheBridgeInOrderWithTheirArguments) {
    RecordingBridge bridge;
    bridge.cacheDir = "/cache";
    CCxPlatformAccess* access = CCxPlatformAccess::ref();
    access->setBridge(&bridge);
    EXPECT_EQ(access->getBridge(), &bridge);
    callEverything(access);
    EXPECT_TRUE(access->showFullAd(ccx::CCxAdSpotFullAward));
    // The question for the folder is answered but not recorded, so it has no line in the expected
    // list.
    EXPECT_EQ(access->getExternalCacheDir(), "/cache");
    // Arguments are parted by single spaces, so the empty parameter of reset_store leaves two
    // before the 0. Text values stand in quotes, numbers do not.
    std::vector<std::string> expected = {
        "onLaunched",
        "onStarted",
        "showWeb self://review",
        "event reset_store  0",
        "event room_start room 'hall'",
        "sendRecordToLeaderboard",
        "sendRecordToAchievement",
        "showLeaderboard default",
        "sns sns_share 'SCORE 1200' /cache/pic.png",
        "banner ad_spot_banner_bottom on",
        "finishApplication",
        "fullAd ad_spot_full_award",
    };
    EXPECT_EQ(bridge.calls, expected);
}

}  // namespace
