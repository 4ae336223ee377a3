// The reader of record lines: every field is checked, and a refused line says which field.
#include <gtest/gtest.h>

#include "record_fixture.h"

namespace testing_record {
namespace {

using Json = nlohmann::ordered_json;

// The lines of one single-round game in the first room a new player has.
const std::vector<std::string>& farmLines() {
    // The game is played on the first call only; later calls get the same stored lines. They are
    // returned by const reference, so each test edits a copy and no case can spoil the next.
    static const std::vector<std::string> lines = [] {
        // The folder lives only as long as this lambda, so the lines are read into memory before
        // it returns and no test depends on the file afterwards.
        TempFolder folder;
        CxGameEntity progress;
        CxGameRecordWriter writer(folder.file("farm.jsonl"));
        Script script;
        script.room = 6;
        script.seed = 9;
        // An EXPECT, because gtest's ASSERT macros return void and cannot stand in a lambda that
        // returns a value. After a failed game the lines are still read and kept.
        EXPECT_TRUE(playRecordedGame(progress, script, writer));
        return readLines(folder.file("farm.jsonl"));
    }();
    return lines;
}

// Parses one line that must be refused and hands back the reason for the caller to search. A line
// that is accepted fails here, and the caller's own check still runs. The failure text is cut to
// 200 characters because some inputs are hundreds of thousands of bytes long.
std::string refusal(const std::string& text) {
    CxGameRecord::Line line;
    std::string error;
    EXPECT_FALSE(CxGameRecord::parseLine(text, line, error)) << text.substr(0, 200);
    return error;
}

// One way to spoil a good round line: the edit changes the parsed JSON in place, and the message
// is a fragment that the refusal must contain, not its whole text.
struct BadLine {
    const char* name;
    std::function<void(Json&)> edit;
    const char* message;
};

TEST(RecordReaderTest, ARoundLineWithAWrongFieldIsRefusedNamingIt) {
    // A game of one round gives two lines, the round at index 0 and the game at index 1. The
    // ASSERT stops the test before a missing line is indexed.
    ASSERT_EQ(farmLines().size(), 2u);
    const std::vector<BadLine> cases = {
        {"a master as text", [](Json& r) { r["master"] = "2"; }, "master must be a whole number 0..3"},
        {"no such room", [](Json& r) { r["room"] = 11; }, "room must be a whole number 1..10"},
        {"round 0", [](Json& r) { r["roundNo"] = 0; }, "roundNo must be a whole number 1.."},
        {"an unknown action", [](Json& r) { r["turns"][5]["action"] = "swap"; },
         "turns[5].action: unknown action \"swap\""},
        {"an action as a number", [](Json& r) { r["turns"][5]["action"] = 1; }, "turns[5].action must be"},
        {"a drop with a cell",
         [](Json& r) {
             // The action is set along with the cell, so the case holds whatever move the game
             // made in turn 5.
             r["turns"][5]["action"] = "drop";
             r["turns"][5]["cell"] = 3;
         },
         "turns[5].cell: a drop has no cell"},
        {"a put without a cell",
         [](Json& r) {
             r["turns"][5]["action"] = "put";
             // Erasing a key that is absent does nothing, so this also works when turn 5 was
             // recorded without a cell.
             r["turns"][5].erase("cell");
         },
         "turns[5] has no \"cell\""},
        {"a feint at cell 9",
         [](Json& r) {
             r["turns"][5]["action"] = "feint";
             // A box has nine cells, 0 to 8, so 9 is the first index out of range.
             r["turns"][5]["cell"] = 9;
         },
         "turns[5].cell must be a whole number 0..8"},
        {"a tribe out of range",
         [](Json& r) {
             r["turns"][5]["taken"] = {5, 0, 0};
         },
         "turns[5].taken: tribe must be an integer 0..4"},
        {"a koma that is no triple", [](Json& r) { r["turns"][5]["taken"] = "x"; },
         "turns[5].taken must be a [tribe, vocation, grade] triple"},
        {"a time-out on a put",
         [](Json& r) {
             r["turns"][5]["action"] = "put";
             // A valid cell keeps the put itself well formed, which leaves the time-out flag as
             // the only fault.
             r["turns"][5]["cell"] = 0;
             r["turns"][5]["timeout"] = true;
         },
         "turns[5].timeout: only a drop is forced by the clock"},
        {"a time-out as text", [](Json& r) { r["turns"][5]["timeout"] = "yes"; },
         "turns[5].timeout must be true or false"},
        {"a negative time left", [](Json& r) { r["turns"][5]["timeLeft"] = -1; },
         "turns[5].timeLeft must be a number of seconds"},
        {"a field a turn has not",
         [](Json& r) {
             // The value is a well-formed triple, so the refusal must come from the field's name.
             r["turns"][5]["discarded"] = {0, 0, 0};
         },
         "unknown field 'discarded' in turns[5]"},
        {"a seat 4", [](Json& r) { r["turns"][5]["seat"] = 4; }, "turns[5].seat must be a whole number 0..3"},
        {"turns that are not a list",
         [](Json& r) {
             // The nested braces build a JSON object, not a list with one turn in it.
             r["turns"] = {{"seat", 0}};
         },
         "turns must be an array"},
        {"a stock of 179", [](Json& r) { r["stock"].erase(r["stock"].begin()); }, "stock must list the 180"},
        {"a koma twice in the stock", [](Json& r) { r["stock"][7] = r["stock"][100]; },
         "stock[100] holds the koma of stock[7] again"},
        {"three seats", [](Json& r) { r["seats"].erase(r["seats"].begin()); },
         "seats must list the four seats"},
        {"a koma twice in a box", [](Json& r) { r["seats"][1]["dealt"][1] = r["seats"][1]["dealt"][0]; },
         "seats[1].dealt: cells 0 and 1 hold the same koma"},
        {"a box of eight", [](Json& r) { r["seats"][2]["final"].erase(r["seats"][2]["final"].begin()); },
         "seats[2].final must be an array of nine"},
        {"a flag of 2", [](Json& r) { r["seats"][0]["euphoria"] = 2; },
         "seats[0].euphoria must be a whole number 0..1"},
        {"declarations out of turn order",
         [](Json& r) {
             // Turn 50 comes before turn 40, so the refusal names index 1, the first entry that
             // breaks the order.
             r["declarations"] = {{{"seat", 1}, {"turn", 50}, {"kind", "clausa"}},
                                  {{"seat", 2}, {"turn", 40}, {"kind", "clausa"}}};
         },
         "declarations[1].turn: the declarations are listed in turn order"},
        {"an unknown declaration",
         [](Json& r) {
             r["declarations"] = {{{"seat", 1}, {"turn", 50}, {"kind", "bonus"}}};
         },
         "declarations[0].kind must be \"euphoria\" or \"clausa\""},
        {"a result without its seats", [](Json& r) { r["result"].erase("players"); },
         "result has no \"players\""},
        {"a result field as text", [](Json& r) { r["result"]["players"][2]["opes"] = "x"; },
         "result.players[2].opes must be a whole number"},
        {"no stock", [](Json& r) { r.erase("stock"); }, "the round line has no \"stock\""},
        {"the record of another room", [](Json& r) { r["progress"]["record"]["id"] = 5; },
         "progress.record must be the record of room 6"},
        {"a progress field as text", [](Json& r) { r["progress"]["player"]["coin"] = "10"; },
         "progress.player.coin must be a whole number"},
        {"an unknown type", [](Json& r) { r["type"] = "turn"; }, "type must be \"round\" or \"game\""},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(refusal(edited(farmLines(), 0, c.edit)[0]).find(c.message), std::string::npos)
            << refusal(edited(farmLines(), 0, c.edit)[0]);
    }
}

TEST(RecordReaderTest, LinesThatAreNoRecordAtAll) {
    const std::string round = farmLines()[0];
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // The long line is one byte over the limit; blanks are no valid JSON either, so the expected
    // message proves that the length was what refused it. The nested line has 400,000 brackets,
    // which stays below 1 MiB, and its brackets balance, so neither the limit nor a syntax error
    // accounts for its refusal.
    const std::vector<Case> cases = {
        {"a line cut off", round.substr(0, round.size() / 2), "not valid JSON"},
        {"an array", "[1, 2]", "expected an object with a \"type\""},
        {"a game line without its ranking", edited(farmLines(), 1, [](Json& g) { g.erase("ranking"); })[1],
         "the game line has no \"ranking\""},
        {"a line too long", std::string(CxGameRecord::kMaxLineBytes + 1, ' '), "longer than 1 MiB"},
        // Deep nesting is read without recursion and refused as a value of the wrong type.
        {"a deeply nested field",
         "{\"type\":\"round\",\"room\":" + std::string(200000, '[') + std::string(200000, ']') + "}",
         "has no \"roundNo\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(refusal(c.text).find(c.message), std::string::npos) << refusal(c.text);
    }
    // The unedited game line is accepted, which shows that the case above was refused for its
    // missing ranking and not for being a game line.
    CxGameRecord::Line line;
    std::string error;
    EXPECT_TRUE(CxGameRecord::parseLine(farmLines()[1], line, error)) << error;
    EXPECT_EQ(line.kind, CxGameRecord::Line::kGame);
    EXPECT_EQ(line.game.room, 6u);
}

}  // namespace
}  // namespace testing_record
