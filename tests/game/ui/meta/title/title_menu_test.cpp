// The title's menu: the versions of the about box, the ranking on a platform with a leaderboard and
// on one without (the local records), the store link without a store, the records of all rooms and
// of a room and back, the settings, the help book, and quitting (by button and by Escape).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "framework/doc/doc_view.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/meta/title/ui_room_popup.h"
#include "game/ui/meta/title/ui_title_about_popup.h"
#include "game/ui/meta/ui_config_popup.h"
#include "game/ui/meta/ui_query_popup.h"
#include "game/ui/meta/ui_record_popup.h"
#include "tests/game/ui/meta/title/title_fixture.h"

namespace {

using title_test::TitleTest;
using Title = CxUiTitleScene;
using Menu = CxUiTitleMenuLayer;

// Works the title's menu by tapping its buttons or sending keys, stepping the clock, and then
// looking at which popup the scene holds and which calls the recording bridge got. After a popup
// is asked for or closed, 0.5 s is stepped so that its slide is over before the search. The search
// skips popups that are hiding or hidden, so finding none means closed, not necessarily destroyed.
// A button stays locked for a while after a press, so a second tap on the same one waits 1.5 s
// more.
TEST(TitleVersionTest, PackedVersionsReadAsMajorMinorPatch) {
    struct Case {
        uint32_t packed;
        const char* text;
    };
    // Each part takes one byte, the highest first: 0x10303 reads as 1, 3 and 3. The parts print in
    // decimal, so the last byte of 0x2000C gives 12, and 255 is the most a part can hold.
    for (const Case& c : {Case{0x10303, "ver.1.3.3"}, Case{0x10300, "ver.1.3.0"}, Case{0, "ver.0.0.0"},
                          Case{0x2000C, "ver.2.0.12"}, Case{0xFFFFFF, "ver.255.255.255"}}) {
        EXPECT_EQ(getVersionString(c.packed), c.text) << c.packed;
    }
    // The last argument is the version of the save. Zero means that there is no save yet and
    // prints as "new".
    EXPECT_EQ(CxUiTitleAboutPopup::getVersionText("0.1.0", 0x10303, 0),
              " ver.0.1.0 \nCore ver.1.3.3 \nSave new");
    EXPECT_EQ(CxUiTitleAboutPopup::getVersionText("0.1.0", 0x10303, 0x10300),
              " ver.0.1.0 \nCore ver.1.3.3 \nSave ver.1.3.0");
}

TEST_F(TitleTest, TheAboutBoxShowsNewBeforeTheFirstSaveAndTheSavesVersionAfter) {
    // The platform access is shared by the whole process, so the version set here is put back at
    // the end of the test.
    ccx::CCxPlatformAccess::ref()->setAppVersion("9.8.7");
    CxUiTitleScene* scene = openTitle();
    tapNode(menuButton(Menu::kTagAbout));
    ccx::testing::stepSeconds(0.5f);
    CxUiTitleAboutPopup* about = popupOf<CxUiTitleAboutPopup>(scene);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->getFrontActionMode(), ccx::CCxPopupView::ActionMode(Title::kSlideLeft));
    EXPECT_NE(findText(about, " ver.9.8.7 \nCore ver.1.3.3 \nSave new"), nullptr);
    keepShot(drawFrame(), "title_about");
    about->runHide();
    ccx::testing::stepSeconds(0.5f);

    // The fixture cleared the dirty mark in SetUp, so it is set by hand to give the save something
    // to write.
    progress()->setDirtyStore();
    ASSERT_TRUE(progress()->save(0));
    ccx::testing::stepSeconds(1.5f);  // the button's lock-out
    tapNode(menuButton(Menu::kTagAbout));
    ccx::testing::stepSeconds(0.5f);
    // The save carries a version of its own, 1.3.0, which need not match the core's 1.3.3.
    EXPECT_NE(findText(popupOf<CxUiTitleAboutPopup>(scene), " ver.9.8.7 \nCore ver.1.3.3 \nSave ver.1.3.0"),
              nullptr);
    ccx::CCxPlatformAccess::ref()->setAppVersion("");
}

TEST_F(TitleTest, TheRankingIsThePlatformsLeaderboardOrTheLocalRecords) {
    CxUiTitleScene* scene = openTitle();
    tapNode(menuButton(Menu::kTagRanking));
    ccx::testing::stepSeconds(0.5f);
    // Comparing the whole list pins the order too: the record goes out before the leaderboard is
    // shown.
    EXPECT_EQ(bridge.calls, (std::vector<std::string>{"sendRecordToLeaderboard", "showLeaderboard default"}));
    EXPECT_EQ(popupCount(scene), 0) << "the platform shows its own";

    // A platform without leaderboards (the desktop): the records of all rooms, here.
    bridge.missing = {ccx::CCxPlatformService::kLeaderboard};
    ccx::testing::stepSeconds(1.5f);
    tapNode(menuButton(Menu::kTagRanking));
    ccx::testing::stepSeconds(0.5f);
    CxUiRecordPopup* records = popupOf<CxUiRecordPopup>(scene);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->getRoomId(), 0);
    // The about box's ranking link goes the same way.
    records->runHide();
    ccx::testing::stepSeconds(0.5f);
    // The handler is called directly, so no about box has to be open. The leaderboard is still
    // missing here, which is why the local records come up again.
    scene->onAboutLink("self://ranking");
    ccx::testing::stepSeconds(0.5f);
    ASSERT_NE(popupOf<CxUiRecordPopup>(scene), nullptr);
}

TEST_F(TitleTest, TheAboutBoxsLinksGoToThePlatformOrSayThereIsNoStore) {
    CxUiTitleScene* scene = openTitle();
    scene->onAboutLink("https://example.com/maho");
    scene->onAboutLink("self://store");
    EXPECT_EQ(bridge.calls,
              (std::vector<std::string>{"showWeb https://example.com/maho", "showWeb self://store"}));
    EXPECT_TRUE(popLabelKeys(scene).empty());

    bridge.calls.clear();
    bridge.missing = {ccx::CCxPlatformService::kStorePage};
    // Only the store link depends on the missing service. It leaves a label and no call, while the
    // web link after it still goes through.
    scene->onAboutLink("self://store");
    scene->onAboutLink("https://example.com/maho");
    EXPECT_EQ(bridge.calls, std::vector<std::string>{"showWeb https://example.com/maho"});
    EXPECT_EQ(popLabelKeys(scene), std::vector<std::string>{"msg_no_store"});
}

TEST_F(TitleTest, ARoomsRecordsOpenFromItsPopupAndCloseBackToIt) {
    CxUiTitleScene* scene = openTitle();
    tapNode(mapButton(3206));
    ccx::testing::stepSeconds(0.5f);
    CxUiRoomPopup* room = popupOf<CxUiRoomPopup>(scene);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(press(room, CxUiRoomPopup::kTagRecord));
    ccx::testing::stepSeconds(0.5f);
    // The room's popup steps aside while the records are up. Closing them must bring up a popup
    // for the same room, whether or not it is the same object.
    EXPECT_EQ(popupOf<CxUiRoomPopup>(scene), nullptr);
    CxUiRecordPopup* records = popupOf<CxUiRecordPopup>(scene);
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->getRoomId(), 6);
    EXPECT_EQ(records->getFrontActionMode(), ccx::CCxPopupView::ActionMode(Title::kSlideLeft));
    ASSERT_TRUE(press(records, CxUiTag::kButton));
    ccx::testing::stepSeconds(0.5f);
    EXPECT_EQ(popupOf<CxUiRecordPopup>(scene), nullptr);
    ASSERT_NE(popupOf<CxUiRoomPopup>(scene), nullptr) << "back to the room";
    EXPECT_EQ(popupOf<CxUiRoomPopup>(scene)->getRoomId(), 6u);

    // The menu's records are those of every room.
    popupOf<CxUiRoomPopup>(scene)->runHide();
    ccx::testing::stepSeconds(0.5f);
    tapNode(menuButton(Menu::kTagRecord));
    ccx::testing::stepSeconds(0.5f);
    ASSERT_NE(popupOf<CxUiRecordPopup>(scene), nullptr);
    // Room 0 stands for all rooms together, where the records opened from a room's popup carry
    // that room's id.
    EXPECT_EQ(popupOf<CxUiRecordPopup>(scene)->getRoomId(), 0);
}

TEST_F(TitleTest, TheSettingsAndTheHelpBookOpenFromTheMenu) {
    CxUiTitleScene* scene = openTitle();
    tapNode(menuButton(Menu::kTagConfig));
    ccx::testing::stepSeconds(0.5f);
    CxUiConfigPopup* config = popupOf<CxUiConfigPopup>(scene);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getFrontActionMode(), ccx::CCxPopupView::ActionMode(Title::kSlideLeft));
    ASSERT_TRUE(press(config, CxUiTag::kButton));
    ccx::testing::stepSeconds(0.5f);
    EXPECT_EQ(popupOf<CxUiConfigPopup>(scene), nullptr);

    tapNode(menuButton(Menu::kTagHowto));
    ccx::testing::stepSeconds(0.5f);
    CxUiDocViewPopup* help = popupOf<CxUiDocViewPopup>(scene);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->bookFile, "doc/howto/doc.book");
    // Only the end of the path is looked for, so the test does not depend on the folder the book
    // is found in.
    EXPECT_NE(help->getDocView()->getDocumentPath().find("doc_home.html"), std::string::npos);
    EXPECT_NE(help->getPageLabel(), nullptr);
}

TEST_F(TitleTest, QuittingSavesCoversTheScreenAndAsksThePlatformToFinish) {
    CxUiTitleScene* scene = openTitle();
    // Escape presses the quit button; over the query, Escape is its "no".
    key(eng::KeyCode::kBack);
    ccx::testing::stepSeconds(0.5f);
    CxUiQueryPopup* query = popupOf<CxUiQueryPopup>(scene);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->getFrontActionMode(), ccx::CCxPopupView::ActionMode(Title::kSlideRight));
    EXPECT_NE(query->getDocView()->getDocumentPath().find("ui_query_finish"), std::string::npos);
    key(eng::KeyCode::kBack);
    ccx::testing::stepSeconds(0.5f);
    EXPECT_EQ(popupOf<CxUiQueryPopup>(scene), nullptr);
    // Answering "no" must leave the platform untouched, so not even a finish request may have been
    // recorded.
    EXPECT_TRUE(bridge.calls.empty());

    ccx::testing::stepSeconds(1.5f);  // the quit button's lock-out
    progress()->incBootCount();       // something to save
    tapNode(menuButton(Menu::kTagQuit));
    ccx::testing::stepSeconds(0.5f);
    ASSERT_TRUE(press(popupOf<CxUiQueryPopup>(scene), CxUiTag::kYes));
    // No time is stepped between the press and these checks, so the save, the cover and the finish
    // request all have to happen within the press itself.
    EXPECT_EQ(bridge.calls, std::vector<std::string>{"finishApplication"});
    EXPECT_FALSE(progress()->isDirtyStore()) << "saved before the platform was told";
    EXPECT_TRUE(std::filesystem::exists(CxGameEntityStore::getSavePath(0)));
    eng::Node* splash = scene->getChildByName(CxHelperFx::kGateSplashName);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getNumberOfRunningActions(), 0u) << "the closed gate";
    // A platform that goes on (the phone's finish may return) sees a fresh title after 2 s.
    ccx::testing::stepSeconds(2.1f);
    // The fixture still holds the first title, so a new one cannot turn up at the same address. A
    // running scene that is no title would also differ from it, hence the null check that follows.
    EXPECT_NE(runningTitle(), scene);
    ASSERT_NE(runningTitle(), nullptr);
}

}  // namespace
