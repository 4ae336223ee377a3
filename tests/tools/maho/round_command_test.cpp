// `maho round`: scoring read from JSON lines, the declarations and master it is given, refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/maho/cli.h"

namespace {

// Answers keep the order of the input, so lines[i] belongs to the i-th input line that isn't
// blank.
struct RoundRun {
    int status;
    std::vector<nlohmann::json> lines;
};

// Runs the tool in-process on string streams and parses each line of its output by itself. Output
// that isn't JSON makes parse throw, which fails the test; the error stream is dropped.
RoundRun runRound(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    RoundRun run{maho_cli::runTool({"round"}, in, out, err), {}};
    std::istringstream answers(out.str());
    std::string line;
    while (std::getline(answers, line)) run.lines.push_back(nlohmann::json::parse(line));
    return run;
}

// Seat 0 holds a qiv_age box (3650 opes); the others hold unrelated koma.
const char* const kBoxes[4] = {
    R"([[0,0,7],[0,0,0],[0,0,5],[0,0,2],[0,0,4],[0,0,6],[0,0,3],[0,0,8],[0,0,1]])",
    R"([[1,1,0],[2,1,1],[3,1,2],[3,2,2],[1,0,8],[4,1,0],[1,1,3],[2,1,0],[3,1,1]])",
    R"([[1,2,0],[2,2,1],[3,2,3],[3,3,2],[1,3,8],[4,2,0],[1,2,3],[2,2,0],[3,2,1]])",
    R"([[2,3,0],[2,3,1],[3,3,3],[3,0,2],[4,3,8],[4,3,0],[1,3,3],[2,3,5],[3,3,1]])",
};

// Each flags entry is spliced in raw right after the box value, so it must be empty or begin with
// a comma, as in ", \"euphoria\": 1".
std::string roundLine(int master, const std::string (&flags)[4]) {
    std::string line = "{\"master\": " + std::to_string(master) + ", \"seats\": [";
    for (int seat = 0; seat < 4; ++seat) {
        line += std::string(seat ? ", " : "") + "{\"box\": " + kBoxes[seat] + flags[seat] + "}";
    }
    return line + "]}";
}

// The field is read as an int from each player, so a missing or non-numeric field throws instead
// of counting as 0.
int sumOf(const nlohmann::json& result, const char* field) {
    int sum = 0;
    for (const auto& player : result["players"]) sum += player[field].get<int>();
    return sum;
}

TEST(RoundCommandTest, ScoresTheBoxesWithTheGivenMasterAndDeclarations) {
    const std::string plain[4] = {"", "", "", ""};
    const std::string declared[4] = {"", ", \"euphoria\": 1", ", \"clausa\": true", ", \"euphoria\": 0"};
    const RoundRun run = runRound(roundLine(1, plain) + "\n" + roundLine(3, declared) + "\n");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);

    const nlohmann::json& first = run.lines[0];
    EXPECT_EQ(first["winner"], 0);
    EXPECT_EQ(first["isKomaWin"], 0);
    EXPECT_EQ(first["isParadineWin"], 0);
    ASSERT_EQ(first["players"].size(), 4u);
    EXPECT_EQ(first["players"][0]["handScore"], 3650);
    EXPECT_EQ(first["players"][0]["isWinner"], 1);
    EXPECT_EQ(first["players"][0].size(), 10u);
    // Seat 1 is the master and loses: half of its gap again.
    const int gap = -first["players"][1]["opesBase"].get<int>();
    // The surcharge is in opes but not in opesRated. With integer division a gap of 1001 gives
    // 1001 + 500, so -1501.
    EXPECT_EQ(first["players"][1]["opes"], -(gap + gap * 50 / 100));
    EXPECT_EQ(first["players"][1]["opesRated"], -gap);

    const nlohmann::json& second = run.lines[1];
    const int rated1 = -(gap + gap * 25 / 100) - 300;  // its own euphoria: 25 % more, and 300
    EXPECT_EQ(second["players"][1]["opesRated"], rated1);
    const int gap2 = -second["players"][2]["opesBase"].get<int>();
    // Seat 2 declared clausa: its gap is raised by a quarter, cut to a fifth, and 100 goes off. A
    // gap of 1000 runs 1250, 250, -350. Each division truncates, so the steps have to stay in this
    // order.
    EXPECT_EQ(second["players"][2]["opesRated"], -((gap2 + gap2 * 25 / 100) * 20 / 100) - 100);
    // What the losers give up must reach the winner exactly, so rounding may neither create nor
    // lose a point.
    for (const nlohmann::json* result : {&first, &second}) {
        EXPECT_EQ(sumOf(*result, "opesBase"), 0);
        EXPECT_EQ(sumOf(*result, "opesRated"), 0);
        EXPECT_EQ(sumOf(*result, "opes"), 0);
    }
}

TEST(RoundCommandTest, RefusesBadLinesAndGoesOn) {
    const std::string plain[4] = {"", "", "", ""};
    const std::string badFlag[4] = {"", ", \"euphoria\": 2", "", ""};
    std::string duplicated = roundLine(0, plain);
    // The 7 is the length of "[1,1,0]". Seat 0's box has no such koma, so find lands on the first
    // one of seat 1.
    duplicated.replace(duplicated.find("[1,1,0]"), 7, "[0,0,0]");  // seat 1 repeats a koma of seat 0
    const std::string bad[] = {
        "not json",
        R"({"seats": []})",
        R"({"master": 4, "seats": []})",
        R"({"master": 0, "seats": [{"box": []}]})",
        roundLine(0, badFlag),
        duplicated,
        R"({"master": 0, "seats": [1, 2, 3, 4]})",
    };
    std::string input;
    for (const std::string& line : bad) input += line + "\n";
    input += "\n";  // an empty line is skipped
    input += roundLine(2, plain);
    const RoundRun run = runRound(input);
    EXPECT_EQ(run.status, 1);
    // Seven refusals and one score make eight answers; the blank line gives none.
    ASSERT_EQ(run.lines.size(), std::size(bad) + 1);
    for (size_t i = 0; i < std::size(bad); ++i) {
        ASSERT_TRUE(run.lines[i].contains("error")) << bad[i];
        EXPECT_FALSE(run.lines[i]["error"].get<std::string>().empty());
    }
    // Index 5 is the duplicated line, so this ties the message to its cause.
    EXPECT_NE(run.lines[5]["error"].get<std::string>().find("another box"), std::string::npos);
    // The good line comes last and has no newline at its end, yet it is still scored; the earlier
    // errors show only in the status.
    EXPECT_EQ(run.lines.back()["winner"], 0);
}

}  // namespace
