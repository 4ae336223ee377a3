// Running a tool to its end: its status, all of its output, a time limit and a program that is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "game/app/control/client/game_process.h"

namespace {

struct Case {
    const char* script;
    std::optional<int> status;
    const char* output;
};

TEST(RunToEndTest, GivesTheStatusAndEveryLineOfOutput) {
    const Case cases[] = {
        {"printf 'one\\ntwo\\n'", 0, "one\ntwo\n"},
        {"printf 'a last line without its end'; exit 3", 3, "a last line without its end"},
        {"kill -SEGV $$", 128 + 11, ""},
        // A tool that reads its input sees its end at once rather than waiting for it.
        {"cat; echo after", 0, "after\n"},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(CxGameProcess::runToEnd("/bin/sh", {"-c", c.script}, &out), c.status) << c.script;
        EXPECT_EQ(out, c.output) << c.script;
    }
}

TEST(RunToEndTest, AProgramPastItsTimeIsKilledAndGivesNone) {
    const auto start = std::chrono::steady_clock::now();
    std::string out = "untouched";
    EXPECT_EQ(CxGameProcess::runToEnd("/bin/sh", {"-c", "echo started; exec sleep 30"}, &out, 0.5), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(out, "untouched");
}

TEST(RunToEndTest, AMissingProgramEndsAsExecFailed) {
    EXPECT_EQ(CxGameProcess::runToEnd("/nonexistent/maho-tool", {}), std::optional<int>(127));
}

}  // namespace
