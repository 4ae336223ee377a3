// `maho play-game --record` and `maho replay`: headless games leave records that replay through
// the rules, and changed or broken records are refused with the line and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/maho/cli.h"

namespace {

using Json = nlohmann::ordered_json;

// Records headless games with `play-game --record` and checks that `replay` accepts them and finds
// changes made to them. The fixture plays one five-round game per test and keeps its record as
// text lines: five rounds, then the game. Tests copy those lines, alter or cut the copy, write it
// to a new file and replay that, so the kept lines stay as recorded. Messages count lines from 1
// while the tests index from 0. Status 1 means a record that disagrees or cannot be read or
// written, status 2 wrong arguments.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun run(const maho_cli::Args& args) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = maho_cli::runTool(args, in, out, err);
    return {status, out.str(), err.str()};
}

class TempFolder {
  public:
    TempFolder() {
        // The name is filled in by mkdtemp, which gives each test a folder of its own, so tests
        // running side by side do not share records.
        std::string pattern = (std::filesystem::temp_directory_path() / "maho-replay-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::trunc);
    // Ends each line with a newline, the last one included, so the file has the same form as a
    // line-by-line record.
    for (const std::string& line : lines) out << line << "\n";
}

class ReplayCommandTest : public ::testing::Test {
  protected:
    // A five-round game in the timed theatrum, recorded and printed as JSON lines.
    void SetUp() override {
        record = folder.file("theatrum.jsonl");
        game = run({"play-game", "--room", "10", "--seed", "11", "--free", "--json", "--record", record});
        ASSERT_EQ(game.status, 0) << game.err;
        lines = readLines(record);
        ASSERT_EQ(lines.size(), 6u);
    }

    // A copy of the record with one line changed, replayed.
    ToolRun replayEdited(size_t index, const std::function<void(Json&)>& edit) {
        std::vector<std::string> copy = lines;
        // The ordered JSON type keeps the fields in the order they were written, so the edit is
        // the only change in content. at() throws on an index past the end.
        Json json = Json::parse(copy.at(index));
        edit(json);
        copy[index] = json.dump();
        const std::string path = folder.file("edited.jsonl");
        writeLines(path, copy);
        return run({"replay", path});
    }

    TempFolder folder;
    std::string record;
    ToolRun game;
    std::vector<std::string> lines;
};

TEST_F(ReplayCommandTest, RecordsOfHeadlessGamesReplay) {
    ToolRun replay = run({"replay", record});
    EXPECT_EQ(replay.status, 0) << replay.err;
    // Five rounds of 144 turns make 720.
    EXPECT_EQ(replay.out, "replay agrees: 1 game, 5 rounds, 720 turns checked\n");

    // The record's game line is the one --json prints, without the seed: the same writer.
    std::istringstream printed(game.out);
    std::string last;
    for (std::string line; std::getline(printed, line);) last = line;
    Json expected = Json::parse(last);
    // --json prints the seed and the record leaves it out, so it is removed before the two are
    // compared.
    expected.erase("seed");
    EXPECT_EQ(Json::parse(lines[5]), expected);

    // A one-round game appended to the same file: two games in one record.
    ASSERT_EQ(run({"play-game", "--room", "6", "--seed", "3", "--record", record}).status, 0);
    replay = run({"replay", record});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, "replay agrees: 2 games, 6 rounds, 864 turns checked\n");

    // A game the player left: its rounds replay, and it counts as unfinished.
    const std::string left = folder.file("left.jsonl");
    // Two round lines with no game line after them: 2 * 144 = 288 turns are still checked, and the
    // game counts as unfinished.
    writeLines(left, {lines[0], lines[1]});
    replay = run({"replay", left});
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, "replay agrees: 0 games (and 1 unfinished), 2 rounds, 288 turns checked\n");
}

TEST_F(ReplayCommandTest, AChangedRecordIsRefusedWithItsFirstDifference) {
    struct Change {
        const char* name;
        size_t line;
        std::function<void(Json&)> edit;
        const char* message;
    };
    // Each edit leaves valid JSON with fields of the right type, so the difference can only be
    // found by playing the round again. The message must name the first place that differs, down
    // to the turn, cell or field.
    const std::vector<Change> changes = {
        {"one turn's koma", 2, [](Json& r) { r["turns"][20]["taken"] = r["turns"][21]["taken"]; },
         "line 3: round 3, turn 20 (seat "},
        {"one koma of seat 0's deal", 1,
         [](Json& r) { std::swap(r["seats"][0]["dealt"][2], r["seats"][0]["dealt"][5]); },
         "line 2: round 2: seats[0].dealt (the top nine of the stock): cell 2: expected"},
        {"one result field", 3,
         [](Json& r) {
             // Adding one makes the value differ whatever the score was.
             r["result"]["players"][3]["komaScore"] = r["result"]["players"][3]["komaScore"].get<int>() + 1;
         },
         "line 4: round 4: result.players[3].komaScore: expected"},
        {"one declaration", 1, [](Json& r) { r["declarations"] = Json::array(); },
         "line 2: round 2: seats[1].euphoria: expected 0, recorded 1"},
        {"the game's reward", 5, [](Json& g) { g["seats"][1]["gameReward"]["coin"] = 1; },
         "line 6: game: seats[1].gameReward.coin: expected 1200, recorded 1"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const ToolRun replay = replayEdited(change.line, change.edit);
        EXPECT_EQ(replay.status, 1);
        // No partial agreement may be printed when a difference was found.
        EXPECT_EQ(replay.out, "");
        EXPECT_NE(replay.err.find(change.message), std::string::npos) << replay.err;
    }
}

TEST_F(ReplayCommandTest, LinesThatCannotBeReadAreErrorsWithTheirNumber) {
    struct Broken {
        const char* name;
        std::vector<std::string> lines;
        const char* message;
    };
    std::vector<std::string> truncated = lines;
    // Cutting the fourth line at 1000 characters leaves its JSON open.
    truncated[3] = truncated[3].substr(0, 1000);
    std::vector<std::string> typed = lines;
    {
        Json json = Json::parse(typed[2]);
        // The text "1" holds a legal seat number, but a number in quotes is refused and not
        // converted.
        json["master"] = "1";
        typed[2] = json.dump();
    }
    std::vector<std::string> action = lines;
    {
        Json json = Json::parse(action[4]);
        // Still a text, so only the check against the known actions can refuse it.
        json["turns"][7]["action"] = "steal";
        action[4] = json.dump();
    }
    const std::vector<Broken> cases = {
        {"a truncated line", truncated, "line 4: not a record line: the line is not valid JSON"},
        {"a field of the wrong type", typed, "line 3: not a record line: master must be a whole number 0..3"},
        {"an unknown action", action, "line 5: not a record line: turns[7].action: unknown action \"steal\""},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("broken.jsonl");
        writeLines(path, c.lines);
        const ToolRun replay = run({"replay", path});
        EXPECT_EQ(replay.status, 1);
        EXPECT_NE(replay.err.find(c.message), std::string::npos) << replay.err;
    }

    // A line longer than 1 MiB stops the reading.
    const std::string huge = folder.file("huge.jsonl");
    writeLines(huge, {lines[0], std::string((1 << 20) + 10, ' ')});
    ToolRun replay = run({"replay", huge});
    EXPECT_EQ(replay.status, 1);
    EXPECT_NE(replay.err.find("line 2: longer than 1 MiB"), std::string::npos) << replay.err;

    // Arguments and files.
    EXPECT_EQ(run({"replay"}).status, 2);
    EXPECT_EQ(run({"replay", record, record}).status, 2);
    replay = run({"replay", folder.file("missing.jsonl")});
    EXPECT_EQ(replay.status, 1);
    EXPECT_NE(replay.err.find("cannot read the record file"), std::string::npos) << replay.err;
    replay = run({"replay", folder.file("")});
    EXPECT_EQ(replay.status, 1);
    EXPECT_NE(replay.err.find("is a folder"), std::string::npos) << replay.err;
    // This device never ends, so the kind of file has to be checked before reading.
    replay = run({"replay", "/dev/zero"});
    EXPECT_EQ(replay.status, 1);
    EXPECT_NE(replay.err.find("is not a regular file"), std::string::npos) << replay.err;
}

TEST_F(ReplayCommandTest, TheRecordNeverGoesIntoAProgressFile) {
    const std::string progress = folder.file("progress.json");
    // Neither option's file exists yet, so the names themselves must be found to clash. The check
    // comes before the game, and no file may be left behind.
    const ToolRun same =
        run({"play-game", "--room", "6", "--seed", "3", "--progress-out", progress, "--record", progress});
    EXPECT_EQ(same.status, 2);
    EXPECT_NE(same.err.find("--record names the progress file"), std::string::npos) << same.err;
    EXPECT_FALSE(std::filesystem::exists(progress));

    // A record that cannot be written fails the command.
    const ToolRun blocked = run({"play-game", "--room", "6", "--seed", "3", "--record", folder.file("")});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("the record is not complete"), std::string::npos) << blocked.err;
}

}  // namespace
