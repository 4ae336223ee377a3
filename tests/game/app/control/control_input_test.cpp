// Reading command lines: line ends, the last line without one, an overlong line, and a pipe that
// delivers half a line at a time.
#include "game/app/control/control_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "tests/platform/temp_folder.h"

namespace {

// Reads command lines from a file or, under the name "-", from standard input, and checks how they
// are split. The argument of nextLine() tells whether it may wait for more input; an empty result
// means the end or, without waiting, that no whole line has come yet, and atEnd() tells the two
// apart. This helper waits, so it returns only at the end of the input.
std::vector<std::string> readAll(CxControlInput& input) {
    std::vector<std::string> lines;
    while (auto line = input.nextLine(true)) lines.push_back(*line);
    return lines;
}

TEST(ControlInputTest, LinesOfAFileWithTheirEndsDropped) {
    platform_test::TempFolder folder;
    folder.write("commands", "{\"cmd\":\"a\"}\r\n\n{\"cmd\":\"b\"}\n{\"cmd\":\"c\"}");
    CxControlInput input;
    std::string error;
    ASSERT_TRUE(input.open(folder.file("commands"), error)) << error;
    // The blank line is kept as an empty string, and the last line counts though no line end
    // follows it.
    EXPECT_EQ(readAll(input),
              (std::vector<std::string>{"{\"cmd\":\"a\"}", "", "{\"cmd\":\"b\"}", "{\"cmd\":\"c\"}"}));
    EXPECT_TRUE(input.atEnd());
    EXPECT_EQ(input.nextLine(true), std::nullopt);
}

TEST(ControlInputTest, AnOverlongLineIsCutAndTheRestOfItSkipped) {
    platform_test::TempFolder folder;
    {
        std::ofstream file(folder.file("long"), std::ios::binary);
        file << std::string(CxControlInput::kMaxLine + 5000, 'x') << "\nnext\n";
    }
    CxControlInput input;
    std::string error;
    ASSERT_TRUE(input.open(folder.file("long"), error));
    const std::vector<std::string> lines = readAll(input);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), CxControlInput::kMaxLine);
    EXPECT_EQ(lines[1], "next");
}

TEST(ControlInputTest, AMissingFileIsRefusedWithItsName) {
    CxControlInput input;
    std::string error;
    EXPECT_FALSE(input.open("/no/such/commands.jsonl", error));
    EXPECT_NE(error.find("/no/such/commands.jsonl"), std::string::npos);
}

TEST(ControlInputTest, WithoutWaitingOnlyWholeLinesThatArrivedAreTaken) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Standard input is the pipe's reading end for this test (restored at its end).
    const int savedInput = dup(STDIN_FILENO);
    ASSERT_GE(dup2(ends[0], STDIN_FILENO), 0);
    CxControlInput input;
    std::string error;
    ASSERT_TRUE(input.open("-", error));
    // The pipe is empty but still open for writing, so a read that waited would hang the test
    // here.
    EXPECT_EQ(input.nextLine(false), std::nullopt);
    ASSERT_EQ(write(ends[1], "{\"cmd\":", 7), 7);
    EXPECT_EQ(input.nextLine(false), std::nullopt) << "half a line";
    ASSERT_EQ(write(ends[1], "\"x\"}\n", 5), 5);
    EXPECT_EQ(input.nextLine(false), std::optional<std::string>("{\"cmd\":\"x\"}"));
    EXPECT_FALSE(input.atEnd());
    // With its only writing end closed the pipe reports its end. Before that, the waiting call
    // below would never return.
    close(ends[1]);
    EXPECT_EQ(input.nextLine(true), std::nullopt);
    EXPECT_TRUE(input.atEnd());
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    close(ends[0]);
}

}  // namespace
