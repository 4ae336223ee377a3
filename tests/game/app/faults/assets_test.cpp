// Every resource file of the build, one at a time, removed and then cut to half its length: the
// game still starts on such a copy of the resources, runs its title with every dialog for some
// simulated seconds, autoplays a game and quits as usual, telling each problem once. The short
// form takes one file of each kind; MAHO_FAULT_ASSETS=all takes every file (twice), four games at
// a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tests/game/app/faults/fault_fixture.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using program_test::Outcome;

enum class Damage { kRemoved, kHalved };

const char* nameOf(Damage damage) {
    return damage == Damage::kRemoved ? "removed" : "cut to half";
}

// The resource files, relative to the resources folder, in a fixed order.
std::vector<std::string> resourceFiles() {
    std::vector<std::string> files;
    const fs::path root(MAHO_TEST_RESOURCES_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// The short form's sample: one file of each kind the game reads (the configuration, a sheet's
// frames and its texture, a bitmap font, the text font, a string table, a book, a sound the
// match plays, a particle system), each of which the session meets.
std::vector<std::string> sampleOf(const std::vector<std::string>& files) {
    const std::vector<std::string> wanted = {"config_app.plist",
                                             "ui_game.plist",
                                             "ui_game.png",
                                             "fonts/font_alkana_01.fnt",
                                             "fonts/mplus-1p-medium.ttf",
                                             "string/string_ui.xml",
                                             "doc/howto/doc.book",
                                             "sounds/se_koma_26a.mp3",
                                             "particle/particle_crown.plist"};
    std::vector<std::string> sample;
    for (const std::string& file : wanted)
        if (std::find(files.begin(), files.end(), file) != files.end()) sample.push_back(file);
    return sample;
}

// A resources folder of links to the built files, with one file damaged (a copy of its own).
bool makeDamagedCopy(const std::string& into, const std::string& damaged, Damage damage) {
    const fs::path root(MAHO_TEST_RESOURCES_DIR);
    std::error_code error;
    for (const std::string& file : resourceFiles()) {
        const fs::path target = fs::path(into) / file;
        fs::create_directories(target.parent_path(), error);
        if (file != damaged) {
            fs::create_symlink(root / file, target, error);
            if (error) return false;
        } else if (damage == Damage::kHalved) {
            const std::string bytes = platform_test::readFile((root / file).string());
            std::ofstream(target, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        }
    }
    return true;
}

// The title with each of its dialogs in turn: the help book, the settings, the about box, the
// farm's popup with its records; then a new player's first game autoplayed in the farm (the
// tutorial guide, the round, its result, the award) back to the title, and a quit.
const std::vector<std::string>& titleSession() {
    static const std::vector<std::string> commands = [] {
        std::vector<std::string> lines = {R"({"cmd":"scene"})", R"({"cmd":"wait","seconds":1})"};
        for (int tag : {4002, 4003, 4004, 4001}) {
            lines.push_back(R"({"cmd":"tapNode","find":{"tag":)" + std::to_string(tag) + "}}");
            lines.push_back(R"({"cmd":"wait","seconds":0.7})");
            lines.push_back(R"({"cmd":"key","name":"escape"})");
            lines.push_back(R"({"cmd":"wait","seconds":0.6})");
        }
        for (int tag : {3206, 12018}) {
            lines.push_back(R"({"cmd":"tapNode","find":{"tag":)" + std::to_string(tag) + "}}");
            lines.push_back(R"({"cmd":"wait","seconds":0.7})");
        }
        lines.push_back(R"({"cmd":"tree"})");
        lines.push_back(R"({"cmd":"key","name":"escape"})");
        lines.push_back(R"({"cmd":"key","name":"escape"})");
        lines.push_back(R"({"cmd":"wait","seconds":1})");
        lines.push_back(R"({"cmd":"autoplay","mode":"fighter","room":6})");
        lines.push_back(R"({"cmd":"waitFor","find":{"class":"CxUiMahoScene"},"timeout":60})");
        lines.push_back(R"({"cmd":"waitFor","find":{"class":"CxUiAwardScene"},"timeout":900})");
        lines.push_back(R"({"cmd":"waitFor","find":{"class":"CxUiTitleScene"},"timeout":120})");
        lines.push_back(R"({"cmd":"autoplay","mode":"off"})");
        lines.push_back(R"({"cmd":"quit"})");
        return lines;
    }();
    return commands;
}

// What `tryOne` gives for a run that came through but could not start its game.
const char* const kNoGame = "-";

struct Trial {
    std::string file;
    Damage damage;
    std::string problem;  // empty when the game came through
};

class AssetTrials : public fault_test::FaultProgram {
  protected:
    // Runs the session on resources with the file damaged; what went wrong, or "".
    std::string tryOne(const std::string& file, Damage damage) const {
        platform_test::TempFolder scratch;
        const std::string resources = scratch.file("resources");
        if (!makeDamagedCopy(resources, file, damage)) return "the copy of the resources could not be made";
        std::string input;
        for (const std::string& line : titleSession()) input += line + "\n";
        // A hang is a failure too: the session needs a few seconds.
        program_test::Invocation what;
        what.program = "/usr/bin/timeout";
        what.args = {"-s",
                     "KILL",
                     "120",
                     MAHO_GAME_EXE,
                     "--headless",
                     "--seed",
                     "1",
                     "--window-size",
                     "80x128",
                     "--resources",
                     resources,
                     "--data-dir",
                     scratch.file("data"),
                     "--control",
                     "-"};
        what.input = input;
        what.env = game({}).env;
        what.env["MAHO_QUIET"] = std::nullopt;
        // Tiny frames need no raster thread, and llvmpipe's fence race needs one (docs/engine.md).
        what.env["LP_NUM_THREADS"] = "0";
        const Outcome outcome = program_test::runProgram(what);

        // Without its configuration the game cannot start at all: it must say so and stop.
        if (file == "config_app.plist") {
            if (outcome.status != 1)
                return "status " + std::to_string(outcome.status) + " without the configuration";
            if (outcome.err.find("config_app.plist") == std::string::npos)
                return "no word of the configuration";
            return std::string();
        }
        if (outcome.status == 137) return "hung (killed after 120 s)";
        const auto lines = answers(outcome);
        // Without the pieces the map's room buttons are drawn from, no game can start (a player
        // could not touch one either): autoplay says so and ends the run with status 1.
        const bool gaveUp =
            outcome.err.find("autoplay stopped: the game in room 6 did not start") != std::string::npos;
        if (gaveUp && outcome.status == 1 && lines.size() >= titleSession().size() - 5 &&
            lines.size() < titleSession().size())
            return kNoGame;
        if (outcome.status != 0) return "status " + std::to_string(outcome.status) + ": " + outcome.err;
        if (lines.size() != titleSession().size())
            return "answered " + std::to_string(lines.size()) + " of " +
                   std::to_string(titleSession().size());
        if (lines.front().value("scene", "") != "CxUiTitleScene") return "no title: " + lines.front().dump();
        // The game: into the match, to the award and back to the title.
        for (size_t i = lines.size() - 5; i < lines.size() - 2; ++i)
            if (lines[i].value("ok", false) != true) return "the game did not go through: " + lines[i].dump();
        if (lines.back().value("saved", false) != true)
            return "the quit did not save: " + lines.back().dump();
        // Each problem is told once: no line of the game's diagnostics comes twice. (The MP3
        // decoder library writes warnings of its own about a cut file, outside the game's say.)
        std::map<std::string, int> seen;
        for (const std::string& line : outcome.errLines()) {
            const bool ours = line.rfind("[maho ", 0) == 0 || line.rfind("maho-game:", 0) == 0;
            if (ours && ++seen[line] == 2) return "told more than once: " + line;
        }
        return std::string();
    }

    void runTrials(const std::vector<std::string>& files) const {
        std::vector<Trial> trials;
        for (const std::string& file : files)
            for (Damage damage : {Damage::kRemoved, Damage::kHalved}) trials.push_back({file, damage, {}});
        // A few games at a time, each on one rendering thread.
        constexpr size_t kAtOnce = 4;
        for (size_t from = 0; from < trials.size(); from += kAtOnce) {
            std::vector<std::future<std::string>> running;
            for (size_t i = from; i < std::min(trials.size(), from + kAtOnce); ++i)
                running.push_back(std::async(std::launch::async, [this, &trials, i] {
                    return tryOne(trials[i].file, trials[i].damage);
                }));
            for (size_t i = 0; i < running.size(); ++i) trials[from + i].problem = running[i].get();
        }
        size_t passed = 0, noGame = 0;
        for (const Trial& trial : trials) {
            const bool ok = trial.problem.empty() || trial.problem == kNoGame;
            EXPECT_TRUE(ok) << trial.file << " " << nameOf(trial.damage) << ": " << trial.problem;
            passed += ok ? 1 : 0;
            if (trial.problem == kNoGame) {
                ++noGame;
                std::cout << "no game could start with " << trial.file << " " << nameOf(trial.damage) << "\n";
            }
        }
        std::cout << "damaged resources: " << trials.size() << " tried (" << files.size() << " files), "
                  << passed << " passed, " << noGame << " of them without a game to play\n";
        RecordProperty("tried", static_cast<int>(trials.size()));
        RecordProperty("passed", static_cast<int>(passed));
    }
};

TEST_F(AssetTrials, TheGameComesThroughEveryMissingOrCutResource) {
    const std::vector<std::string> files = resourceFiles();
    ASSERT_GT(files.size(), 50u);
    const char* all = std::getenv("MAHO_FAULT_ASSETS");
    if (all && std::string(all) == "all") return runTrials(files);
    const std::vector<std::string> sample = sampleOf(files);
    ASSERT_EQ(sample.size(), 9u) << "a file of the sample was renamed: name its successor";
    runTrials(sample);
}

// The first node of a tree (depth first) with that text key, or null.
const json* byKey(const json& node, const std::string& key) {
    if (node.value("textKey", "") == key) return &node;
    if (const auto children = node.find("children"); children != node.end())
        for (const json& child : *children)
            if (const json* found = byKey(child, key)) return found;
    return nullptr;
}

TEST_F(AssetTrials, AMissingDocumentSaysSoInItsPopupAndMissingTextsShowNothing) {
    platform_test::TempFolder scratch;
    const std::string resources = scratch.file("resources");
    ASSERT_TRUE(makeDamagedCopy(resources, "doc/ui/ui_author.html", Damage::kRemoved));
    fs::remove(fs::path(resources) / "string/string_room.xml");
    const Outcome outcome = program_test::runProgram(
        game({"--headless", "--seed", "1", "--window-size", "80x128", "--resources", resources, "--data-dir",
              scratch.file("data"), "--control", "-"},
             "{\"cmd\":\"tree\"}\n{\"cmd\":\"tapNode\",\"find\":{\"tag\":4004}}\n"
             "{\"cmd\":\"wait\",\"seconds\":1}\n{\"cmd\":\"tree\"}\n{\"cmd\":\"quit\"}\n"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto lines = answers(outcome);
    ASSERT_EQ(lines.size(), 5u) << outcome.out;
    // The room texts' table is missing: they keep their keys and show nothing.
    const json* place = byKey(lines[0]["scene"], "room_place_farm");
    ASSERT_NE(place, nullptr);
    EXPECT_EQ((*place)["text"], "");
    // The about box's document is missing: its popup says so in a line of its own.
    const json* missing = byKey(lines[3]["scene"], "msg_doc_missing");
    ASSERT_NE(missing, nullptr) << lines[3].dump();
    EXPECT_EQ((*missing)["text"], "This page could not be found.");
    EXPECT_EQ(lines[4]["saved"], true);
}

}  // namespace
