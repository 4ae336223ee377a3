// The game killed (SIGKILL) at random moments, again and again on one data folder: after every
// kill each save file there loads, the progress is the old or the new one and never goes back
// (neither the start count nor the games entered and finished fall), and the next start plays
// on. Each run starts, goes to the background and back, autoplays a one-round game through its
// result and award to the title and quits, so kills land anywhere: the start-up and its backup
// copy, the title, the match, the saves at the end of the round, at the award and at the quit.
// The short form kills 10 times; MAHO_FAULT_KILLS=N kills N times.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "tests/game/app/faults/fault_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using program_test::Outcome;

constexpr int kShortKills = 10;

int killsWanted() {
    const char* wanted = std::getenv("MAHO_FAULT_KILLS");
    const int count = wanted ? std::atoi(wanted) : 0;
    return count > 0 ? count : kShortKills;
}

class KillTrials : public fault_test::FaultProgram {
  protected:
    // A run of the title that goes to the background and back a few times (each a save when
    // something changed) and quits, killed after `seconds` unless it ended before.
    Outcome runKilledAfter(double seconds, const std::string& session) const {
        program_test::Invocation what;
        what.program = "/usr/bin/timeout";
        what.args = {"-s",          "KILL",       std::to_string(seconds),
                     MAHO_GAME_EXE, "--headless", "--window-size",
                     "80x128",      "--data-dir", data.path(),
                     "--control",   "-"};
        what.input = session;
        what.env = game({}).env;
        // Tiny frames need no raster thread, and llvmpipe's fence race needs one (docs/engine.md).
        what.env["LP_NUM_THREADS"] = "0";
        return program_test::runProgram(what);
    }
    // The save files in the folder, slot 0 first.
    std::vector<std::string> saveFiles() const {
        std::vector<std::string> files;
        for (int slot = 0; slot < CxGameEntityStore::kSlotCount; ++slot) {
            const std::string path = data.file(CxGameEntityStore::getSaveFileName(slot));
            if (fs::exists(path)) files.push_back(path);
        }
        return files;
    }
};

// What never goes back: the starts, the games entered and the games finished.
struct Counters {
    int64_t boots = 0, entered = 0, finished = 0;
};

Counters countersOf(const json& saved) {
    Counters counters;
    counters.boots = saved.value("hdr_boot_count", 0);
    char key[32];
    for (int room = 1; room <= 10; ++room) {
        std::snprintf(key, sizeof key, "room_%02d_game_in_count", room);
        counters.entered += saved.value(key, 0);
        for (int place = 0; place < 4; ++place) {
            std::snprintf(key, sizeof key, "room_%02d_%02d_count", room, place);
            counters.finished += saved.value(key, 0);
        }
    }
    return counters;
}

TEST_F(KillTrials, AKilledGameNeverLosesOrResetsItsProgress) {
    // A player past the tutorial with coins for every game.
    const std::string save = data.file("basestore.xml");
    ASSERT_EQ(program_test::runProgram(tool({"save", "new", save, "--force"})).status, 0);
    ASSERT_EQ(program_test::runProgram(
                  tool({"save", "set", save, "hdr_own_coin=100000", "hdr_enabled_fast_game=1",
                        "room_05_game_in_count=2", "room_05_round_play=2", "room_05_00_count=2"}))
                  .status,
              0);
    const std::string session =
        "{\"cmd\":\"wait\",\"seconds\":0.4}\n{\"cmd\":\"background\"}\n{\"cmd\":\"foreground\"}\n"
        "{\"cmd\":\"autoplay\",\"mode\":\"fighter\",\"room\":6}\n"
        "{\"cmd\":\"waitFor\",\"find\":{\"class\":\"CxUiAwardScene\"},\"timeout\":600}\n"
        "{\"cmd\":\"waitFor\",\"find\":{\"class\":\"CxUiTitleScene\"},\"timeout\":120}\n"
        "{\"cmd\":\"autoplay\",\"mode\":\"off\"}\n{\"cmd\":\"quit\"}\n";

    // How long a whole run takes here, so that kills spread over all of it.
    const auto start = std::chrono::steady_clock::now();
    const Outcome whole = runKilledAfter(120, session);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    json first = dump(save);
    ASSERT_TRUE(first.is_object());
    Counters last = countersOf(first);
    ASSERT_EQ(last.finished, 3) << "the whole run finished its game";

    std::mt19937 random(20250101);
    std::uniform_real_distribution<double> moment(0.02, runSeconds * 1.05);
    const int wanted = killsWanted();
    int kills = 0, runs = 0, advanced = 0, betweenSaves = 0;
    while (kills < wanted && runs < wanted * 3) {
        ++runs;
        const double at = moment(random);
        const Outcome outcome = runKilledAfter(at, session);
        const bool killed = outcome.status == 128 + 9;
        ASSERT_TRUE(killed || outcome.status == 0) << "run " << runs << ": status " << outcome.status << "\n"
                                                   << outcome.err;
        kills += killed ? 1 : 0;
        for (const std::string& file : saveFiles())
            ASSERT_EQ(verify(file), 0) << file << " after a kill at " << at << " s (run " << runs << ")";
        const json saved = dump(save);
        ASSERT_TRUE(saved.is_object()) << "the save file is gone after run " << runs;
        const Counters now = countersOf(saved);
        ASSERT_GE(now.boots, last.boots) << "the progress went back after a kill at " << at << " s";
        ASSERT_LE(now.boots, last.boots + 1) << "one start counts one";
        ASSERT_GE(now.entered, last.entered) << "after a kill at " << at << " s";
        ASSERT_LE(now.entered, last.entered + 1);
        ASSERT_GE(now.finished, last.finished) << "after a kill at " << at << " s";
        ASSERT_LE(now.finished, now.entered) << "no game finished that was not entered";
        if (!killed) {
            ASSERT_EQ(now.boots, last.boots + 1) << "a whole run saves its start";
            ASSERT_EQ(now.finished, last.finished + 1) << "and its game";
        }
        advanced += now.boots > last.boots ? 1 : 0;
        betweenSaves += killed && now.boots > last.boots && now.finished == last.finished ? 1 : 0;
        last = now;
    }
    EXPECT_EQ(kills, wanted) << "the kills did not land inside the runs";

    // The next start plays on from the last save, and leaves no file of the killed ones behind.
    const Outcome after = runKilledAfter(120, "{\"cmd\":\"progress\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(after.status, 0) << after.err;
    const auto lines = answers(after);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["progress"]["hdr_boot_count"], last.boots + 1);
    EXPECT_EQ(lines[1]["saved"], true);
    for (const auto& entry : fs::directory_iterator(data.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
    std::cout << "kills: " << kills << " in " << runs << " runs (a whole run " << runSeconds << " s); "
              << advanced << " runs had saved their start, " << betweenSaves
              << " of the killed ones after that and before their game was booked\n";
    RecordProperty("kills", kills);
}

}  // namespace
