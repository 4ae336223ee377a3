// A match in a real window: the title's room and its start clicked with the X server's pointer,
// the player's turns played with the mouse and with the keyboard, the turn clock stopped while
// the window is minimised, clicks on the board of a wide window, and the window closed mid-game
// with the progress saved.
#include <gtest/gtest.h>

#include "tests/game/app/windowed/windowed_fixture.h"

namespace {

using nlohmann::json;
using windowed_test::DesignPoint;
using windowed_test::WindowedGame;

using WindowedMatch = WindowedGame;

// The highlight of the player's own box: shown exactly while the player's turn is open.
const json kTurnOpen = {{"name", "key_focus"}};

// The turn clock's text ("02 59"), "" when it is not shown.
std::string clockText(const json& tree) {
    const json* timer = windowed_test::namedIn(tree["scene"], "timer");
    if (!timer) return "";
    const std::vector<std::string> texts = windowed_test::textsIn(*timer);
    return texts.empty() ? "" : texts.front();
}

// Seconds on a clock text "MM SS".
int clockSeconds(const std::string& text) {
    if (text.size() < 5) return -1;
    return std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
}

TEST_F(WindowedMatch, TurnsByMouseAndKeysTheClockStopsWhileMinimisedAndClosingSaves) {
    // A player past the tutorial with the acrobats' room open (a timed room on the second area)
    // and a ticket to pay its fee with.
    prepareSave({"room_06_round_play=2", "room_03_lock_state=1", "hdr_own_ticket=5", "hdr_current_area_id=2",
                 "hdr_current_room_id=3", "hdr_enabled_fast_game=1"});
    launch();
    clickNode({{"tag", 3203}});
    waitFor({{"class", "CxUiRoomPopup"}});
    pause(0.6);
    clickNode({{"tag", 12019}});  // start
    ASSERT_EQ(
        ask({{"cmd", "waitFor"}, {"find", {{"class", "CxUiMahoScene"}}}, {"timeout", 10}}).value("ok", false),
        true);

    // The mouse: the first turn on the highlighted cell of the box.
    const DesignPoint cell = waitFor(kTurnOpen, 60);
    pause(0.3);
    EXPECT_TRUE(windowed_test::looksDrawn(dump("match-turn"), 0, 0, 640, 1024));
    click(cell);
    EXPECT_TRUE(waitGone(kTurnOpen, 2)) << "the click played the turn";

    // The keyboard: the centre cell by the keypad's 5, then the next turn by the arrows and Return.
    waitFor(kTurnOpen, 60);
    key("KP_5");
    EXPECT_TRUE(waitGone(kTurnOpen, 2)) << "the keypad played the turn";
    waitFor(kTurnOpen, 60);
    key("Left");
    key("Return");
    EXPECT_TRUE(waitGone(kTurnOpen, 2)) << "the arrows and Return played the turn";

    // Minimised during the player's turn: no frame, and the clock does not run while away.
    waitFor(kTurnOpen, 60);
    pause(1.2);
    const int before = clockSeconds(clockText(ask({{"cmd", "tree"}})));
    ASSERT_GT(before, 0) << "a timed room shows the clock";
    onWindow("windowminimize");
    waitView([](const json& f) { return f.value("background", false); });
    const uint64_t frames = view().value("frames", uint64_t{0});
    pause(3);
    EXPECT_EQ(view().value("frames", uint64_t{0}), frames) << "no frame drawn while minimised";
    onWindow("windowactivate", {"--sync"});
    waitView([](const json& f) { return !f.value("background", true); });
    pause(0.5);
    const int after = clockSeconds(clockText(ask({{"cmd", "tree"}})));
    EXPECT_GE(after, before - 2) << "the 3 s away did not run off the clock";
    EXPECT_TRUE(shown(kTurnOpen)) << "still the player's turn";

    // A wide window during the turn: the board is letterboxed and a click still lands on the
    // highlighted cell.
    onWindow("windowsize", {"%w", "1200", "700"});
    waitView([](const json& f) { return f["window"][0] == 1200.0 && f["window"][1] == 700.0; });
    pause(0.3);
    const json wide = view();
    const double vx = wide["viewport"][0], vw = wide["viewport"][2];
    EXPECT_TRUE(windowed_test::looksDrawn(dump("match-wide"), int(vx) + 1, 1, int(vw) - 2, 698));
    click(waitFor(kTurnOpen));
    EXPECT_TRUE(waitGone(kTurnOpen, 2)) << "the click in the wide window played the turn";

    // Closing the window mid-game saves the game's start (the fee paid, the game counted).
    const json saved = closeWindow();
    ASSERT_FALSE(saved.is_null()) << "the game did not end well when its window was closed";
    EXPECT_EQ(saved.value("room_03_game_in_count", -1), 1);
    EXPECT_EQ(saved.value("hdr_own_ticket", -1), 4) << "the fee";
}

}  // namespace
