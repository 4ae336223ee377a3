// Every page of the gallery is in the game: listed with a description, opened headless on the
// demonstration progress with the piece it shows in the tree, and drawn.
#include <algorithm>
#include <set>

#include "tests/game/app/show/show_fixture.h"

namespace show_test {
namespace {

using program_test::Outcome;
using program_test::runProgram;

// Each page and a node its tree must hold once it is up: the class of the piece, or its name.
struct Page {
    const char* name;
    const char* piece;
};
const Page kPages[] = {
    {"basepos", "Label"},
    {"labels", "CCxLabelFrame"},
    {"pop_labels", "CxUiPopLabel"},
    {"lineups", "Sprite"},
    {"tiles", "CCxTileSpread"},
    {"tiles_frame", "CCxTileSpread"},
    {"popup_plain", "CxUiWindowPopup"},
    {"popup_fade", "CxUiWindowPopup"},
    {"popup_pop", "CxUiWindowPopup"},
    {"popup_move", "CxUiWindowPopup"},
    {"popup_move_left", "CxUiWindowPopup"},
    {"popup_move_up", "CxUiWindowPopup"},
    {"popup_move_down", "CxUiWindowPopup"},
    {"window_1", "CxUiWindowPopup"},
    {"window_2", "CxUiWindowPopup"},
    {"window_3", "CxUiWindowPopup"},
    {"window_scroll", "ScrollView"},
    {"buttons", "CCxMenuItemSprite"},
    {"toggles", "MenuItemToggle"},
    {"rooms", "room_detail_locked"},
    {"status", "CxUiStatusPanel"},
    {"status_reward", "CxUiStatusPanel"},
    {"notification", "CxUiStatusPanel"},
    {"touch_hint", "CxUiLeadLineLabel"},
    {"ad_back", "Scale9Sprite"},
    {"title", "CxUiTitleScene"},
    {"title-negrar", "CxUiTitleMapLayer"},
    {"title-verona", "CxUiTitleMapLayer"},
    {"title-mantova", "CxUiTitleMapLayer"},
    {"title-room-farm", "CxUiRoomPopup"},
    {"title-room-acro", "CxUiRoomPopup"},
    {"title-room-theatrum", "CxUiRoomPopup"},
    {"title-room-locked", "CxUiRoomLockedPopup"},
    {"title-room-unlockable", "CxUiRoomLockedPopup"},
    {"title-about", "CxUiTitleAboutPopup"},
    {"title-quit", "CxUiQueryPopup"},
    {"title-review", "CxUiTitleScene"},
    {"help_index", "CxUiDocViewPopup"},
    {"help_index_noback", "CxUiDocViewPopup"},
    {"help_rule", "CxUiDocViewPopup"},
    {"help_rule_noback", "CxUiDocViewPopup"},
    {"help_hands", "CxUiDocViewPopup"},
    {"help_hands_noback", "CxUiDocViewPopup"},
    {"help_opes2", "CxUiDocViewPopup"},
    {"help_opes2_noback", "CxUiDocViewPopup"},
    {"help_guide", "CxUiDocViewPopup"},
    {"query_ok", "CxUiQueryPopup"},
    {"query_yes_no", "CxUiQueryPopup"},
    {"query_never", "CxUiQueryPopup"},
    {"query_euphoria", "CxUiQueryPopup"},
    {"record_room", "CxUiRecordPopup"},
    {"record_all", "CxUiRecordPopup"},
    {"config", "CxUiConfigPopup"},
};

TEST_F(ShowPageTest, TheListNamesEveryPageOnceWithADescription) {
    const Outcome list = runProgram(game({"--show", "list"}));
    ASSERT_EQ(list.status, 0) << list.err;
    std::set<std::string> listed;
    for (const std::string& line : list.outLines()) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_GT(line.size() - tab, 10u) << "a short description: " << line;
        EXPECT_TRUE(listed.insert(line.substr(0, tab)).second) << "twice: " << line;
    }
    // The pages of the gallery's own library are there: it is linked whole.
    // (The match pieces' pages are opened by their own tests, tests/game/ui/match/show.)
    for (const Page& page : kPages) EXPECT_TRUE(listed.contains(page.name)) << page.name;
}

void PrintTo(const Page& page, std::ostream* out) {
    *out << page.name;
}

class GalleryPageTest : public ShowPageTest, public ::testing::WithParamInterface<Page> {};

TEST_P(GalleryPageTest, OpensWithItsPieceAndDrawsIt) {
    const Page& page = GetParam();
    const auto lines =
        session(page.name, {R"({"cmd":"scene"})", wait(0.5), kTree, shot("page"), R"({"cmd":"progress"})"});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["started"], true);
    const json& tree = lines[2];
    const std::string piece = page.piece;
    EXPECT_TRUE(byClass(tree["scene"], piece) || byClass(tree["notification"], piece) ||
                byName(tree["scene"], piece) || tree["scene"]["class"] == piece)
        << page.name << ": no " << piece;
    EXPECT_EQ(tree["notification"]["class"], "CxUiNotificationLayer");
    EXPECT_EQ(lines[3]["width"], 640);
    EXPECT_EQ(lines[3]["height"], 1024);
    // Drawn: the picture is not one flat colour (the grid's step is prime to the tiles' sizes).
    eng::RefPtr<eng::Image> image = picture("page");
    ASSERT_TRUE(image);
    std::set<uint32_t> colours;
    for (int y = 0; y < image->getHeight(); y += 7) {
        for (int x = 0; x < image->getWidth(); x += 7) {
            const eng::Color4B c = image->getPixel(x, y);
            colours.insert(static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b);
        }
    }
    EXPECT_GT(colours.size(), 4u) << page.name;
    // On the demonstration progress, never the player's.
    EXPECT_EQ(lines[4]["progress"]["hdr_own_coin"], 1500);
    EXPECT_FALSE(std::filesystem::exists(defaultDataFolder()));
}

INSTANTIATE_TEST_SUITE_P(Pages, GalleryPageTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<Page>& info) {
                             // Test names take letters, digits and underscores only.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace show_test
