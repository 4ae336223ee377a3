// Helper programs start without a shell: every argument arrives as it was given.
#include "platform/desktop/process_spawn.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace {

using platform_test::readFile;
using platform_test::TempFolder;

// A script that writes each of its arguments on a line of `out`, and its standard input to `in`.
std::string writeRecorder(const TempFolder& folder) {
    std::string script = folder.file("recorder.sh");
    folder.write("recorder.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                    folder.file("out") + "\"\ncat > \"" + folder.file("in") + "\"\n");
    chmod(script.c_str(), 0700);
    return script;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessSpawnTest, ArgumentsArriveWholeAndUninterpreted) {
    TempFolder folder;
    std::string script = writeRecorder(folder);
    std::string marker = folder.file("pwned");
    const std::vector<std::string> args = {
        "https://example.com/?a=1;touch " + marker,
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "two words",
        "'quoted' \"twice\"",
        "--help",
        "*",
    };
    std::vector<std::string> argv = {script};
    argv.insert(argv.end(), args.begin(), args.end());

    pid_t pid = ccx::spawnProgram(argv);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(waitFor(pid), 0);

    std::string expected;
    for (const std::string& arg : args) expected += arg + "\n";
    EXPECT_EQ(readFile(folder.file("out")), expected);
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(readFile(folder.file("in")), "");  // reads /dev/null, not the game's input
}

TEST(ProcessSpawnTest, ProgramsThatCannotStartGiveMinusOne) {
    TempFolder folder;
    folder.write("not-executable.sh", "#!/bin/sh\nexit 0\n");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"maho-no-such-program-anywhere"},
        {folder.file("not-executable.sh")},
        {"/bin/true", std::string("a\0b", 3)},
    };
    for (const auto& argv : cases)
        EXPECT_EQ(ccx::spawnProgram(argv), -1) << (argv.empty() ? "(empty)" : argv[0]);
    EXPECT_FALSE(ccx::spawnProgramDetached({"maho-no-such-program-anywhere"}));
}

}  // namespace
