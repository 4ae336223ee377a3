// `maho hands`: answers per line, refusals that do not stop the run, and the exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/maho/cli.h"

namespace {

// Runs the `hands` command inside the test process through maho_cli::runTool, with string streams
// as its input and output. runHands feeds it JSON lines and parses what comes back, so the tests
// compare the exit status and the answers in input order. One refused line turns the status to 1,
// yet its error object takes its place among the answers and later lines are still handled. The
// last two tests call runTool directly, for a line over the length limit and for help and unknown
// commands.
struct HandsRun {
    int status;
    std::vector<nlohmann::json> lines;
};

HandsRun runHands(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    HandsRun run{maho_cli::runTool({"hands"}, in, out, err), {}};
    std::istringstream answers(out.str());
    std::string line;
    while (std::getline(answers, line)) run.lines.push_back(nlohmann::json::parse(line));
    return run;
}

TEST(HandsCommandTest, AnswersEveryValidBox) {
    // The empty line between the two boxes gets no answer, which is why three input lines give two
    // results. The status is 1 because the second box is refused.
    const HandsRun run = runHands(
        R"({"box": [[0,0,7],[0,0,0],[0,0,5],[0,0,2],[0,0,4],[0,0,6],[0,0,3],[0,0,8],[0,0,1]]})"
        "\n\n"
        R"({"box": [[1,1,0],[2,1,1],[3,1,2],[3,1,2],[0,0,8],[4,1,0],[1,1,3],[2,1,0],[3,1,1]]})"
        "\n");
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0]["hands"], nlohmann::json::array({49}));
    EXPECT_EQ(run.lines[0]["handScore"], 3650);
    // 9 * 19 + 45 = 216, written out so that the parts of the sum stay visible.
    EXPECT_EQ(run.lines[0]["komaScore"], 9 * (4 + 15) + 45);
    EXPECT_EQ(run.lines[0]["paradinLevel"], 310 + 80 + 4);
    EXPECT_EQ(run.lines[0]["paradinCell"], 7);
    EXPECT_TRUE(run.lines[1].contains("error"));  // cells 3 and 4 repeat a koma
}

TEST(HandsCommandTest, RefusesBadLinesAndGoesOn) {
    // Each line breaks at a different step: no JSON, no box, one koma where nine are needed, a
    // number out of range, text in place of a number, and an array where an object is expected.
    const char* bad[] = {
        "not json",
        R"({"cells": []})",
        R"({"box": [[0,0,0]]})",
        R"({"box": [[0,0,0],[0,0,1],[0,0,2],[0,0,3],[0,0,4],[0,0,5],[0,0,6],[0,0,7],[5,0,8]]})",
        R"({"box": [[0,0,0],[0,0,1],[0,0,2],[0,0,3],[0,0,4],[0,0,5],[0,0,6],[0,0,7],[0,"a",8]]})",
        R"([1, 2, 3])",
    };
    std::string input;
    for (const char* line : bad) input += std::string(line) + "\n";
    // The valid line comes last and has no newline, so it also shows that an unfinished last line
    // is read.
    input += R"({"box": [[0,0,0],[1,1,1],[2,2,0],[1,2,1],[2,0,0],[0,1,2],[2,1,2],[0,2,2],[1,0,1]]})";
    const HandsRun run = runHands(input);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), std::size(bad) + 1);
    for (size_t i = 0; i < std::size(bad); ++i) {
        ASSERT_TRUE(run.lines[i].contains("error")) << bad[i];
        EXPECT_FALSE(run.lines[i]["error"].get<std::string>().empty());
    }
    EXPECT_TRUE(run.lines.back().contains("hands"));
}

TEST(HandsCommandTest, AllValidInputExitsZero) {
    EXPECT_EQ(runHands(R"({"box": [[0,0,0],[1,1,1],[2,2,0],[1,2,1],[2,0,0],[0,1,2],[2,1,2],[0,2,2],[1,0,1]]})")
                  .status,
              0);
}

TEST(HandsCommandTest, AnEndlessLineIsRefusedNotHeld) {
    // A line longer than the limit stops the run; the lines before it are answered.
    for (const char* command : {"hands", "round"}) {
        // The second line is 1,048,577 characters, one more than 1 MiB. The short `{}` before it
        // must still get its own error answer.
        std::istringstream in("{}\n" + std::string((1u << 20) + 1, '0'));
        std::ostringstream out, err;
        EXPECT_EQ(maho_cli::runTool({command}, in, out, err), 1) << command;
        EXPECT_NE(err.str().find("longer than 1 MiB"), std::string::npos) << err.str();
        EXPECT_NE(out.str().find("error"), std::string::npos) << command;
    }
}

TEST(ToolTest, HelpAndUnknownCommands) {
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(maho_cli::runTool({"--help"}, in, out, err), 0);
    EXPECT_NE(out.str().find("hands"), std::string::npos);
    EXPECT_EQ(maho_cli::runTool({"hands", "--help"}, in, out, err), 0);
    EXPECT_NE(out.str().find("paradinCell"), std::string::npos);
    // Status 2 marks a wrong call, apart from status 1 for input that was refused.
    EXPECT_EQ(maho_cli::runTool({"frobnicate"}, in, out, err), 2);
}

}  // namespace
