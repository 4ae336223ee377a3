// The room popups: the buttons of an open, a locked and an unlockable room, the panels in the
// document's places, the description in both languages, and the start button's guide.
#include <gtest/gtest.h>

#include "framework/doc/doc_view.h"
#include "game/ui/meta/title/ui_room_popup.h"
#include "game/ui/meta/ui_lead_line_label.h"
#include "tests/game/ui/meta/title/title_fixture.h"

namespace {

using title_test::TitleTest;

// Builds the popups of open and locked rooms from their documents and checks the button row, the
// places of the panels, the description and the guide on the start button. A popup is created,
// built for a room id and then shown; what it offers depends on the player's progress and on the
// language, so the tests set those before building. Controls are found by tag and compared by icon
// and text key, which do not change with the language.
TEST_F(TitleTest, AnOpenRoomShowsItsPanelsDescriptionAndThreeButtons) {
    CxUiRoomPopup* popup = CxUiRoomPopup::create();
    popup->build(6);
    show(popup);
    EXPECT_EQ(popup->getRoomId(), 6u);
    EXPECT_EQ(rowTags(popup), (std::vector<int>{12018, 12009, 12019}));
    EXPECT_EQ(iconOf(button(popup, 12018)), "gu_btn_icon_record.png");
    EXPECT_EQ(iconOf(button(popup, 12019)), "gu_btn_icon_koma.png");
    EXPECT_EQ(ccx::getTextKey(captionOf(button(popup, 12019))), "popup_room_btn_start");
    EXPECT_EQ(ccx::getTextKey(captionOf(button(popup, 12018))), "popup_room_btn_record");
    EXPECT_EQ(captionOf(button(popup, 12009)), nullptr);

    // The window is the document's (560 x 500), 70 above the centre.
    EXPECT_FLOAT_EQ(popup->getContentRect().size.width, 560);
    EXPECT_FLOAT_EQ(popup->getContentRect().size.height, 500);
    eng::Node* frame = ccx::Node_find(popup, CxUiTag::kWindowFrame);
    ASSERT_NE(frame, nullptr);
    const eng::Size& frameSize = frame->getContentSize();
    // The frame's centre is taken to world coordinates, since its own position is relative to a
    // parent inside the popup.
    const eng::Vec2 middle = frame->convertToWorldSpace(eng::Vec2(frameSize.width / 2, frameSize.height / 2));
    EXPECT_NEAR(middle.x, 320, 1);
    EXPECT_NEAR(middle.y, 562 + 70, 1) << "70 above the active centre";

    // Each panel stands in its place: the name, the rewards, the details, in that order downwards.
    ccx::CCxDocView* view = popup->getDocView();
    // A height above any possible place, so the first panel passes; each later one must then lie
    // lower than the one before. After the loop this holds the foot of the details, which the
    // check of the description uses.
    float lastY = 1e9f;
    for (const char* place : {"room_name", "reward", "detail"}) {
        eng::Node* node = view->getNodeWithName(place);
        ASSERT_NE(node, nullptr) << place;
        // The document only reserves the place; the popup puts exactly one panel into it.
        ASSERT_EQ(node->getChildrenCount(), 1u) << place;
        const eng::Vec2 foot = node->getChildren()[0]->convertToWorldSpace(eng::Vec2::ZERO);
        EXPECT_LT(foot.y, lastY) << place;
        lastY = foot.y;
    }
    EXPECT_NE(findText(view->getNodeWithName("room_name"), "Farm"), nullptr);

    eng::Label* desc = popup->getDescLabel();
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(ccx::getTextKey(desc), "room_desc_farm");
    EXPECT_EQ(desc->getString(), ccx::CCxGetStr("room_desc_farm"));
    EXPECT_FLOAT_EQ(desc->getHeight(), 240);
    EXPECT_EQ(desc->getVerticalAlignment(), eng::TextVAlignment::kCenter);
    // It lies below the details and inside the window.
    EXPECT_LT(desc->convertToWorldSpace(eng::Vec2(0, 240)).y, lastY);
    // The lower edge may miss the window by one unit at most, for rounding.
    EXPECT_GE(desc->convertToWorldSpace(eng::Vec2::ZERO).y, popup->getContentRect().getMinY() - 1);
    keepShot(drawFrame(), "room_popup_farm");

    // Until the opener says otherwise, every button just closes the popup.
    ASSERT_TRUE(press(popup, 12019));
    // Gives the closing animation time to finish before the state is read.
    ccx::testing::stepSeconds(0.5f);
    EXPECT_EQ(popup->getState(), ccx::CCxPopupView::kHidden);
}

// Both conditions have to hold, level 2 and 12 coins, and each of the first two cases misses one
// of them. 100 coins do not help at level 1, and 11 coins are one too few; exactly 12 are enough.
TEST_F(TitleTest, ALockedRoomShowsWhatItNeedsAndTheUnlockButtonOnlyWhenItCanBeOpened) {
    struct Case {
        int32_t experience;
        int32_t coins;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {0, 100, {12009}},           // level 1: the family room wants level 2
        {4000, 11, {12009}},         // level 2 but 11 coins of 12
        {4000, 12, {12009, 12018}},  // both: the key to open it
    };
    for (const Case& c : cases) {
        // The progress is set first and a new popup is built for each case, so the button row
        // belongs to that case alone.
        setExperience(c.experience);
        give(5, c.coins, 0, 0, false);
        CxUiRoomLockedPopup* popup = CxUiRoomLockedPopup::create();
        popup->build(5);
        show(popup);
        EXPECT_EQ(rowTags(popup), c.buttons) << c.experience << " " << c.coins;
        if (c.buttons.size() == 2) {
            // The tag 12018 belongs to the unlock button here, while in an open room's popup it is
            // the record button.
            EXPECT_EQ(iconOf(button(popup, 12018)), "gu_btn_icon_key.png");
            EXPECT_EQ(ccx::getTextKey(captionOf(button(popup, 12018))), "popup_room_btn_unlock");
        }
        ccx::CCxDocView* view = popup->getDocView();
        // The requirements are shown in all three cases, even when the player meets them.
        EXPECT_NE(findText(view->getNodeWithName("require"), "LV.2"), nullptr);
        EXPECT_NE(findText(view->getNodeWithName("require"), "12"), nullptr);
        EXPECT_NE(findText(view->getNodeWithName("room_name"), ccx::CCxGetStr("room_place_family")), nullptr)
            << "a locked room is known by its place";
        EXPECT_EQ(ccx::getTextKey(popup->getDescLabel()), "room_lock_family");
        // Taken off the stage, so that the next case's popup does not open over this one.
        popup->removeFromParent();
    }
}

TEST_F(TitleTest, TheRoomPopupsReadTheirJapaneseDocuments) {
    // Has to come before build, which chooses the document by the language.
    useJapanese();
    CxUiRoomPopup* popup = CxUiRoomPopup::create();
    popup->build(10);
    show(popup);
    EXPECT_EQ(popup->getDocView()->getDocumentPath().find("-ja.html") != std::string::npos, true)
        << popup->getDocView()->getDocumentPath();
    // The expected text comes from the tables loaded now, so it is compared in Japanese without
    // being written out here.
    EXPECT_EQ(popup->getDescLabel()->getString(), ccx::CCxGetStr("room_desc_theatrum"));
    keepShot(drawFrame(), "room_popup_theatrum_ja");
}

TEST_F(TitleTest, TheStartButtonsGuideSitsInTheButton) {
    CxUiRoomPopup* popup = CxUiRoomPopup::create();
    popup->build(6);
    // Called after build, when the start button exists, and before the popup is shown.
    popup->showFirstGuide();
    show(popup);
    // The search starts at the start button, so a guide placed elsewhere in the popup would not be
    // found.
    auto* hint = findNode<CxUiLeadLineLabel>(button(popup, 12019), [](CxUiLeadLineLabel*) { return true; });
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), eng::Vec2(26, 87));
}

}  // namespace
