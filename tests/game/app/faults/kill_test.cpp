// The game killed (SIGKILL) at random moments, again and again on one data folder: after every
// kill each save file there loads, the progress is the old or the new one and never goes back
// (the start count never falls), and the next start plays on. Kills land anywhere: during the
// start-up, its backup copy, the title, the saves of going to the background and of quitting.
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
                     "80x128",     "--data-dir", data.path(),
                     "--control",   "-"};
        what.input = session;
        what.env = game({}).env;
        what.env["LP_NUM_THREADS"] = "1";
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

TEST_F(KillTrials, AKilledGameNeverLosesOrResetsItsProgress) {
    std::string session;
    for (int i = 0; i < 4; ++i)
        session += R"({"cmd":"wait","seconds":0.4})"
                   "\n"
                   R"({"cmd":"background"})"
                   "\n"
                   R"({"cmd":"foreground"})"
                   "\n";
    session += "{\"cmd\":\"quit\"}\n";

    // How long a whole run takes here, so that kills spread over all of it.
    const auto start = std::chrono::steady_clock::now();
    const Outcome whole = runKilledAfter(120, session);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    json first = dump(data.file("basestore.xml"));
    ASSERT_TRUE(first.is_object());
    int64_t bootCount = first["hdr_boot_count"];

    std::mt19937 random(20250101);
    std::uniform_real_distribution<double> moment(0.02, runSeconds * 1.05);
    const int wanted = killsWanted();
    int kills = 0, runs = 0, advanced = 0;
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
        const json saved = dump(data.file("basestore.xml"));
        ASSERT_TRUE(saved.is_object()) << "the save file is gone after run " << runs;
        const int64_t now = saved["hdr_boot_count"];
        ASSERT_GE(now, bootCount) << "the progress went back after a kill at " << at << " s";
        ASSERT_LE(now, bootCount + 1) << "one start counts one";
        if (!killed) {
            ASSERT_EQ(now, bootCount + 1) << "a whole run saves its start";
        }
        advanced += now > bootCount ? 1 : 0;
        bootCount = now;
    }
    EXPECT_EQ(kills, wanted) << "the kills did not land inside the runs";

    // The next start plays on from the last save, and leaves no file of the killed ones behind.
    const Outcome after = runKilledAfter(120, "{\"cmd\":\"progress\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(after.status, 0) << after.err;
    const auto lines = answers(after);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["progress"]["hdr_boot_count"], bootCount + 1);
    EXPECT_EQ(lines[1]["saved"], true);
    for (const auto& entry : fs::directory_iterator(data.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
    std::cout << "kills: " << kills << " in " << runs << " runs (a whole run " << runSeconds << " s); "
              << advanced << " of them had saved their start before the end\n";
    RecordProperty("kills", kills);
}

}  // namespace
