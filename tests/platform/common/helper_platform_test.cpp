// The ranking button, store pages and document links: leaderboard values rebuilt before the
// platform is told, and what a platform without a leaderboard or a store page leaves to the screen.
#include "platform/game/helper_platform.h"

#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "game/progress/game_entity.h"
#include "platform/common/platform_access.h"
#include "tests/platform/common/recording_bridge.h"

namespace {

using platform_test::RecordingBridge;
using Record = CxGameEntityRecord::CxRankRecord;

class HelperPlatformTest : public testing::Test {
  protected:
    void SetUp() override {
        progress = CxGameEntity::ref();
        progress->resetAllData();
        ccx::CCxPlatformAccess::ref()->setBridge(&bridge);
    }
    void TearDown() override {
        ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
        progress->resetAllData();
        eng::AutoreleasePool::current().drain();
    }

    // A player whose three leaderboard values were all taken by the platform already.
    void givePlayerTakenRecords() {
        progress->max_coin = 500;
        CxGameEntityBase::RoomRecord& room = progress->roomRecords[CxGameEntityBase::kFirstRoomId];
        room.places[0].max_opes = 5400;
        room.win_top_score = 3650;
        progress->updateRecordLeaderboard();
        for (uint32_t index = 0; index < 3; ++index) progress->setSyncedRecordForLeaderboard(index);
    }

    CxGameEntity* progress = nullptr;
    RecordingBridge bridge;
};

TEST_F(HelperPlatformTest, ShowRankingOffersEveryValueAgainBeforeTellingThePlatform) {
    givePlayerTakenRecords();
    ASSERT_EQ(progress->getRecordForLeaderboard(0), 0u);  // taken: nothing offered
    std::vector<uint32_t> offered;
    bridge.onSendRecord = [&] {
        for (uint32_t index = 0; index < 3; ++index)
            offered.push_back(progress->getRecordForLeaderboard(index));
    };
    progress->clearDirtyStore();

    EXPECT_TRUE(CxHelper::showRanking()) << "the platform shows its leaderboard";

    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"sendRecordToLeaderboard", "showLeaderboard default"}));
    EXPECT_EQ(offered, (std::vector<uint32_t>{500, 5400, 3650}));
    EXPECT_TRUE(progress->isDirtyStore());
}

TEST_F(HelperPlatformTest, ShowRankingWithoutBridgeStillRebuildsTheValues) {
    givePlayerTakenRecords();
    ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
    EXPECT_FALSE(CxHelper::showRanking()) << "no leaderboard without a platform";
    EXPECT_EQ(progress->leaderboards[0], (Record{0, 500}));
    EXPECT_EQ(progress->leaderboards[2], (Record{0, 3650}));
    EXPECT_TRUE(bridge.calls.empty());
}

TEST_F(HelperPlatformTest, OpenLinkShowsTheRankingHereAndSendsEverythingElseToTheWeb) {
    struct Case {
        const char* url;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"self://ranking", {"sendRecordToLeaderboard", "showLeaderboard default"}},
        {"self://review", {"showWeb self://review"}},
        {"self://store", {"showWeb self://store"}},
        {"https://example.com/about", {"showWeb https://example.com/about"}},
        {"self://ranking/", {"showWeb self://ranking/"}},  // only the exact instruction is ours
    };
    for (const Case& c : cases) {
        bridge.calls.clear();
        EXPECT_TRUE(CxHelper::openLink(c.url)) << c.url;
        EXPECT_EQ(bridge.calls, c.calls) << c.url;
    }
}

TEST_F(HelperPlatformTest, WhatThePlatformLacksIsLeftToTheScreen) {
    struct Case {
        const char* url;
        bool shown;
        std::vector<std::string> calls;
    };
    // The desktop's bridge: neither a leaderboard nor a store page.
    bridge.missing = {ccx::CCxPlatformService::kLeaderboard, ccx::CCxPlatformService::kStorePage};
    const Case cases[] = {
        // The values are still offered (the bridge is told), but the screen shows its records.
        {"self://ranking", false, {"sendRecordToLeaderboard", "showLeaderboard default"}},
        {"self://review", false, {}},
        {"self://store", false, {}},
        {"https://example.com/about", true, {"showWeb https://example.com/about"}},
    };
    for (const Case& c : cases) {
        bridge.calls.clear();
        EXPECT_EQ(CxHelper::openLink(c.url), c.shown) << c.url;
        EXPECT_EQ(bridge.calls, c.calls) << c.url;
    }
    EXPECT_TRUE(CxHelper::isStorePage("self://review"));
    EXPECT_FALSE(CxHelper::isStorePage("self://ranking"));
    // Without any bridge a store page cannot be shown either.
    ccx::CCxPlatformAccess::ref()->setBridge(nullptr);
    EXPECT_FALSE(CxHelper::openWeb("self://store"));
}

}  // namespace
