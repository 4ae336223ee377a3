// Records written through the writer replay through the rules; a record changed in any move,
// deal, declaration, clock or result is refused with the place of the difference.
#include <gtest/gtest.h>

#include <cstdint>

#include "record_fixture.h"

namespace testing_record {
namespace {

using Json = nlohmann::ordered_json;

class RecordReplayTest : public ::testing::Test {
  protected:
    // One five-round game in a timed room: seat 0 runs out of time in every round and declares
    // euphoria in the first; the computer seats feint and declare as they decide.
    static void SetUpTestSuite() {
        TempFolder folder;
        const std::string path = folder.file("record.jsonl");
        CxGameEntity progress;
        openAndFund(progress, 10);
        CxGameRecordWriter writer(path);
        Script script;
        script.room = 10;
        script.seed = 5;
        script.seat0Spend = 6.1f;
        script.seat0EuphoriaAtStock = 100;
        ASSERT_TRUE(playRecordedGame(progress, script, writer));
        ASSERT_EQ(writer.getFailures(), 0u) << writer.getLastError();
        lines_ = new std::vector<std::string>(readLines(path));
    }
    static void TearDownTestSuite() {
        delete lines_;
        lines_ = nullptr;
    }
    static const std::vector<std::string>& lines() { return *lines_; }
    static Json line(size_t index) { return Json::parse(lines().at(index)); }

    // The index of the first turn of round line `index` that satisfies `wanted`.
    static size_t findTurn(size_t index, const std::function<bool(const Json&)>& wanted) {
        const Json round = line(index);
        for (size_t i = 0; i < round["turns"].size(); ++i)
            if (wanted(round["turns"][i])) return i;
        ADD_FAILURE() << "no such turn in line " << index;
        return 0;
    }

    // The first turn of round line `index` that satisfies `wanted` and whose cell no later put of
    // its seat covers again: a change of its move shows in the final box.
    static size_t findLastingTurn(size_t index, const std::function<bool(const Json&)>& wanted) {
        const Json round = line(index);
        const Json& turns = round["turns"];
        for (size_t i = 0; i < turns.size(); ++i) {
            if (!wanted(turns[i]) || !turns[i].contains("cell")) continue;
            bool covered = false;
            for (size_t later = i + 1; later < turns.size(); ++later)
                covered |= turns[later]["seat"] == turns[i]["seat"] && turns[later]["action"] == "put" &&
                           turns[later]["cell"] == turns[i]["cell"];
            if (!covered) return i;
        }
        ADD_FAILURE() << "no such turn in line " << index;
        return 0;
    }

    static std::vector<std::string>* lines_;
};
std::vector<std::string>* RecordReplayTest::lines_ = nullptr;

TEST_F(RecordReplayTest, TheWritersRecordReplaysAndEveryLineReadsBackAsWritten) {
    ASSERT_EQ(lines().size(), 6u);  // five rounds and the game
    const ReplayOutcome outcome = replayLines(lines());
    ASSERT_TRUE(outcome.agrees) << "line " << outcome.line << ": " << outcome.message;
    EXPECT_EQ(outcome.games, 1u);
    EXPECT_EQ(outcome.unfinished, 0u);
    EXPECT_EQ(outcome.rounds, 5u);
    EXPECT_EQ(outcome.turns, 5u * 144u);

    // What the reader takes from a round line is all of it: written again, it is the same line.
    for (size_t i = 0; i < 5; ++i) {
        CxGameRecord::Line parsed;
        std::string error;
        ASSERT_TRUE(CxGameRecord::parseLine(lines()[i], parsed, error)) << error;
        ASSERT_EQ(parsed.kind, CxGameRecord::Line::kRound);
        EXPECT_EQ(CxGameRecord::roundToJson(parsed.round).dump(), lines()[i]);
        EXPECT_EQ(parsed.round.progress.present, i == 0);
    }

    // The script's features are really in the record: time-outs on seat 0's drops at no time
    // left, a clock on seat 0's turns only, seat 0's early declaration and feints.
    const Json first = line(0);
    bool timedOut = false, feinted = false;
    for (const Json& turn : first["turns"]) {
        EXPECT_EQ(turn.contains("timeLeft"), turn["seat"] == 0);
        if (turn.contains("timeout")) {
            timedOut = true;
            EXPECT_EQ(turn["action"], "drop");
            EXPECT_EQ(turn["timeLeft"], 0.0);
        }
        feinted |= turn["action"] == "feint";
    }
    EXPECT_TRUE(timedOut);
    EXPECT_TRUE(feinted);
    ASSERT_FALSE(first["declarations"].empty());
    // Told before the move of seat 0's first turn that left at most 100 koma: that turn.
    size_t declared = 43;  // the take of turn 43 leaves 100
    while (first["turns"][declared]["seat"] != 0) ++declared;
    EXPECT_EQ(first["declarations"][0], Json({{"seat", 0}, {"turn", declared}, {"kind", "euphoria"}}));
    EXPECT_EQ(first["seats"][0]["euphoria"], 1);
}

// A change the rules notice, and the words that must name it.
struct Tamper {
    const char* name;
    size_t line;
    std::function<void(Json&)> edit;
    const char* message;
    size_t reported = SIZE_MAX;  ///< the line the difference shows on, when not the changed one
};

TEST_F(RecordReplayTest, ChangedRecordsAreRefusedAtTheirFirstDifference) {
    const size_t put =
        findLastingTurn(1, [](const Json& t) { return t["action"] == "put" && t["seat"] != 0; });
    const size_t feint = findLastingTurn(1, [](const Json& t) { return t["action"] == "feint"; });
    const size_t timeout = findTurn(0, [](const Json& t) { return t.contains("timeout"); });
    const size_t timed = findTurn(0, [](const Json& t) { return t["seat"] == 0 && !t.contains("timeout"); });
    const size_t computer = findTurn(0, [](const Json& t) { return t["seat"] != 0; });
    const std::vector<Tamper> tampers = {
        {"the taken koma of a turn", 1,
         [&](Json& r) { r["turns"][put]["taken"] = r["turns"][put + 1]["taken"]; }, "round 2, turn"},
        {"the cell of a put", 1,
         [&](Json& r) { r["turns"][put]["cell"] = (r["turns"][put]["cell"].get<int>() + 1) % 9; },
         "round 2: seats["},
        {"a put made a drop", 1,
         [&](Json& r) {
             r["turns"][put]["action"] = "drop";
             r["turns"][put].erase("cell");
         },
         "].final: cell"},
        {"a feint made a put", 1, [&](Json& r) { r["turns"][feint]["action"] = "put"; }, "].final: cell"},
        {"the seat of a turn", 1,
         [&](Json& r) { r["turns"][3]["seat"] = (r["turns"][3]["seat"].get<int>() + 1) % 4; },
         "round 2, turn 3"},
        {"a koma of a computer's deal", 1,
         [&](Json& r) { r["seats"][2]["dealt"][4] = r["seats"][1]["dealt"][4]; },
         "round 2: seats[2].dealt: cell 4"},
        {"a koma of seat 0's deal", 1,
         [&](Json& r) { std::swap(r["seats"][0]["dealt"][0], r["seats"][0]["dealt"][1]); },
         "round 2: seats[0].dealt (the top nine of the stock): cell 0"},
        {"the stock order", 1,
         [&](Json& r) {
             // The koma taken in turns 50 and 51 change places in the stock.
             Json& stock = r["stock"];
             size_t a = 0, b = 0;
             for (size_t i = 0; i < stock.size(); ++i) {
                 if (stock[i] == r["turns"][50]["taken"]) a = i;
                 if (stock[i] == r["turns"][51]["taken"]) b = i;
             }
             std::swap(stock[a], stock[b]);
         },
         "round 2, turn 50 (seat"},
        {"a final box", 2, [&](Json& r) { std::swap(r["seats"][3]["final"][0], r["seats"][3]["final"][8]); },
         "round 3: seats[3].final: cell 0"},
        {"a result field", 2,
         [&](Json& r) {
             r["result"]["players"][1]["opes"] = r["result"]["players"][1]["opes"].get<int>() + 25;
         },
         "round 3: result.players[1].opes: expected"},
        {"the winner", 3,
         [&](Json& r) { r["result"]["winner"] = (r["result"]["winner"].get<int>() + 1) % 4; },
         "round 4: result.winner: expected"},
        {"a declaration left out", 0, [&](Json& r) { r["declarations"].erase(r["declarations"].begin()); },
         "round 1: seats[0].euphoria: expected 0, recorded 1"},
        {"a declaration too late for the stock", 0,
         [&](Json& r) {
             r["declarations"][0]["turn"] = 110;
             while (r["declarations"].size() > 1) r["declarations"].erase(r["declarations"].begin() + 1);
         },
         "round 1, turn 110: declarations[0]: the game refuses seat 0's euphoria"},
        {"a declaration made twice", 0,
         [&](Json& r) { r["declarations"].insert(r["declarations"].begin(), r["declarations"][0]); },
         "declarations[1]: the game refuses seat 0's euphoria"},
        {"a declaration past the last turn", 0,
         [&](Json& r) {
             r["declarations"].push_back({{"seat", 2}, {"turn", 144}, {"kind", "clausa"}});
         },
         "round 1: declarations["},
        {"a time-out with time left", 0,
         [&](Json& r) {
             r["turns"][timed]["action"] = "drop";
             r["turns"][timed].erase("cell");
             r["turns"][timed]["timeout"] = true;
         },
         "timeout: seat 0 still had"},
        {"a move after the clock ran out", 0, [&](Json& r) { r["turns"][timeout].erase("timeout"); },
         "timeout: expected the time-out drop"},
        {"time given back", 0, [&](Json& r) { r["turns"][timed]["timeLeft"] = 181.0; },
         "timeLeft: at most 180"},
        {"a clock on a computer's turn", 0, [&](Json& r) { r["turns"][computer]["timeLeft"] = 10.0; },
         "timeLeft: only seat 0's turns of a timed round carry it"},
        {"a turn left out", 1, [&](Json& r) { r["turns"].erase(r["turns"].begin() + 143); },
         "the record ends after 143 turns, with 1 koma left"},
        {"a turn too many", 1, [&](Json& r) { r["turns"].push_back(r["turns"][143]); },
         "the stock is empty after 144 turns"},
        {"the master of a later round", 1, [&](Json& r) { r["master"] = (r["master"].get<int>() + 1) % 4; },
         "round 2: master: expected seat"},
        {"the round number", 2, [&](Json& r) { r["roundNo"] = 4; }, "round 4: roundNo: expected 3"},
        {"the room of a later round", 2, [&](Json& r) { r["room"] = 3; }, "round 3: room: expected 10"},
        {"the player before the game", 0, [&](Json& r) { r["progress"]["player"]["level"] = 7; },
         "round 1: progress.player.level: expected 1, recorded 7"},
        {"the player's coins before the game", 0, [&](Json& r) { r["progress"]["player"]["coin"] = 500; },
         "game: player.coin: expected", 5},
        {"a locked room", 0, [&](Json& r) { r["progress"]["record"]["lock_state"] = 0; },
         "cannot start a game in room 10 (startable state 5)"},
        {"a place of the game", 5,
         [&](Json& g) { g["seats"][0]["place"] = g["seats"][0]["place"].get<int>() % 4 + 1; },
         "game: seats[0].place: expected"},
        {"the ranking", 5, [&](Json& g) { std::swap(g["ranking"][0], g["ranking"][3]); },
         "game: ranking[0]: expected"},
        {"the room's record after the game", 5, [&](Json& g) { g["record"]["round_play"] = 4; },
         "game: record.round_play: expected 5, recorded 4"},
        {"a long text where a number belongs", 5,
         [&](Json& g) {
             std::string text = "x";  // so that 40 bytes end inside a two-byte character
             for (int i = 0; i < 30; ++i) text += "\xc3\xa9";
             g["player"]["coin"] = text;
         },
         "game: player.coin: expected"},
        {"a field the game line has not", 5, [&](Json& g) { g["seed"] = 5; }, "unknown field 'seed'"},
    };
    for (const Tamper& tamper : tampers) {
        SCOPED_TRACE(tamper.name);
        const ReplayOutcome outcome = replayLines(edited(lines(), tamper.line, tamper.edit));
        ASSERT_FALSE(outcome.agrees);
        EXPECT_EQ(outcome.line, tamper.reported == SIZE_MAX ? tamper.line : tamper.reported);
        EXPECT_NE(outcome.message.find(tamper.message), std::string::npos) << outcome.message;
    }
}

TEST_F(RecordReplayTest, GamesLeftUnfinishedAndGameLinesOutOfPlace) {
    // The player left during round 4: the rounds before replay, and the game is unfinished.
    const std::vector<std::string> left(lines().begin(), lines().begin() + 3);
    ReplayOutcome outcome = replayLines(left);
    ASSERT_TRUE(outcome.agrees) << outcome.message;
    EXPECT_EQ(outcome.games, 0u);
    EXPECT_EQ(outcome.unfinished, 1u);
    EXPECT_EQ(outcome.rounds, 3u);

    // A new game may follow an unfinished one; the whole game then replays as well.
    std::vector<std::string> both = left;
    both.insert(both.end(), lines().begin(), lines().end());
    outcome = replayLines(both);
    ASSERT_TRUE(outcome.agrees) << outcome.message;
    EXPECT_EQ(outcome.games, 1u);
    EXPECT_EQ(outcome.unfinished, 1u);
    EXPECT_EQ(outcome.rounds, 8u);

    struct Case {
        const char* name;
        std::vector<std::string> lines;
        size_t line;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a game line after too few rounds",
         {lines()[0], lines()[1], lines()[5]},
         2,
         "ends after round 2 of its 5"},
        {"a game line on its own", {lines()[5]}, 0, "a game line without the rounds"},
        {"a record starting with a later round", {lines()[1]}, 0, "a game starts with round 1"},
        {"a round skipped", {lines()[0], lines()[2]}, 1, "round 3: roundNo: expected 2"},
        {"the first round without the player before the game",
         edited(lines(), 0, [](Json& r) { r.erase("progress"); }), 0, "round 1: progress: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outcome = replayLines(c.lines);
        ASSERT_FALSE(outcome.agrees);
        EXPECT_EQ(outcome.line, c.line);
        EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    }
}

}  // namespace
}  // namespace testing_record
