// maho-game in a real window: an Xvfb server with a window manager (openbox, so minimising,
// fullscreen and closing go as on a desktop) shared by the tests of a program, and per test a
// game of its own (data folder, seed) played with the X server's pointer and keyboard.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/app/control/client/game_process.h"
#include "game/app/control/client/x_server.h"
#include "tests/game/app/windowed/xwd_image.h"
#include "tests/platform/temp_folder.h"

namespace windowed_test {

/// A design point or a box's centre, in design units.
struct DesignPoint {
    double x = 0, y = 0;
};

class WindowedGame : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// Starts the game in a window of `size` ("WxH" points), on the title, and finds its window.
    void launch(const std::string& size = "640x1024", const std::vector<std::string>& more = {});
    /// One control command and its answer (failing the test on an error answer unless `mayFail`).
    nlohmann::json ask(const nlohmann::json& command, bool mayFail = false);
    /// The view's facts (the "view" command), with the window point of `at` when given.
    nlohmann::json view();
    nlohmann::json view(const DesignPoint& at);
    /// Waits until a node that matches `find` is shown; its box's centre.
    DesignPoint waitFor(const nlohmann::json& find, double timeout = 5);
    /// Whether a matching node is shown now.
    bool shown(const nlohmann::json& find);
    /// Waits until no node that matches `find` is shown (up to `seconds`); false on a time-out.
    bool waitGone(const nlohmann::json& find, double seconds = 5);
    /// Waits until the gates of the title's opening have slid off (so a picture shows the title).
    void waitOpened();

    /// A press and a release of the X server's pointer, 0.1 s apart, where the game draws `at`.
    void click(const DesignPoint& at);
    /// Clicks the centre of the first node that `find` matches, once it is shown and still.
    void clickNode(const nlohmann::json& find);
    /// Keys through the X server (xdotool's names: "Return", "Escape", "F11", "KP_7", "Left").
    void key(const std::string& name);
    /// xdotool's window commands (windowsize, windowminimize, ...): the window's id where an
    /// argument is "%w", else after the arguments.
    void onWindow(const std::string& command, const std::vector<std::string>& args = {});
    /// Lets the game run `seconds` of wall time while the test sleeps.
    void pause(double seconds);
    /// Waits (polling the view) until `done` holds for its answer, up to `seconds`.
    template <typename Done>
    nlohmann::json waitView(Done done, double seconds = 5);

    /// The window as the X server shows it (xwd), saved for a person to look at when
    /// MAHO_WINDOWED_SHOTS names a folder (as NAME.ppm).
    XwdImage dump(const std::string& name);

    /// A new player's save file in the data folder with these values set (`maho save new` and
    /// `maho save set`, "key=value" each), for a launch after it.
    void prepareSave(const std::vector<std::string>& values);
    /// The player's save file read by `maho save dump`.
    nlohmann::json savedProgress();
    /// Closes the window as a player does (the window manager's close, Alt+F4) and waits for the
    /// game to end; the save file after it, or null (with a failure) when the game did not end
    /// with 0 or left no whole save file.
    nlohmann::json closeWindow();

    static CxXServer* server_;
    static std::string skipReason_;
    platform_test::TempFolder data_;
    CxGameProcess game_;
    std::string window_;
};

template <typename Done>
nlohmann::json WindowedGame::waitView(Done done, double seconds) {
    nlohmann::json facts;
    for (int tries = 0; tries < static_cast<int>(seconds * 20); ++tries) {
        facts = view();
        if (done(facts)) return facts;
        pause(0.05);
    }
    ADD_FAILURE() << "the view did not come to the state waited for: " << facts.dump();
    return facts;
}

/// The texts shown in a node answer of the tree and its children, depth first.
std::vector<std::string> textsIn(const nlohmann::json& node);
/// The first node of a tree answer with this name, or null.
const nlohmann::json* namedIn(const nlohmann::json& tree, const std::string& name);

/// Whether the rectangle of a picture (in window points) holds a drawing: many colours.
bool looksDrawn(const XwdImage& image, int x, int y, int w, int h);

}  // namespace windowed_test
