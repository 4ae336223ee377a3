// The record popup on the real record document: every value from a room's record, all rooms of a
// new player, and the hand-mode links that change only the hand counts.
#include "game/ui/meta/ui_record_popup.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "framework/app/text/string_resource.h"
#include "framework/doc/doc_view.h"
#include "game/match/maho_hand_analyst.h"
#include "game/progress/doc_values.h"
#include "game/progress/game_entity.h"
#include "tests/game/ui/meta/dialog_fixture.h"

namespace {

using ccx::testing::step;
using cx::testing::SoundLog;
using RoomRecord = CxGameEntityBase::RoomRecord;

// Checks that the record popup turns a stored room record into the values and text of its page.
// fillRoom writes recognisable numbers into room 6 of the shared progress, open builds and shows a
// popup for a room id (0 stands for all rooms together), and valueOf and linkTo then read the
// document's value map and find its link buttons. Records are filled before open, because the
// tests compare what the popup holds once it is shown. The last test switches the hand mode
// through the links and compares the value map before and after.
class RecordPopupTest : public cx::testing::DialogTest {
  protected:
    /// Room 6's record with a different number in every field the document shows.
    static RoomRecord& fillRoom() {
        // A reference into the progress itself, not a copy: what is written here is what a popup
        // built afterwards shows.
        RoomRecord& record = *CxGameEntity::ref()->getRoomRecord(6);
        uint32_t n = 100;
        // Each count gets its own number from 100 upwards, so a value wired to the wrong field
        // fails instead of matching by chance.
        for (const CxRecordDocValue& value : CxDocValues::kRecordCounts) record.*value.field = n++;
        uint32_t average = 1234;
        // Averages are stored in hundredths: the first field gets 1234 and shows as "12.34", the
        // eighth gets 1241 and shows as "12.41". The expected texts therefore depend on the order
        // of kRecordAverages.
        for (const CxRecordDocValue& value : CxDocValues::kRecordAverages) record.*value.field = average++;
        // Set after the loops, so that these two numbers hold even if a loop has written the same
        // fields.
        record.round_play = 9;
        record.win_count = 7;
        // The third place stays at zero on purpose, to cover a place the player never took.
        const uint32_t counts[4] = {3, 1, 0, 4};
        const int32_t best[4] = {8200, 5100, 0, 3000};
        for (int i = 0; i < 4; ++i) {
            record.places[i].count = counts[i];
            record.places[i].max_opes = best[i];
        }
        // The two tables stay distinguishable in a sum: hand 3 gets 3 wins and 3000 in the other
        // table, so the total mode shows 3003 and the win mode 3.
        for (int hand = 0; hand < kHandCount; ++hand) {
            record.win_hand_counts.counts[hand] = static_cast<uint32_t>(hand);
            record.dft_hand_counts.counts[hand] = static_cast<uint32_t>(1000 * hand);
        }
        return record;
    }
    CxUiRecordPopup* open(int32_t roomId) {
        CxUiRecordPopup* popup = CxUiRecordPopup::create();
        popup->build(roomId);
        return show(popup);
    }
    /// The document's link button of an address.
    static eng::ui::Button* linkTo(CxUiRecordPopup* popup, const std::string& url) {
        // Buttons without a link description or without an address are passed over, hence the two
        // null checks before the addresses are compared.
        return findNode<eng::ui::Button>(popup->getDocView(), [&url](eng::ui::Button* button) {
            const auto* desc = dynamic_cast<ccx::CCxDocView::NodeDesc*>(button->getUserObject());
            return desc && desc->getUrl() && desc->getUrl()->getUrl() == url;
        });
    }
    static const eng::Value& valueOf(const CxUiRecordPopup* popup, const std::string& name) {
        return eng::valueAt(popup->getDocView()->getValueMap(), name);
    }
};

TEST_F(RecordPopupTest, EveryValueOfARoomFromItsRecord) {
    const RoomRecord& record = fillRoom();
    CxUiRecordPopup* popup = open(6);
    EXPECT_EQ(popup->getRoomId(), 6);
    EXPECT_EQ(popup->getHandMode(), 0);
    EXPECT_EQ(popup->getTitleLabel()->getString(), "Records");
    EXPECT_EQ(popup->getMissingLabel(), nullptr);
    EXPECT_EQ(popup->getContentRect().size, eng::Size(580, 720)) << "the document's viewport";
    // Every value the document shows is filled.
    for (const std::string& name : CxDocValues::getRecordValueNames())
        EXPECT_FALSE(valueOf(popup, name).isNull()) << name;

    EXPECT_EQ(valueOf(popup, "room_name").asString(), ccx::CCxGetStr("room_name_farm"));
    EXPECT_EQ(valueOf(popup, "win_rate").asString(), "77") << "7 x 100 / 9, whole";
    // The division is whole, yet the result is kept as a double; the text "77" alone would not
    // reveal the type.
    EXPECT_TRUE(valueOf(popup, "win_rate").isDouble());
    for (const CxRecordDocValue& value : CxDocValues::kRecordCounts)
        EXPECT_EQ(valueOf(popup, value.name).asInt64(), int64_t{record.*value.field}) << value.name;
    EXPECT_EQ(valueOf(popup, "avg_score").asString(), "12.34");
    EXPECT_EQ(valueOf(popup, "dft_avg_para_level").asString(), "12.41");
    EXPECT_EQ(valueOf(popup, "hand_mode").asString(), ccx::CCxGetStr("txt_total"));
    for (const CxMahoHandAnalyst::HandDesc& hand : CxMahoHandAnalyst::ref()->getHandDescList()) {
        EXPECT_EQ(valueOf(popup, "hand_" + hand.key).asString(), std::to_string(1001 * hand.id)) << hand.key;
    }
    // The shares are taken from the sum of the four place counts, 3 + 1 + 0 + 4 = 8, and not from
    // the 9 rounds played: 3 / 8 is 37.5 and 4 / 8 is 50.0.
    const char* rates[4] = {"37.5", "12.5", "0.0", "50.0"};
    const char* best[4] = {"8200", "5100", "0", "3000"};
    for (int place = 1; place <= 4; ++place) {
        EXPECT_EQ(valueOf(popup, "rank_count_" + std::to_string(place)).asUnsignedInt(),
                  record.places[place - 1].count);
        EXPECT_EQ(valueOf(popup, "rank_max_opes_" + std::to_string(place)).asString(), best[place - 1]);
        EXPECT_EQ(valueOf(popup, "rank_rate_" + std::to_string(place)).asString(), rates[place - 1]);
    }
    // And the page shows them.
    EXPECT_NE(findText(popup->getDocView(), "77\u00a0%"), nullptr);
    // The page joins number and percent sign with a no-break space, so a search with an ordinary
    // space would not match.
    EXPECT_NE(findText(popup->getDocView(), "4\u00a0(50.0\u00a0%)"), nullptr);
    EXPECT_NE(findText(popup->getDocView(), ccx::CCxGetStr("room_name_farm")), nullptr);
}

TEST_F(RecordPopupTest, AllRoomsOfAPlayerWhoHasPlayedNoRound) {
    CxUiRecordPopup* popup = open(0);
    EXPECT_EQ(valueOf(popup, "room_name").asString(), ccx::CCxGetStr("txt_total_result"));
    // With no rounds there is nothing to divide by; the rates must come out as zero.
    EXPECT_EQ(valueOf(popup, "win_rate").asString(), "0");
    for (int place = 1; place <= 4; ++place) {
        EXPECT_EQ(valueOf(popup, "rank_rate_" + std::to_string(place)).asString(), "0.0");
        EXPECT_EQ(valueOf(popup, "rank_count_" + std::to_string(place)).asInt(), 0);
    }
    EXPECT_EQ(valueOf(popup, "avg_score").asString(), "0");

    // With rounds in two rooms the total adds them up.
    fillRoom();
    RoomRecord& other = *CxGameEntity::ref()->getRoomRecord(1);
    other.round_play = 11;
    other.win_count = 3;
    CxUiRecordPopup* total = open(0);
    // The rate comes from the summed rounds, (7 + 3) x 100 / (9 + 11) = 50. Averaging the two
    // rooms' own rates, about 77 and 27, would give 52.
    EXPECT_EQ(valueOf(total, "win_rate").asString(), "50") << "10 x 100 / 20";
}

TEST_F(RecordPopupTest, TheHandModeLinksChangeOnlyTheHandCounts) {
    fillRoom();
    CxUiRecordPopup* popup = open(6);
    // A copy, not a reference: the link changes the view's own map, and the old values are needed
    // for the comparison.
    const eng::ValueMap before = popup->getDocView()->getValueMap();
    ccx::CCxDocView* view = popup->getDocView();
    const std::string document = view->getCurrentUrl();
    // Read further down the page first: the switch keeps the place.
    view->getScrollView()->jumpToPercentVertical(60);
    const float y = view->getScrollView()->getInnerContainerPosition().y;

    eng::ui::Button* won = linkTo(popup, "self://hand_mode_win");
    ASSERT_NE(won, nullptr);
    SoundLog sounds;
    // Calls the view's handler directly, without a touch. The mode is expected to change at once;
    // the page is checked two frames later.
    view->onLinkButton(won);
    EXPECT_TRUE(sounds.were({CxUiRecordPopup::kSoundForward}));
    EXPECT_EQ(popup->getHandMode(), 1);
    step(2);
    EXPECT_EQ(view->getCurrentUrl(), document);
    EXPECT_TRUE(view->getHistory().empty()) << "no step in the history";
    EXPECT_NEAR(view->getScrollView()->getInnerContainerPosition().y, y, 1.0f);
    const eng::ValueMap& after = view->getValueMap();
    for (const auto& [name, value] : before) {
        // rfind with position 0 tests for a prefix. It skips the hand counts and also "hand_mode",
        // which changes with the link; at() would throw if another value had vanished from the new
        // map.
        if (name.rfind("hand_", 0) == 0) continue;
        EXPECT_EQ(after.at(name).asString(), value.asString()) << name;
    }
    EXPECT_EQ(valueOf(popup, "hand_mode").asString(), ccx::CCxGetStr("txt_on_win"));
    for (const CxMahoHandAnalyst::HandDesc& hand : CxMahoHandAnalyst::ref()->getHandDescList())
        EXPECT_EQ(valueOf(popup, "hand_" + hand.key).asString(), std::to_string(hand.id)) << hand.key;

    eng::ui::Button* all = linkTo(popup, "self://hand_mode_total");
    ASSERT_NE(all, nullptr);
    view->onLinkButton(all);
    step(2);
    EXPECT_EQ(popup->getHandMode(), 0);
    // Hand 1 again shows both tables added, 1 + 1000, after the win mode showed 1.
    EXPECT_EQ(valueOf(popup, "hand_guild1").asString(), std::to_string(1001 * 1));

    // Other links are refused and open nothing.
    for (const char* url : {"self://other", "../howto/doc_rule.html"}) {
        // A false result means the link was refused; the document and the mode chosen last must
        // stay as they are.
        EXPECT_FALSE(view->linkCallback(url)) << url;
        step(2);
        EXPECT_EQ(view->getCurrentUrl(), document) << url;
        EXPECT_EQ(popup->getHandMode(), 0);
    }
}

}  // namespace
