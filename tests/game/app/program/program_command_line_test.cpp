// The command line: help and version, every refused argument, missing or damaged resources, and a
// data folder that cannot be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/game/app/program/program_fixture.h"

namespace {

using program_test::GameProgram;
using program_test::Outcome;
using program_test::runProgram;

// Each call of runProgram is a run of its own, judged by its exit status and its two output
// streams. Help and version belong on standard output, and a successful help run leaves standard
// error empty.
TEST_F(GameProgram, HelpAndVersionPrintAndSucceed) {
    Outcome help = runProgram(game({"--help"}));
    EXPECT_EQ(help.status, 0);
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test: 0 if the text starts with the usage line, npos otherwise.
    EXPECT_EQ(help.out.rfind("usage: maho-game", 0), 0u) << help.out;
    // Only the names in this list are looked for, so a new option goes unchecked until it is added
    // here.
    for (const char* option :
         {"--fullscreen", "--window-size", "--lang", "--data-dir", "--resources", "--seed", "--headless",
          "--frames", "--screenshot", "--control", "--show", "--verbose"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.err, "");
    Outcome version = runProgram(game({"--version"}));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("maho-game ") + MAHO_VERSION + "\n");
    // GNU style: --help wins over what follows it.
    EXPECT_EQ(runProgram(game({"--help", "--bogus"})).status, 0);
}

// A refused command line has a fixed shape: status 2, one line on standard error that starts with
// the program's name, and nothing on standard output.
TEST_F(GameProgram, EveryBadArgumentIsOneLineAndStatusTwo) {
    // Some rows hold a valid option with a missing or bad value: 4294967296 is 2^32, one more than
    // 32 unsigned bits can hold. Others lack a companion: --headless alone is refused here, yet
    // accepted together with --frames at the end of this test.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"stray"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "12x"},
        {"--frames", "-3"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "0x10"},
        {"--window-size", "800"},
        {"--window-size", "0x600"},
        {"--window-size", "800x99999"},
        {"--lang", "de"},
        {"--fullscreen=yes"},
        {"--headless"},
        {"--screenshot", "a.png"},
        {"--data-dir="},
        {"--control", "/no/such/file.jsonl", "--headless"},
        {"--show", "no-such-page"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& arg : args) shown += arg + " ";
        const Outcome outcome = runProgram(game(args));
        EXPECT_EQ(outcome.status, 2) << shown;
        ASSERT_EQ(outcome.errLines().size(), 1u) << shown << ": " << outcome.err;
        EXPECT_EQ(outcome.err.rfind("maho-game: ", 0), 0u) << outcome.err;
        EXPECT_EQ(outcome.out, "") << shown;
    }
    // Values after "=" are read like separate ones.
    EXPECT_EQ(runProgram(game({"--frames=2", "--headless", "--seed=9", "--window-size=320x200"})).status, 0);
}

// Status 1 stands for resources that fail, as opposed to 2 for a bad argument. The same temporary
// folder serves three runs: empty by option, empty by environment variable, then holding a damaged
// file.
TEST_F(GameProgram, MissingOrDamagedResourcesSayWhereAndHowToBuild) {
    platform_test::TempFolder empty;
    Outcome outcome = runProgram(game({"--headless", "--frames", "2", "--resources", empty.path()}));
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find(empty.path()), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("cmake --build"), std::string::npos) << outcome.err;

    // The folder now comes from the environment and no option names it, so the message has to
    // mention the variable for the player to know where the path was set.
    program_test::Invocation fromEnvironment = game({"--headless", "--frames", "2"});
    fromEnvironment.env["MAHO_RESOURCES"] = empty.path();
    outcome = runProgram(fromEnvironment);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("MAHO_RESOURCES"), std::string::npos) << outcome.err;

    // The file now exists but its dict and plist elements are never closed, so it is not
    // well-formed XML and must be reported as unreadable.
    empty.write("config_app.plist", "<plist><dict><key>a</key>");  // cut short
    outcome = runProgram(game({"--headless", "--frames", "2", "--resources", empty.path()}));
    EXPECT_EQ(outcome.status, 1);
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find("cannot be read"), std::string::npos) << outcome.err;
}

// An unusable data folder does not stop the game: it starts, answers and ends with status 0. The
// loss shows in the single warning and in the false "saved" of both commands that would write the
// file, background and quit.
TEST_F(GameProgram, AFolderThatCannotBeWrittenIsSaidOnceAndNothingPretendsToBeSaved) {
    // Below a file, a folder can never be made (whoever runs the test, root included).
    data.write("a_file", "x");
    const std::string folder = data.file("a_file/saves");
    program_test::Invocation unwritable =
        game({"--headless", "--control", "-", "--data-dir", folder},
             "{\"cmd\":\"scene\"}\n{\"cmd\":\"background\"}\n{\"cmd\":\"quit\"}\n");
    unwritable.env["MAHO_QUIET"] = std::nullopt;  // once means once, diagnostics included
    Outcome outcome = runProgram(unwritable);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    ASSERT_EQ(outcome.errLines().size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find("nothing will be saved"), std::string::npos) << outcome.err;
    const auto lines = answers(outcome);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["scene"], "CxUiTitleScene") << "the game still starts";
    EXPECT_EQ(lines[1]["saved"], false);
    EXPECT_EQ(lines[2]["saved"], false);

    if (geteuid() != 0) {
        // A folder without write permission (root would write anyway).
        const std::string locked = data.file("locked");
        std::filesystem::create_directories(locked);
        // Read and execute still let the folder be listed and entered, but no file can be created
        // in it.
        std::filesystem::permissions(locked,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        outcome =
            runProgram(game({"--headless", "--control", "-", "--data-dir", locked}, "{\"cmd\":\"quit\"}\n"));
        // The rights come back before the checks, so at(0), which throws if there was no answer,
        // cannot leave a read-only folder behind.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_NE(outcome.err.find("nothing will be saved"), std::string::npos) << outcome.err;
        EXPECT_EQ(answers(outcome).at(0)["saved"], false);
    }
}

}  // namespace
