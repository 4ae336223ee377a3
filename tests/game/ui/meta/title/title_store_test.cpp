// The title and the save file: a refused file's label and query (first title of the run only),
// "no" and the label's OK, the restore from slot 1, then slot 3, else a fresh start, with their
// events and the restart; a save that could not be written, told once a run; and the review
// question, its three answers and its patience.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/atomic_file.h"
#include "framework/ui/label_frame.h"
#include "game/ui/meta/ui_config_popup.h"
#include "game/ui/meta/ui_query_popup.h"
#include "tests/game/ui/meta/title/title_fixture.h"

namespace {

using title_test::TitleTest;
using Title = CxUiTitleScene;

// Opens titles over a store put into a chosen state, presses what they show, and checks the store
// and the platform calls that follow. The flags for what was already told or asked live in
// progress(), not in a scene, so they outlast one title and silence the next; a test that needs
// the same prompt twice sets its flag back first. Time passes through stepSeconds, so a check
// between two steps pins when something appears. This helper tells whether one platform call was
// made, whatever other calls stand beside it.
bool called(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The first title asks by itself and sets loadErrorQueryShown; a tap on the label's OK asks again
// in spite of that flag; the second title finds the flag set and leaves the query out.
TEST_F(TitleTest, ARefusedSaveAsksOnceARunAndTheLabelStays) {
    protectStore();
    CxUiTitleScene* first = openTitle();
    auto* label = dynamic_cast<ccx::CCxLabelFrame*>(first->getChildByTag(Title::kTagLoadError));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLocalZOrder(), Title::kZLoadError);
    EXPECT_EQ(ccx::getTextKey(label->getLabel()), "msg_write_protect");
    EXPECT_EQ(label->getFrame()->getColor(), eng::Color3B(232, 32, 64));
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 1));
    // With the anchor at (0.5, 1) this point is the label's top middle, so the label hangs down
    // from y 1016 whatever its height.
    EXPECT_EQ(label->getPosition(), eng::Vec2(320, 1016));
    ccx::testing::stepSeconds(0.5f);
    CxUiQueryPopup* query = popupOf<CxUiQueryPopup>(first);
    ASSERT_NE(query, nullptr);
    EXPECT_NE(query->getDocView()->getDocumentPath().find("ui_query_reset"), std::string::npos);
    EXPECT_EQ(rowTags(query), (std::vector<int>{12011, 12010}));
    // The flag is already set while the query is open, so it does not depend on which answer is
    // given.
    EXPECT_TRUE(progress()->loadErrorQueryShown);
    keepShot(drawFrame(), "title_load_error_query");

    // "No": the label stays, and its OK asks again.
    ASSERT_TRUE(press(query, CxUiTag::kNo));
    ccx::testing::stepSeconds(0.5f);
    EXPECT_EQ(popupOf<CxUiQueryPopup>(first), nullptr);
    ASSERT_NE(first->getChildByTag(Title::kTagLoadError), nullptr);
    eng::Node* ok = label->getChildByTag(CxUiTag::kMenu)->getChildByTag(CxUiTag::kButton);
    ASSERT_NE(ok, nullptr);
    tapNode(ok);
    ccx::testing::stepSeconds(0.5f);
    EXPECT_NE(popupOf<CxUiQueryPopup>(first), nullptr);

    // The next title of the run shows the label alone.
    CxUiTitleScene* second = openTitle();
    // The same wait that brought the query up on the first title, so finding none here is not a
    // matter of looking too early.
    ccx::testing::stepSeconds(0.5f);
    EXPECT_NE(second->getChildByTag(Title::kTagLoadError), nullptr);
    EXPECT_EQ(popupCount(second), 0);
}

// Each case lays out the backup slots, lets the store be refused again and answers "yes". The boot
// count tells which file was read: 11 comes only from slot 1, 33 only from slot 3, 0 from neither.
TEST_F(TitleTest, RestoringTriesTheStartUpBackupThenTheVersionBackupThenStartsAfresh) {
    struct Case {
        const char* what;
        bool slot1;        // a backup in slot 1
        bool slot1Broken;  // ... that cannot be read
        bool slot3;
        const char* event;
        uint32_t bootCount;  // of the restored progress (0: a fresh player)
    };
    const Case cases[] = {
        {"the start-up backup", true, false, true, "event restore_from_auto  0", 11},
        {"a broken start-up backup", true, true, true, "event restore_from_ver_new  0", 33},
        {"only the version backup", false, false, true, "event restore_from_ver_new  0", 33},
        {"no backup", false, false, false, "event reset_store  0", 0},
    };
    for (const Case& c : cases) {
        // Files written for the case before would otherwise still be found; removing one that does
        // not exist is no error.
        std::filesystem::remove(CxGameEntityStore::getSavePath(1));
        std::filesystem::remove(CxGameEntityStore::getSavePath(3));
        if (c.slot1)
            writeSave(CxGameEntityStore::getSavePath(1), [](CxGameEntity& saved) { saved.boot_count = 11; });
        // Overwrites the good slot 1 file written just above, so the slot exists but must be
        // passed over for slot 3.
        if (c.slot1Broken)
            data.write(CxGameEntityStore::getSaveFileName(1),
                       "<userDefaultRoot><hdr_data_version>1</hdr_data_version></userDefaultRoot>");
        if (c.slot3)
            writeSave(CxGameEntityStore::getSavePath(3), [](CxGameEntity& saved) { saved.boot_count = 33; });
        // The case before left the query marked as shown and the store no longer protected; both
        // must be put back or this title would not ask.
        progress()->loadErrorQueryShown = false;
        protectStore();
        // Cleared after the set-up, so the exact comparison below also proves that no second event
        // was sent.
        bridge.calls.clear();
        CxUiTitleScene* scene = openTitle();
        ccx::testing::stepSeconds(0.5f);
        CxUiQueryPopup* query = popupOf<CxUiQueryPopup>(scene);
        ASSERT_NE(query, nullptr) << c.what;
        ASSERT_TRUE(press(query, CxUiTag::kYes));

        EXPECT_EQ(bridge.calls, std::vector<std::string>{c.event}) << c.what;
        EXPECT_FALSE(progress()->isProtected()) << c.what;
        EXPECT_EQ(progress()->boot_count, c.bootCount) << c.what;
        EXPECT_TRUE(progress()->isDirtyStore()) << c.what << ": the next save writes it";
        EXPECT_EQ(scene->getChildByTag(Title::kTagLoadError), nullptr);
        // The cover is recognised by its z-order alone, so the children are searched for it.
        bool cover = false;
        for (eng::Node* child : scene->getChildren()) cover |= child->getLocalZOrder() == Title::kZQuitCover;
        EXPECT_TRUE(cover) << c.what;
        // Two seconds later a new title, without the label, replaces this one.
        ccx::testing::stepSeconds(1.9f);
        // 1.9 s after the answer the old title still runs; the further 0.2 s makes 2.1 s and
        // passes the two second mark.
        EXPECT_EQ(runningTitle(), scene);
        ccx::testing::stepSeconds(0.2f);
        ASSERT_NE(runningTitle(), nullptr);
        EXPECT_NE(runningTitle(), scene) << c.what;
        EXPECT_EQ(runningTitle()->getChildByTag(Title::kTagLoadError), nullptr);
    }
}

// Goes through a good save, a failed one and a retry. The notice needs both a failed save and
// saveFailureShown still false, and showing it sets the flag.
TEST_F(TitleTest, ASaveThatCouldNotBeWrittenIsToldOnceARun) {
    progress()->saveFailureShown = false;
    // A title after good saves says nothing.
    progress()->setDirtyStore();
    ASSERT_TRUE(progress()->save(0));
    EXPECT_TRUE(popLabelKeys(openTitle()).empty());

    eng::setWriteFaultForTesting({eng::WriteFault::Kind::kDiskFull, 100});
    progress()->setDirtyStore();
    const bool saved = progress()->save(0);
    // The fault is lifted before the result is asserted, because a failing ASSERT leaves the test
    // at once and would keep the fault in force for later writes.
    eng::setWriteFaultForTesting(eng::WriteFault());
    ASSERT_FALSE(saved);
    CxUiTitleScene* first = openTitle();
    EXPECT_EQ(popLabelKeys(first), std::vector<std::string>{"msg_save_failed"});
    EXPECT_EQ(first->getChildByTag(Title::kTagLoadError), nullptr) << "the file is fine; only writing failed";
    EXPECT_TRUE(progress()->saveFailureShown);
    keepShot(drawFrame(), "title_save_failed");
    // Still failing, later titles of the run go on quietly.
    EXPECT_TRUE(popLabelKeys(openTitle()).empty());

    // Nothing marks the store dirty again here: the failed save must have left it due, and a
    // success clears hasFailedSave.
    ASSERT_TRUE(progress()->save(0)) << "room again: the save that was due";
    EXPECT_FALSE(progress()->hasFailedSave());
    progress()->saveFailureShown = false;
}

TEST_F(TitleTest, TheReviewComesThreeSecondsInAndRemembersTheAnswer) {
    setExperience(30000);
    progress()->getRoomRecord(6)->game_in_count = 20;
    struct Case {
        int answer;
        int32_t state;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {CxUiTag::kYes, CxGameEntityBase::kReviewAccepted, {"showWeb self://review"}},
        {CxUiTag::kNo, 0, {}},
        {CxUiQueryPopup::kTagNever, CxGameEntityBase::kReviewDeclined, {}},
    };
    for (const Case& c : cases) {
        // Both guards are reset for each case: the stored answer and the flag for this run. Either
        // one left from the case before could keep the question away.
        progress()->request_review = 0;
        progress()->reviewAskedThisRun = false;
        bridge.calls.clear();
        CxUiTitleScene* scene = openTitle();
        // No popup at 2.9 s and one by 3.4 s bracket the three second delay.
        ccx::testing::stepSeconds(2.9f);
        EXPECT_EQ(popupCount(scene), 0);
        ccx::testing::stepSeconds(0.5f);
        CxUiQueryPopup* query = popupOf<CxUiQueryPopup>(scene);
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(rowTags(query), (std::vector<int>{12012, 12011, 12010}));
        ASSERT_TRUE(press(query, c.answer));
        EXPECT_EQ(progress()->request_review, c.state);
        EXPECT_EQ(bridge.calls, c.calls);
    }
    // Asked once in this run: the next title does not ask again.
    progress()->request_review = 0;
    // The stored answer is back at 0 but reviewAskedThisRun is not reset, so only that flag can
    // keep this title quiet.
    CxUiTitleScene* again = openTitle();
    ccx::testing::stepSeconds(3.5f);
    EXPECT_EQ(popupCount(again), 0);
}

TEST_F(TitleTest, AReviewDueWhileADialogIsOpenIsNotShown) {
    setExperience(30000);
    progress()->getRoomRecord(6)->game_in_count = 25;
    CxUiTitleScene* scene = openTitle();
    // The config popup opens well before the three seconds are up and is still open when they
    // pass; the count of 1 shows that nothing was put on top of it.
    tapNode(menuButton(CxUiTitleMenuLayer::kTagConfig));
    ccx::testing::stepSeconds(3.5f);
    EXPECT_NE(popupOf<CxUiConfigPopup>(scene), nullptr);
    EXPECT_EQ(popupOf<CxUiQueryPopup>(scene), nullptr);
    EXPECT_EQ(popupCount(scene), 1);
}

TEST_F(TitleTest, WithoutAStorePageTheReviewsYesTellsThePlayerSo) {
    // Set before the title opens, so that the service is already missing when "yes" is pressed.
    // The answer is stored all the same, and a notice takes the place of the web call.
    bridge.missing = {ccx::CCxPlatformService::kStorePage};
    setExperience(30000);
    progress()->getRoomRecord(6)->game_in_count = 20;
    CxUiTitleScene* scene = openTitle();
    ccx::testing::stepSeconds(3.5f);
    CxUiQueryPopup* query = popupOf<CxUiQueryPopup>(scene);
    ASSERT_NE(query, nullptr);
    ASSERT_TRUE(press(query, CxUiTag::kYes));
    EXPECT_EQ(progress()->request_review, CxGameEntityBase::kReviewAccepted) << "the player said yes";
    EXPECT_FALSE(called(bridge.calls, "showWeb self://review"));
    EXPECT_EQ(popLabelKeys(scene), std::vector<std::string>{"msg_no_store"});
}

}  // namespace
