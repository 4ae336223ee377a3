// bench_soak: whole games autoplayed headless through every screen (title, match, results, award)
// in rooms taken in turn, measured from outside. After every game the save file must verify and
// its counters must add up with what was played (games booked = games played, rounds booked =
// rounds played, as the game record says); the game's resident memory is read after each one.
// At the end the record is replayed. `--whole-game ROOM` times one game (wall time and frames).
//
//   bench_soak [--games N] [--rooms 6,5,1,...] [--seed S] [--slow] [--keep DIR] [--window-size WxH]
//   bench_soak --whole-game 10 [--window-size WxH]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/control/client/game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Settings {
    int games = 3;
    std::vector<int> rooms = {6, 5, 1, 7, 2, 3, 4, 8, 9, 10};
    uint32_t seed = 1;
    bool fast = true;
    std::string keep;   // a folder to play in and keep (else a temporary one)
    int wholeGame = 0;  // the room of a single timed game
    // The headless frame in pixels: drawing it with the software renderer is most of the time of
    // a frame, and what is measured here is the play, not the pixels.
    std::string frame = "80x128";
};

bool parse(int argc, char** argv, Settings* settings) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--games" && hasValue) {
            settings->games = std::atoi(argv[++i]);
        } else if (arg == "--rooms" && hasValue) {
            settings->rooms.clear();
            std::stringstream list(argv[++i]);
            for (std::string id; std::getline(list, id, ',');)
                settings->rooms.push_back(std::atoi(id.c_str()));
        } else if (arg == "--seed" && hasValue) {
            settings->seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--slow") {
            settings->fast = false;
        } else if (arg == "--keep" && hasValue) {
            settings->keep = argv[++i];
        } else if (arg == "--window-size" && hasValue) {
            settings->frame = argv[++i];
        } else if (arg == "--whole-game" && hasValue) {
            settings->wholeGame = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: bench_soak [--games N] [--rooms 6,5,...] [--seed S] [--slow] [--keep DIR]\n"
                         "                  [--window-size WxH]\n"
                         "       bench_soak --whole-game ROOM\n");
            return false;
        }
    }
    if (settings->games < 1 || settings->rooms.empty()) return false;
    for (int room : settings->rooms)
        if (room < 1 || room > 10) return false;
    return true;
}

std::string tool() {
    return MAHO_TOOL_EXE;
}

// Runs the tool with `args` to its end: its exit status (-1 when it did not end), its output in `out`.
int runTool(const std::vector<std::string>& args, std::string* out) {
    return CxGameProcess::runToEnd(tool(), args, out).value_or(-1);
}

// A player who can enter every room: every room open, a high level, a full wallet.
bool writeRichPlayer(const std::string& file, bool fast) {
    if (runTool({"save", "new", file, "--force"}, nullptr) != 0) return false;
    std::vector<std::string> set = {"save",
                                    "set",
                                    file,
                                    "hdr_own_experience=1000000",
                                    "hdr_own_coin=5000000",
                                    "hdr_own_ticket=5000",
                                    "hdr_own_btally=20000",
                                    std::string("hdr_enabled_fast_game=") + (fast ? "1" : "0")};
    for (int room = 1; room <= 10; ++room) {
        char key[40];
        std::snprintf(key, sizeof key, "room_%02d_lock_state=1", room);
        set.push_back(key);
    }
    return runTool(set, nullptr) == 0;
}

// What the save file has booked over all rooms.
struct Booked {
    long games = 0;    // games finished: the places counted
    long entered = 0;  // games entered: the fees taken
    long rounds = 0;
};

bool readBooked(const std::string& file, Booked* booked) {
    std::string text;
    if (runTool({"save", "dump", file}, &text) != 0) return false;
    const json dump = json::parse(text, nullptr, false);
    if (!dump.is_object()) return false;
    *booked = Booked();
    for (int room = 1; room <= 10; ++room) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "room_%02d_", room);
        const std::string p = prefix;
        for (int place = 0; place < 4; ++place)
            booked->games += dump.value(p + "0" + std::to_string(place) + "_count", 0L);
        booked->entered += dump.value(p + "game_in_count", 0L);
        booked->rounds += dump.value(p + "round_play", 0L);
    }
    return true;
}

// Game and round lines of the record file.
void countRecord(const std::string& file, long* games, long* rounds) {
    *games = *rounds = 0;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const json entry = json::parse(line, nullptr, false);
        if (!entry.is_object()) continue;
        const std::string type = entry.value("type", "");
        *games += type == "game" ? 1 : 0;
        *rounds += type == "round" ? 1 : 0;
    }
}

// The game's answer to one command; an object with "error" when it gave none (it ended, or said
// nothing in time) or something that is not a JSON object.
json ask(CxGameProcess& game, const json& command, double seconds = 900) {
    json answer = game.ask(command, seconds);
    if (answer.is_object()) return answer;
    return {{"error", "not a JSON object: " + answer.dump()}};
}

json waitForClass(const std::string& name, int timeout) {
    return {{"cmd", "waitFor"}, {"find", {{"class", name}}}, {"timeout", timeout}};
}

struct GameResult {
    bool ok = false;
    std::string problem;
    double wallSeconds = 0;
    long frames = 0;
};

// One autoplayed game in a room from the title: into the match, through every round to the award,
// and back to the title, where autoplay is stopped before it starts another.
GameResult playOne(CxGameProcess& game, int room, uint32_t seed) {
    GameResult result;
    const auto start = Clock::now();
    json answer = ask(game, {{"cmd", "autoplay"}, {"mode", "fighter"}, {"room", room}, {"seed", seed}});
    if (answer.value("ok", false) != true)
        return result.problem = "autoplay refused: " + answer.dump(), result;
    for (const auto& [scene, timeout] : std::vector<std::pair<std::string, int>>{
             {"CxUiMahoScene", 60}, {"CxUiAwardScene", 3600}, {"CxUiTitleScene", 120}}) {
        answer = ask(game, waitForClass(scene, timeout));
        if (answer.value("ok", false) != true) {
            result.problem = "no " + scene + ": " + answer.dump();
            return result;
        }
        result.frames += answer.value("frames", 0L);
    }
    answer = ask(game, {{"cmd", "autoplay"}, {"mode", "off"}});
    if (answer.value("ok", false) != true)
        return result.problem = "autoplay did not stop: " + answer.dump(), result;
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.ok = true;
    return result;
}

std::string makeFolder(const Settings& settings) {
    if (!settings.keep.empty()) {
        fs::create_directories(settings.keep);
        return settings.keep;
    }
    std::string pattern = (fs::temp_directory_path() / "maho-soak-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, &settings)) return 2;
    if (settings.wholeGame > 0) {
        settings.games = 1;
        settings.rooms = {settings.wholeGame};
    }
    // The tool finds the save passcode in the built resources.
    ::setenv("MAHO_RESOURCES", MAHO_RESOURCES_DIR, 1);
    const std::string folder = makeFolder(settings);
    if (folder.empty()) return 1;
    const std::string save = folder + "/basestore.xml";
    const std::string record = folder + "/games.jsonl";
    fs::remove(record);
    if (!writeRichPlayer(save, settings.fast)) {
        std::fprintf(stderr, "bench_soak: cannot write the player's save file\n");
        return 1;
    }
    // No raster thread of the software renderer unless the caller chooses: the frames are tiny,
    // and Mesa 22's llvmpipe has a race of its own between a raster thread signalling a fence
    // and a wait that finds it signalled and frees it, which corrupts the heap about once in
    // several million frames (found by this soak; a driver fault, not the game's).
    const char* rasterThreads = std::getenv("LP_NUM_THREADS");
    CxGameProcess game;
    if (!game.start(MAHO_GAME_EXE,
                    {"--headless", "--seed", std::to_string(settings.seed), "--window-size", settings.frame,
                     "--data-dir", folder, "--record", record, "--control", "-"},
                    {{"SDL_VIDEODRIVER", "offscreen"},
                     {"SDL_AUDIODRIVER", "dummy"},
                     {"LP_NUM_THREADS", rasterThreads ? rasterThreads : "0"}},
                    folder + "/stderr.txt")) {
        std::fprintf(stderr, "bench_soak: cannot start the game\n");
        return 1;
    }
    if (ask(game, {{"cmd", "scene"}}, 60).value("scene", "") != "CxUiTitleScene") {
        std::fprintf(stderr, "bench_soak: the game did not open its title\n");
        return 1;
    }

    Booked before;
    readBooked(save, &before);
    int failures = 0, played = 0;
    long firstRss = -1, lastRss = -1, rssAt20 = -1, maxRss = 0;
    double wall = 0;
    long frames = 0;
    for (int i = 0; i < settings.games; ++i) {
        const int room = settings.rooms[static_cast<size_t>(i) % settings.rooms.size()];
        const GameResult result = playOne(game, room, settings.seed + static_cast<uint32_t>(i));
        if (!result.ok) {
            std::printf("game %d (room %d): %s\n", i + 1, room, result.problem.c_str());
            ++failures;
            break;
        }
        ++played;
        wall += result.wallSeconds;
        frames += result.frames;
        const long rss = CxProcessStats::resident(game.pid());
        if (firstRss < 0) firstRss = rss;
        if (played == 20) rssAt20 = rss;
        lastRss = rss;
        maxRss = std::max(maxRss, rss);
        const bool valid = runTool({"save", "verify", save}, nullptr) == 0;
        Booked booked;
        const bool read = readBooked(save, &booked);
        long recordedGames = 0, recordedRounds = 0;
        countRecord(record, &recordedGames, &recordedRounds);
        const long bookedGames = booked.games - before.games;
        const long bookedRounds = booked.rounds - before.rounds;
        const bool addsUp = read && bookedGames == played && recordedGames == played &&
                            bookedRounds == recordedRounds && booked.entered - before.entered == played;
        std::printf(
            "game %d: room %d, %.2f s wall, %ld frames, RSS %ld kB, save %s, booked %ld games %ld rounds "
            "(recorded %ld, %ld)%s\n",
            played, room, result.wallSeconds, result.frames, rss, valid ? "valid" : "INVALID", bookedGames,
            bookedRounds, recordedGames, recordedRounds, addsUp ? "" : "  COUNTERS DO NOT ADD UP");
        std::fflush(stdout);
        if (!valid || !addsUp) ++failures;
    }
    const json quit = ask(game, {{"cmd", "quit"}}, 60);
    const int status = game.finish(60).value_or(-1);
    if (quit.value("saved", false) != true || status != 0) {
        std::printf("the game did not quit cleanly: %s, status %d\n", quit.dump().c_str(), status);
        ++failures;
    }
    std::string replay;
    const int replayed = runTool({"replay", record}, &replay);
    if (replayed != 0) ++failures;

    std::printf("games played: %d of %d, %.1f s wall (%.2f s a game), %ld frames\n", played, settings.games,
                wall, played ? wall / played : 0.0, frames);
    if (firstRss > 0) {
        std::printf("RSS after the first game %ld kB, after the last %ld kB (%+.1f %%), highest %ld kB\n",
                    firstRss, lastRss, 100.0 * (lastRss - firstRss) / firstRss, maxRss);
        if (rssAt20 > 0) {
            const double growth = 100.0 * (rssAt20 - firstRss) / firstRss;
            std::printf("RSS after 20 games %+.1f %% of the first (target within 10 %%)%s\n", growth,
                        growth <= 10 ? "" : "  OVER");
            if (growth > 10) ++failures;
            // Over a long run the memory must level off: below 5 % more than after the first game.
            const double overRun = 100.0 * (lastRss - firstRss) / firstRss;
            std::printf("RSS over the run %+.1f %% of the first game (target below 5 %%)%s\n", overRun,
                        overRun < 5 ? "" : "  OVER");
            if (overRun >= 5) ++failures;
        }
    }
    std::printf("replay of the record: %s", replay.empty() ? "failed\n" : replay.c_str());
    if (settings.keep.empty()) fs::remove_all(folder);
    std::printf("%s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
