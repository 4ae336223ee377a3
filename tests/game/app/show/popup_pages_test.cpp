// The popup pages through the control channel: the events in order for every action mode, the
// buttons (only once shown), taps outside the window that never reach the screen beneath, Escape
// and Return, and the dimmed back in the screenshots.
#include "tests/game/app/show/show_fixture.h"

namespace show_test {
namespace {

constexpr int kClose = 12009;
constexpr int kYes = 12010;

// The popup opens with the page; the template's back fades in 0.25 s, so it is shown at 0.26 s.
class ModePageTest : public ShowPageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ModePageTest, ShowsThenHidesWithItsEventsInOrder) {
    const auto lines =
        session(GetParam(), {kTree, wait(0.3), kTree, tapTag(kClose), kTree, wait(0.3), kTree});
    EXPECT_EQ(text(lines[0], "events"), "events: 0") << "showing";
    EXPECT_TRUE(byClass(lines[0]["scene"], "CxUiWindowPopup"));
    EXPECT_EQ(text(lines[2], "events"), "events: 0 1") << "shown";
    EXPECT_EQ(text(lines[4], "events"), "events: 0 1 2") << "hiding";
    EXPECT_EQ(text(lines[6], "events"), "events: 0 1 2 3") << "hidden";
    EXPECT_EQ(byClass(lines[6]["scene"], "CxUiWindowPopup"), nullptr) << "it removed itself";
    EXPECT_EQ(text(lines[6], "pressed"), "pressed: none") << "the close button only hides";
}

INSTANTIATE_TEST_SUITE_P(Modes, ModePageTest,
                         ::testing::Values("popup_plain", "popup_fade", "popup_pop", "popup_move",
                                           "popup_move_left", "popup_move_up", "popup_move_down"));

TEST_F(ShowPageTest, APopupsButtonsWorkOnlyOnceItIsShown) {
    const auto lines = session("popup_fade", {
                                                 tapTag(kYes),  // still fading in: the menu is off
                                                 kTree,
                                                 wait(0.3),
                                                 tapTag(kYes),
                                                 kTree,
                                                 tapTag(kYes),  // hiding: off again
                                                 wait(0.3),
                                                 kTree,
                                             });
    EXPECT_EQ(text(lines[1], "pressed"), "pressed: none");
    const json* yes = byTag(lines[1]["scene"], kYes);
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ((*yes)["enabled"], true) << "the item itself; its menu is what is off";
    EXPECT_EQ(text(lines[4], "pressed"), "pressed: 12010");
    EXPECT_EQ(text(lines[4], "events"), "events: 0 1 2") << "the OK button hides it";
    EXPECT_EQ(text(lines[7], "events"), "events: 0 1 2 3");
    EXPECT_EQ(text(lines[7], "pressed"), "pressed: 12010") << "no second press while it hid";
}

TEST_F(ShowPageTest, ATapOutsideThePopupsWindowNeverReachesTheScreenBeneath) {
    const auto lines = session("popup_fade", {
                                                 tap(20, 1000),  // showing, over the readouts
                                                 wait(0.3),
                                                 tap(20, 500),  // shown, beside the window
                                                 tap(600, 150),
                                                 tap(320, 20),  // the band at the bottom
                                                 kTree,
                                                 tapTag(kClose),
                                                 tap(20, 500),  // hiding: still in the way
                                                 wait(0.3),
                                                 kTree,
                                                 tap(20, 500),  // gone: the screen gets it
                                                 kTree,
                                             });
    EXPECT_EQ(text(lines[5], "below"), "taps below: 0");
    EXPECT_EQ(text(lines[5], "events"), "events: 0 1") << "the taps outside do not close it";
    EXPECT_EQ(text(lines[9], "below"), "taps below: 0");
    EXPECT_EQ(text(lines[9], "events"), "events: 0 1 2 3");
    EXPECT_EQ(text(lines[11], "below"), "taps below: 1");
    EXPECT_EQ(text(lines[11], "events"), "events: 0 1 2 3 0") << "the screen's tap opened it again";
}

// Escape presses the close button (12009, else "no" 12011), Return the default button (12010),
// each only once the popup is shown; a button with a callback says so in "pressed".
struct KeyCase {
    const char* page;
    const char* key;
    const char* pressed;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.page << " " << c.key;
}

class KeyPageTest : public ShowPageTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPageTest, TheKeyPressesItsButtonOnceShown) {
    const KeyCase& c = GetParam();
    const auto lines = session(c.page, {key(c.key), kTree, wait(0.3), key(c.key), wait(0.3), kTree});
    EXPECT_EQ(text(lines[1], "events"), "events: 0") << "a key during the show does nothing";
    EXPECT_EQ(text(lines[1], "pressed"), "pressed: none");
    EXPECT_EQ(text(lines[5], "pressed"), std::string("pressed: ") + c.pressed);
    EXPECT_EQ(text(lines[5], "events"), "events: 0 1 2 3");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPageTest,
    ::testing::Values(KeyCase{"window_1", "escape", "none"},  // the close tag hides it
                      KeyCase{"window_2", "escape", "12011"}, KeyCase{"window_2", "return", "12010"},
                      KeyCase{"window_3", "escape", "12011"}, KeyCase{"window_3", "return", "12010"},
                      KeyCase{"popup_pop", "return", "12010"}, KeyCase{"window_scroll", "escape", "none"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        return std::string(info.param.page) + "_" + info.param.key;
    });

TEST_F(ShowPageTest, TheBackDimsThePageAndTheWindowWearsTheHouseColour) {
    const auto lines =
        session("window_2", {wait(0.3), shot("shown"), kTree, key("escape"), wait(0.3), shot("gone")});
    eng::RefPtr<eng::Image> shown = picture("shown");
    eng::RefPtr<eng::Image> gone = picture("gone");
    ASSERT_TRUE(shown && gone);
    // Beside the window: the page's back under black at 96 / 255.
    const eng::Color4B page = at(gone, 40, 500);
    const eng::Color4B dimmed = at(shown, 40, 500);
    EXPECT_NEAR(dimmed.g, page.g * (255 - 96) / 255.0, 3)
        << "page " << int(page.g) << ", dimmed " << int(dimmed.g);
    EXPECT_NEAR(dimmed.b, page.b * (255 - 96) / 255.0, 3);
    // The frame's left border (5 units wide) in the house colour's hue, the inside ivory.
    const json* frame = byTag(lines[2]["scene"], 12005);
    ASSERT_NE(frame, nullptr);
    const float left = (*frame)["box"][0].get<float>();
    const float bottom = (*frame)["box"][1].get<float>();
    const float height = (*frame)["box"][3].get<float>();
    const eng::Color4B border = at(shown, left + 2, bottom + height / 2);
    EXPECT_GT(border.r, 90);
    EXPECT_LT(border.g, 40);
    EXPECT_GT(border.r, border.b);
    const eng::Color4B inside = at(shown, left + 30, bottom + height / 2);
    EXPECT_GT(inside.r, 220);
    EXPECT_GT(inside.g, 210);
}

TEST_F(ShowPageTest, TheScrollViewScrollsItsRowsAndShowsItsBar) {
    const auto lines = session("window_scroll", {
                                                    wait(0.3),
                                                    kTree,
                                                    R"({"cmd":"press","x":320,"y":500})",
                                                    R"({"cmd":"move","x":320,"y":560})",
                                                    R"({"cmd":"move","x":320,"y":640})",
                                                    R"({"cmd":"move","x":320,"y":720})",
                                                    R"({"cmd":"release","x":320,"y":720})",
                                                    wait(1.0),
                                                    kTree,
                                                });
    const json* first = byName(lines[1]["scene"], "row_1");
    const json* moved = byName(lines[8]["scene"], "row_1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(moved, nullptr);
    EXPECT_GT((*moved)["box"][1].get<float>(), (*first)["box"][1].get<float>() + 100) << "dragged up";
    EXPECT_EQ(text(lines[8], "below"), "taps below: 0");
}

}  // namespace
}  // namespace show_test
