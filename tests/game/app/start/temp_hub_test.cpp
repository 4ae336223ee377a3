// The temporary hub: the progress's level and coins, the ten rooms by their text keys, and a room
// chosen.
#include <gtest/gtest.h>

#include <set>

#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/screen/screen_utils.h"
#include "game/app/show/show_pages.h"
#include "game/app/start/ui_temp_hub_scene.h"
#include "game/match/maho_room.h"
#include "game/ui/match/fx/helper_fx.h"
#include "tests/game/app/start/app_fixture.h"

namespace {

using app_test::AppFixture;

// Drives the temporary hub scene without launching the game. The fixture stands in for a launch:
// it installs a view and the screen metrics, then loads the string tables from which the room
// names are read. One test creates the scene itself and finds its status line, menu items and
// message by tag, comparing them with the player's progress and the room table. The other gets the
// scene from the gallery's page list and looks at the splash laid over it.
class TempHubTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        // GTEST_SKIP returns from SetUp at once, so the view and the tables stay untouched, and
        // gtest does not run the test's body.
        if (!resourcesBuilt()) GTEST_SKIP() << "the resources are not built (the hub's font and texts)";
        // The metrics of a launch, without one.
        eng::Director::getInstance()->setOpenGLView(eng::GLView::create(eng::Size(640, 1024)));
        ccx::CCxScreenUtils::ref()->init(true, 640, 1024, 0, 100);
        for (const char* table : {"string/string.xml", "string/string_ui.xml", "string/string_room.xml"})
            ccx::CCxStringResource::ref()->load(table);
    }
};

TEST_F(TempHubTest, ShowsLevelCoinsAndTheTenRoomsByTheirKeys) {
    progress()->gain({{kGameItemExperience, 100000}, {kGameItemCoin, 321}});
    CxUiTempHubScene* hub = CxUiTempHubScene::create();
    ASSERT_NE(hub, nullptr);
    auto* status = hub->getChildByTag<eng::Label>(CxUiTempHubScene::kTagStatus);
    ASSERT_NE(status, nullptr);
    EXPECT_NE(status->getString().find("Level 6"), std::string::npos) << status->getString();
    // The amount is read back from the progress, not written as 321, so the check also holds if
    // the player had coins before the gain.
    const std::string coins = "Coins " + std::to_string(progress()->getItemOwn(kGameItemCoin));
    EXPECT_NE(status->getString().find(coins), std::string::npos) << status->getString();

    auto* menu = hub->getChildByTag<eng::Menu>(CxUiTempHubScene::kTagMenu);
    ASSERT_NE(menu, nullptr);
    std::set<std::string> keys;
    for (int index = 0; index < CxMahoRoom::kCount; ++index) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(index));
        // Items are tagged by room id, not by position in the table: the room with id 6 sits at
        // kItemTagBase + 6 wherever its index is.
        auto* item = menu->getChildByTag<eng::MenuItemLabel>(CxUiTempHubScene::kItemTagBase +
                                                             static_cast<int>(room->id));
        ASSERT_NE(item, nullptr) << room->key;
        auto* label = dynamic_cast<eng::Label*>(item->getLabel());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(ccx::getTextKey(label), room->getName());
        EXPECT_EQ(label->getString(), ccx::CCxGetStr(room->getName()));
        EXPECT_FALSE(label->getString().empty()) << room->getName();
        keys.insert(ccx::getTextKey(label));
    }
    // A set drops duplicates, so 10 proves both that the table has ten rooms and that no two share
    // a text key.
    EXPECT_EQ(keys.size(), 10u);

    // Choosing a room says the match screen is still to come, under the room's own name.
    const CxMahoRoom::Room* farm = CxMahoRoom::getWithId(6);
    menu->getChildByTag<eng::MenuItem>(CxUiTempHubScene::kItemTagBase + 6)->activate();
    EXPECT_EQ(hub->getChosenRoomId(), 6u);
    auto* message = hub->getChildByTag<eng::Label>(CxUiTempHubScene::kTagMessage);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), ccx::CCxGetStr(farm->getName()) + ": the match screen comes later");
}

TEST_F(TempHubTest, TheGallerysHubPageOpensItWithItsGateSplash) {
    const CxShowPage* page = CxShowPages::find("hub");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->description.empty());
    eng::Scene* scene = page->build();
    // The cast gives null for a null scene as well as for one of another class, so the scene can
    // be used below.
    ASSERT_NE(dynamic_cast<CxUiTempHubScene*>(scene), nullptr);
    const eng::Node* splash = scene->getChildByName(CxHelperFx::kGateSplashName);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getLocalZOrder(), CxUiTempHubScene::kGateSplashZ);
    EXPECT_EQ(splash->getNumberOfRunningActions(), 1u) << "opening: (0, 1) removes itself";
}

}  // namespace
