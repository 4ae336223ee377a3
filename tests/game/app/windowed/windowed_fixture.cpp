// The windowed games' desktop and their window.
#include "tests/game/app/windowed/windowed_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace windowed_test {

// Plays the game in a real window on an X server of the tests' own, asking it questions over the
// control channel and sending mouse and key input through xdotool. The server and the window
// manager are started once for the suite and shared through statics. If either is not to be had,
// the reason is stored and each test's SetUp skips with it. Within a test, launch comes before any
// input or picture, since it starts the game, finds the window's id and gives the window the
// focus.
CxXServer* WindowedGame::server_ = nullptr;
std::string WindowedGame::skipReason_;

namespace {

// Big enough for the game's portrait window at its full size.
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1200;

// Stays -1 while no manager runs. The teardown tests for a positive pid because kill with -1 would
// signal every process the user may signal.
pid_t windowManager = -1;

// Joins the names of the absent tools with commas, such as "xwd, openbox"; an empty string means
// that all were found.
std::string missingTools() {
    std::string missing;
    // Debian packages xvfb, xdotool, x11-apps (xwd, xlogo), x11-utils (xprop) and openbox.
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "xlogo", "xprop", "openbox"}) {
        if (CxProcessStats::findOnPath(tool).empty())
            missing += std::string(missing.empty() ? "" : ", ") + tool;
    }
    return missing;
}

}  // namespace

void WindowedGame::SetUpTestSuite() {
    if (const std::string missing = missingTools(); !missing.empty()) {
        skipReason_ = "windowed tests skipped: " + missing +
                      " not installed (Debian packages xvfb, xdotool, x11-apps, x11-utils, openbox)";
        return;
    }
    server_ = new CxXServer();
    std::string error;
    if (!server_->start(kScreenWidth, kScreenHeight, error)) {
        skipReason_ = "windowed tests skipped: " + error;
        return;
    }
    // The window manager: it iconifies, makes fullscreen and closes as a desktop does.
    windowManager = fork();
    if (windowManager == 0) {
        // Set after the fork, so only the child's environment changes and the test process keeps
        // its own DISPLAY.
        setenv("DISPLAY", server_->display().c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execlp("openbox", "openbox", static_cast<char*>(nullptr));
        // Reached only if execlp failed. _exit ends the child without running the exit handlers or
        // flushing the output buffers it copied from the test process.
        _exit(127);
    }
    // The root window carries this property once a manager is ready. 100 tries with 50 ms pauses
    // give it about five seconds; returning from the loop leaves skipReason_ empty, which lets the
    // tests run.
    for (int tries = 0; tries < 100; ++tries) {
        const CxXServer::Run check = server_->run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
        if (check.out.find("window id") != std::string::npos) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    skipReason_ = "windowed tests skipped: the window manager did not start";
}

void WindowedGame::TearDownTestSuite() {
    // The manager is a client of the server, so it is ended and reaped before the server is
    // deleted. After an early return from the setup there is no manager, and deleting a null
    // server_ does nothing.
    if (windowManager > 0) {
        kill(windowManager, SIGTERM);
        waitpid(windowManager, nullptr, 0);
        windowManager = -1;
    }
    delete server_;
    server_ = nullptr;
}

void WindowedGame::SetUp() {
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
}

void WindowedGame::TearDown() {
    // gtest calls TearDown even when SetUp skipped, so this is also reached with no game started.
    game_.finish(10);
}

// Returns once the title scene answers, the window is found and the game no longer reports itself
// in the background. A failed ASSERT leaves only this method; the calling test goes on unless it
// checks for the failure.
void WindowedGame::launch(const std::string& size, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--control", "-", "--data-dir",    data_.path(),
                                     "--seed",    "7", "--window-size", size};
    args.insert(args.end(), more.begin(), more.end());
    ASSERT_TRUE(game_.start(MAHO_GAME_EXE, args,
                            {{"DISPLAY", server_->display()},
                             {"SDL_VIDEODRIVER", ""},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"MAHO_QUIET", "1"}},
                            data_.file("stderr.txt")));
    const nlohmann::json first = ask({{"cmd", "scene"}});
    ASSERT_EQ(first.value("scene", ""), "CxUiTitleScene") << first.dump();
    // The mapped window of the process (SDL names its pid on it).
    for (int tries = 0; tries < 100 && window_.empty(); ++tries) {
        const CxXServer::Run found =
            server_->run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(game_.pid())});
        // xdotool prints one id per line and the first is taken. Empty output leaves window_
        // empty, and the loop tries again.
        window_ = found.out.substr(0, found.out.find('\n'));
        if (window_.empty()) pause(0.05);
    }
    ASSERT_FALSE(window_.empty()) << "no window of the game on " << server_->display();
    onWindow("windowactivate", {"--sync"});
    // A missing "background" field counts as true, so the wait ends only on a plain false.
    waitView([](const nlohmann::json& facts) { return facts.value("background", true) == false; });
}

// An error answer fails the test but is still returned. With mayFail the caller judges the answer
// itself, as shown() does.
nlohmann::json WindowedGame::ask(const nlohmann::json& command, bool mayFail) {
    const nlohmann::json answer = game_.ask(command);
    if (!mayFail) {
        EXPECT_FALSE(answer.contains("error")) << command.dump() << " -> " << answer.dump();
    }
    return answer;
}

nlohmann::json WindowedGame::view() {
    return ask({{"cmd", "view"}});
}

nlohmann::json WindowedGame::view(const DesignPoint& at) {
    return ask({{"cmd", "view"}, {"x", at.x}, {"y", at.y}});
}

// Gives the centre of the node's box, held as x, y, width, height: [100, 200, 40, 20] gives (120,
// 210). Without a proper box the test is marked failed and a default point comes back.
DesignPoint WindowedGame::waitFor(const nlohmann::json& find, double timeout) {
    const nlohmann::json answer = ask({{"cmd", "waitFor"}, {"find", find}, {"timeout", timeout}});
    const nlohmann::json box =
        answer.contains("node") ? answer["node"].value("box", nlohmann::json()) : nullptr;
    if (!box.is_array() || box.size() != 4) {
        ADD_FAILURE() << "not shown: " << find.dump();
        return {};
    }
    return {box[0].get<double>() + box[2].get<double>() / 2, box[1].get<double>() + box[3].get<double>() / 2};
}

bool WindowedGame::shown(const nlohmann::json& find) {
    // With a timeout of 0 this asks about the present moment, and mayFail keeps an absent node
    // from failing the test.
    return ask({{"cmd", "waitFor"}, {"find", find}, {"timeout", 0}}, true).contains("node");
}

bool WindowedGame::waitGone(const nlohmann::json& find, double seconds) {
    // Twenty looks per second asked for, so 0.5 gives ten. The time each look takes comes on top,
    // and anything below 0.05 gives no look and returns false.
    for (int tries = 0; tries < static_cast<int>(seconds * 20); ++tries) {
        if (!shown(find)) return true;
        pause(0.05);
    }
    return false;
}

void WindowedGame::waitOpened() {
    EXPECT_TRUE(waitGone({{"image", "ui_splash_above.png"}})) << "the gates stayed";
}

void WindowedGame::click(const DesignPoint& at) {
    // The game itself turns the design point into window coordinates, so the click lands right at
    // whatever size the window has.
    const nlohmann::json facts = view(at);
    ASSERT_TRUE(facts.contains("point")) << facts.dump();
    const long x = std::lround(facts["point"][0].get<double>());
    const long y = std::lround(facts["point"][1].get<double>());
    const CxXServer::Run moved =
        server_->run({"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y),
                      "mousedown", "1", "sleep", "0.1", "mouseup", "1"});
    EXPECT_EQ(moved.status, 0) << "xdotool click at " << x << "," << y;
}

void WindowedGame::clickNode(const nlohmann::json& find) {
    // A button sliding in is clicked once it stands still (two looks 0.1 s apart agree), as a
    // player would; on a slow machine a slide takes longer than its time.
    DesignPoint at = waitFor(find);
    // After 30 looks, at least three seconds, the last place seen is clicked even if the node
    // still moves.
    for (int tries = 0; tries < 30; ++tries) {
        pause(0.1);
        const DesignPoint now = waitFor(find);
        const bool still = std::fabs(now.x - at.x) < 0.5 && std::fabs(now.y - at.y) < 0.5;
        at = now;
        if (still) break;
    }
    click(at);
}

void WindowedGame::key(const std::string& name) {
    // To the window with the focus (ours), through XTEST as a keyboard would type.
    const CxXServer::Run typed = server_->run({"xdotool", "key", "--delay", "60", name});
    EXPECT_EQ(typed.status, 0) << "xdotool key " << name;
}

// "%w" marks where the window's id goes; without it the id is put last. So "windowactivate" with
// "--sync" runs as windowactivate --sync ID, while {"%w", "800", "600"} puts the id before the
// numbers.
void WindowedGame::onWindow(const std::string& command, const std::vector<std::string>& args) {
    std::vector<std::string> line = {"xdotool", command};
    bool placed = false;
    for (const std::string& arg : args) {
        placed = placed || arg == "%w";
        line.push_back(arg == "%w" ? window_ : arg);
    }
    if (!placed) line.push_back(window_);
    const CxXServer::Run done = server_->run(line);
    EXPECT_EQ(done.status, 0) << "xdotool " << command;
}

void WindowedGame::pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

XwdImage WindowedGame::dump(const std::string& name) {
    XwdImage image;
    const std::string file = data_.file(name + ".xwd");
    const CxXServer::Run taken = server_->run({"xwd", "-silent", "-id", window_, "-out", file});
    EXPECT_EQ(taken.status, 0) << "xwd of " << name;
    std::string error;
    EXPECT_TRUE(image.load(file, error)) << error;
    // Pictures are also kept as PPM files, but only when this variable names a folder.
    if (const char* folder = std::getenv("MAHO_WINDOWED_SHOTS"); folder && *folder) {
        std::filesystem::create_directories(folder);
        image.savePpm((std::filesystem::path(folder) / (name + ".ppm")).string());
    }
    return image;
}

void WindowedGame::prepareSave(const std::vector<std::string>& values) {
    const std::string file = data_.file("basestore.xml");
    std::vector<std::string> set = {"save", "set", file};
    set.insert(set.end(), values.begin(), values.end());
    // The order matters: "new" with --force replaces the file, so values set before it would be
    // lost.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"save", "new", file, "--force"}, set}) {
        ASSERT_EQ(CxGameProcess::runToEnd(MAHO_TOOL_PROGRAM, args), std::optional<int>(0))
            << "maho save " << args[1];
    }
}

// Gives null when the tool fails and a discarded value when its output does not parse; is_object()
// is false for both.
nlohmann::json WindowedGame::savedProgress() {
    std::string text;
    if (CxGameProcess::runToEnd(MAHO_TOOL_PROGRAM, {"save", "dump", data_.file("basestore.xml")}, &text) != 0)
        return nullptr;
    return nlohmann::json::parse(text, nullptr, false);
}

// The key goes to the focused window, and the window manager turns it into a close request.
// Returns the saved progress only if the game ended with status 0 and the save's digest matches;
// otherwise the test is marked failed and null comes back.
nlohmann::json WindowedGame::closeWindow() {
    key("alt+F4");
    const std::optional<int> status = game_.waitForExit(10);
    if (!status) {
        ADD_FAILURE() << "the game did not end when its window was closed";
        return nullptr;
    }
    EXPECT_EQ(*status, 0) << "the exit status after closing";
    const nlohmann::json saved = savedProgress();
    if (*status != 0 || !saved.is_object() || saved.value("digest_matches", false) != true) {
        ADD_FAILURE() << "no whole save file after closing (digest_matches: "
                      << (saved.is_object() ? saved.value("digest_matches", nlohmann::json()).dump() : "none")
                      << ")";
        return nullptr;
    }
    return saved;
}

// Collects depth first, a node's own text before those of its children, so the order follows the
// tree.
std::vector<std::string> textsIn(const nlohmann::json& node) {
    std::vector<std::string> texts;
    if (node.contains("text") && node["text"].is_string()) texts.push_back(node["text"]);
    if (node.contains("children")) {
        for (const nlohmann::json& child : node["children"]) {
            for (std::string& text : textsIn(child)) texts.push_back(std::move(text));
        }
    }
    return texts;
}

// Returns the first match, parents before children, or null. The pointer leads into the given
// tree, so the tree must outlive it and stay unchanged; do not pass a temporary.
const nlohmann::json* namedIn(const nlohmann::json& tree, const std::string& name) {
    if (tree.value("name", "") == name) return &tree;
    if (!tree.contains("children")) return nullptr;
    for (const nlohmann::json& child : tree["children"]) {
        if (const nlohmann::json* found = namedIn(child, name)) return found;
    }
    return nullptr;
}

bool looksDrawn(const XwdImage& image, int x, int y, int w, int h) {
    // A blank or cleared window has one or two colours; a screen of the game has hundreds.
    return image.distinctColours(x, y, w, h, 200) >= 200;
}

}  // namespace windowed_test
