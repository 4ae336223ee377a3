// Whole games end to end in maho-game: autoplay starts from the title's map, plays the human seat
// by touches through a game, presses OK on the award and is back on the title; the game's record
// replays through the rules with the `maho` tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/progress/game_item.h"
#include "game/progress/game_item_manager.h"
#include "tests/game/app/program/program_fixture.h"

namespace {

using nlohmann::json;
using program_test::GameProgram;
using program_test::Invocation;
using program_test::Outcome;

// Whole games draw thousands of frames: a small frame (the design's eighth) and one rendering
// thread keep them cheap; the screen's layout and touches are in design units all the same.
const std::vector<std::string> kSmallFrame = {"--window-size", "80x128"};

class AutoplayProgram : public GameProgram {
  protected:
    Invocation cheapGame(std::vector<std::string> args, std::string input = {}) const {
        args.insert(args.end(), kSmallFrame.begin(), kSmallFrame.end());
        Invocation what = game(std::move(args), std::move(input));
        // Tiny frames need no raster thread, and llvmpipe's fence race needs one (docs/engine.md).
        what.env["LP_NUM_THREADS"] = "0";
        return what;
    }
    /// A new player's save with fast game on (the match screen's short durations), written as the
    /// game writes it.
    void writeFastGameSave(const std::function<void(CxGameEntity&)>& change = nullptr) const {
        std::string passCode;
        ASSERT_TRUE(CxGameEntityStore::readPassCodeFrom(
            std::string(MAHO_TEST_RESOURCES_DIR) + "/config_app.plist", &passCode));
        CxGameEntity saved;
        saved.setPassCodeText(passCode);
        saved.enabled_fast_game = 1;
        if (change) change(saved);
        saved.setDirtyStore();
        ASSERT_TRUE(saved.saveFile(data.file("basestore.xml")));
    }
    /// `maho replay` of a record file.
    static Outcome replay(const std::string& record) {
        Invocation what;
        what.program = std::string(MAHO_BUILD_DIR) + "/tools/maho";
        what.args = {"replay", record};
        return program_test::runProgram(what);
    }
    static std::vector<json> recordLines(const std::string& path) {
        std::vector<json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
        }
        return lines;
    }
};

// Through the control channel, a seeded game: the autoplay command from the title reaches the
// match scene (the farm, the one room a new player's coins pay), its result, the award and the
// title again, where with one game asked it ends the run. The record holds the round and the game
// and replays; the save books the game.
TEST_F(AutoplayProgram, AnAutoplayedGameFromTheTitleIsRecordedAndReplays) {
    writeFastGameSave();
    const std::string record = data.file("games.jsonl");
    std::string input;
    for (const char* line : {
             R"({"cmd":"scene"})",
             R"({"cmd":"autoplay","mode":"random","games":1,"seed":4})",
             R"({"cmd":"waitFor","find":{"class":"CxUiMahoScene"},"timeout":30})",
             R"({"cmd":"waitFor","find":{"class":"CxUiMahoResultPopup"},"timeout":300})",
             R"({"cmd":"waitFor","find":{"class":"CxUiAwardScene"},"timeout":60})",
             R"({"cmd":"waitFor","find":{"class":"CxUiTitleScene"},"timeout":60})",
         })
        input += std::string(line) + "\n";
    const Outcome outcome = runProgram(cheapGame(
        {"--headless", "--control", "-", "--data-dir", data.path(), "--seed", "3", "--record", record},
        input));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<json> lines = answers(outcome);
    ASSERT_GE(lines.size(), 5u) << outcome.out;
    EXPECT_EQ(lines[0]["scene"], "CxUiTitleScene");
    EXPECT_EQ(lines[1]["mode"], "random");
    for (size_t i = 2; i < 5; ++i) EXPECT_TRUE(lines[i].value("ok", false)) << lines[i].dump();

    const std::vector<json> written = recordLines(record);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["type"], "round");
    EXPECT_EQ(written[0]["room"], 6);
    EXPECT_EQ(written[1]["type"], "game");
    const Outcome replayed = replay(record);
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find("1 game, 1 round"), std::string::npos) << replayed.out;

    CxGameEntity saved;
    ASSERT_TRUE(readSave(data.path(), saved));
    EXPECT_EQ(saved.getRoomRecord(6)->game_in_count, 1u);
    EXPECT_EQ(saved.getRoomRecord(6)->round_play, 1u);
}

// From the command line: `--autoplay fighter --games 2 --room 6` plays two games in a row (the
// second with the second tutorial chapter) and ends; both games are in the record, which replays.
TEST_F(AutoplayProgram, TheCommandLinePlaysItsGamesAndEnds) {
    writeFastGameSave();
    const std::string record = data.file("games.jsonl");
    const Outcome outcome =
        runProgram(cheapGame({"--headless", "--data-dir", data.path(), "--seed", "8", "--autoplay", "fighter",
                              "--games", "2", "--room", "6", "--record", record}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.empty()) << outcome.err;
    const std::vector<json> written = recordLines(record);
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[1]["type"], "game");
    EXPECT_EQ(written[3]["type"], "game");
    const Outcome replayed = replay(record);
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find("2 games, 2 rounds"), std::string::npos) << replayed.out;
    CxGameEntity saved;
    ASSERT_TRUE(readSave(data.path(), saved));
    EXPECT_EQ(saved.getRoomRecord(6)->game_in_count, 2u);
}

// A room of another area: autoplay passes the gate from the first area's map to the second one
// (the player's level allows it) and plays the market's two rounds there.
TEST_F(AutoplayProgram, AutoplayPassesTheGateToItsRoom) {
    writeFastGameSave([](CxGameEntity& saved) {
        saved.getWallet()->setItemOwn(kGameItemExperience, 100000);  // level 6
        saved.getWallet()->setItemOwn(kGameItemCoin, 500);
        saved.getRoomRecord(7)->lock_state = 1;
        saved.current_area_id = 1;
    });
    const std::string record = data.file("games.jsonl");
    const Outcome outcome =
        runProgram(cheapGame({"--headless", "--data-dir", data.path(), "--seed", "2", "--autoplay", "first",
                              "--games", "1", "--room", "7", "--record", record}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<json> written = recordLines(record);
    ASSERT_EQ(written.size(), 3u);
    for (const json& line : written) EXPECT_EQ(line["room"], 7);
    EXPECT_EQ(replay(record).status, 0);
    CxGameEntity saved;
    ASSERT_TRUE(readSave(data.path(), saved));
    EXPECT_EQ(saved.current_area_id, 2);
}

}  // namespace
