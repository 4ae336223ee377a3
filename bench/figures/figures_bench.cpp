// bench_figures: the figures the game is held to, measured in one run and printed as a table
// against their goals: launch to the first title frame, a frame of the match during a computer
// turn, of the round's result popup and of the award with its fireworks, the peak memory over a
// whole game of five rounds, and the CPU the windowed game takes in the background.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/app/measures/app_measures.h"
#include "bench/board/fixture/board_fixture.h"
#include "engine/core/log.h"
#include "game/app/control/client/game_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The five-round room (its fee is btally) and seeds that play its games to the end.
constexpr int kFiveRoundRoom = 10;
constexpr const char* kGameSeed = "5";

struct Row {
    std::string figure;
    double value = -1;  ///< < 0: not measured
    std::string unit;
    double goal = 0;
    bool below = false;  ///< the goal is "below", else "at most"
    std::string note;
};

std::string formatValue(double value, const std::string& unit) {
    char text[64];
    if (value < 0) return "-";
    std::snprintf(text, sizeof text, unit == "%" ? "%.2f %s" : "%.3g %s", value, unit.c_str());
    return text;
}

void print(const std::vector<Row>& rows) {
    std::printf("%-48s %12s %12s  %s\n", "figure", "measured", "goal", "");
    for (const Row& row : rows) {
        const bool met = row.value >= 0 && (row.below ? row.value < row.goal : row.value <= row.goal);
        const std::string goal = std::string(row.below ? "< " : "<= ") + formatValue(row.goal, row.unit);
        std::printf("%-48s %12s %12s  %s%s%s\n", row.figure.c_str(), formatValue(row.value, row.unit).c_str(),
                    goal.c_str(), row.value < 0 ? "not measured" : (met ? "met" : "MISSED"),
                    row.note.empty() ? "" : ": ", row.note.c_str());
    }
}

// A player's save file in `folder` that opens the five-round room and pays its fee: a player of
// its level, long past the tutorial (whose book would be part of the figures otherwise). With
// `fast`, the fast game setting is on (the same frames, shorter pauses).
bool prepareFiveRoundPlayer(const std::string& folder, bool fast) {
    const std::string file = (std::filesystem::path(folder) / "basestore.xml").string();
    const std::string room =
        "room_" + std::string(kFiveRoundRoom < 10 ? "0" : "") + std::to_string(kFiveRoundRoom);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"save", "new", file, "--force"},
          std::vector<std::string>{"save", "set", file, room + "_lock_state=1", "room_06_round_play=12",
                                   "hdr_own_btally=30", "hdr_own_coin=5000", "hdr_own_experience=200000",
                                   std::string("hdr_enabled_fast_game=") + (fast ? "1" : "0")}}) {
        if (CxGameProcess::runToEnd(MAHO_TOOL_PROGRAM, args) != 0) return false;
    }
    return true;
}

// Starts the headless game for a figure, with its control channel.
bool startHeadless(CxGameProcess& game, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--headless", "--control", "-"};
    all.insert(all.end(), args.begin(), args.end());
    return game.start(MAHO_GAME_EXE, all, CxAppMeasures::headlessEnvironment()) &&
           !game.ask({{"cmd", "scene"}}).contains("error");
}

// A frame of the round's result popup: a game of the five-round room played by autoplay up to the
// first result, then left to itself while its count-up plays.
Row resultFrame(const std::string& folder) {
    Row row{"a frame of the round's result popup", -1, "ms", 4, false, ""};
    CxGameProcess game;
    if (!prepareFiveRoundPlayer(folder, false) ||
        !startHeadless(game, {"--data-dir", folder, "--seed", kGameSeed, "--autoplay", "fighter", "--room",
                              std::to_string(kFiveRoundRoom)})) {
        row.note = "the game did not start";
        return row;
    }
    const json shown =
        game.ask({{"cmd", "waitFor"}, {"find", {{"class", "CxUiMahoResultPopup"}}}, {"timeout", 900}}, 600);
    if (!shown.contains("node")) {
        row.note = "no result popup: " + shown.dump();
        return row;
    }
    game.ask({{"cmd", "autoplay"}, {"mode", "off"}});
    game.ask({{"cmd", "wait"}, {"seconds", 0.5}});
    row.value = CxAppMeasures::frameMillis(game, 3);
    row.note = "3 s of its count-up, headless 640 x 1024";
    game.finish();
    return row;
}

// A frame of the award of a first place while its fireworks go off (the gallery's page).
Row awardFrame() {
    Row row{"a frame of the award with fireworks", -1, "ms", 4, false, ""};
    CxGameProcess game;
    if (!startHeadless(game, {"--show", "award-first"})) {
        row.note = "the award page did not open";
        return row;
    }
    // The fireworks follow the place's announcement: wait for the first of them.
    const json firework =
        game.ask({{"cmd", "waitFor"}, {"find", {{"class", "ParticleSystem"}}}, {"timeout", 30}}, 120);
    game.ask({{"cmd", "wait"}, {"seconds", 2}});
    row.value = CxAppMeasures::frameMillis(game, 3);
    row.note = firework.contains("node") ? "3 s of fireworks, headless 640 x 1024" : "no particles seen";
    game.finish();
    return row;
}

// The peak resident memory of a whole game of five rounds played by autoplay, to its award and back.
Row gameMemory(const std::string& folder) {
    Row row{"peak resident memory over a five-round game", -1, "MB", 120, false, ""};
    if (!prepareFiveRoundPlayer(folder, true)) {
        row.note = "no save file for the room";
        return row;
    }
    CxGameProcess game;
    const auto begin = Clock::now();
    if (!game.start(MAHO_GAME_EXE,
                    {"--headless", "--data-dir", folder, "--seed", kGameSeed, "--autoplay", "fighter",
                     "--room", std::to_string(kFiveRoundRoom), "--games", "1"},
                    CxAppMeasures::headlessEnvironment())) {
        row.note = "the game did not start";
        return row;
    }
    const std::optional<int> status = game.waitForExit(1800);
    if (!status || *status != 0) {
        row.note = "the game did not end well";
        game.finish(1);
        return row;
    }
    row.value = static_cast<double>(game.peakKilobytes()) / 1024.0;
    char note[96];
    std::snprintf(note, sizeof note, "room %d by autoplay, fast game, headless, %.0f s", kFiveRoundRoom,
                  std::chrono::duration<double>(Clock::now() - begin).count());
    row.note = note;
    return row;
}

// A frame of the match while the computer players play, from the board benchmark's fixture.
Row matchFrame() {
    Row row{"a frame of the match in a computer turn", -1, "ms", 4, false, ""};
    CxBoardBenchFixture& board = CxBoardBenchFixture::get();
    if (!board.ready()) {
        row.note = "no headless view or no built resources";
        return row;
    }
    board.showAround(true, true);
    std::vector<double> frames;
    for (int frame = 0; frame < 600 && board.stockLeft() > 0; ++frame) {
        const auto begin = Clock::now();
        board.frame();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    if (frames.empty()) return row;
    std::sort(frames.begin(), frames.end());
    row.value = frames[frames.size() / 2];
    char note[96];
    std::snprintf(note, sizeof note, "median of %zu frames (90th percentile %.3g ms), bench_board's table",
                  frames.size(), frames[frames.size() * 9 / 10]);
    row.note = note;
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") {
            quick = true;
        } else {
            std::fprintf(stderr, "usage: bench_figures [--quick]  (--quick: no whole game, 3 launches)\n");
            return 2;
        }
    }
    eng::setLogLevel(eng::LogLevel::kWarning);
    // Headless in this process too (the board's frames).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string folder = CxAppMeasures::temporaryFolder();
    const auto scratch = [&folder](const char* name) {
        const std::string path = (std::filesystem::path(folder) / name).string();
        std::filesystem::create_directories(path);
        return path;
    };

    std::vector<Row> rows;
    const CxAppMeasures::Launch launch =
        CxAppMeasures::launch(MAHO_GAME_EXE, scratch("launch"), quick ? 3 : 10);
    Row start{"launch to the first title frame", launch.ok ? launch.medianSeconds : -1, "s", 0.3, false, ""};
    char note[96];
    std::snprintf(note, sizeof note, "median of %d headless launches (min %.3f s)", launch.runs,
                  launch.minSeconds);
    start.note = note;
    rows.push_back(start);
    rows.push_back(matchFrame());
    rows.push_back(resultFrame(scratch("result")));
    rows.push_back(awardFrame());
    if (quick) {
        rows.push_back(
            {"peak resident memory over a five-round game", -1, "MB", 120, false, "left out (--quick)"});
    } else {
        rows.push_back(gameMemory(scratch("game")));
    }
    const CxAppMeasures::Background idle = CxAppMeasures::background(MAHO_GAME_EXE, scratch("idle"));
    Row background{
        "idle CPU in the background", idle.measured ? idle.backgroundPercent : -1, "%", 1, true, ""};
    background.note =
        idle.measured ? "of a core over 3 s, windowed on " + idle.display : "no DISPLAY and no Xvfb";
    rows.push_back(background);

    print(rows);
    std::filesystem::remove_all(folder);
    return 0;
}
