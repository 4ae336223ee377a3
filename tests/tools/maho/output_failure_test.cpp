// Output that cannot be written fails the command: a full device or a closed descriptor as the
// standard output of the real program, and a failing stream given to the tool.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>

#include "tools/maho/cli.h"

extern char** environ;

namespace {

struct ProcessRun {
    int status;  // the exit status, or -1 when the program did not exit normally
    std::string err;
};

enum class Output { kFullDevice, kClosed };

// Runs the maho program with its standard output on /dev/full or closed, its standard input
// from `input` and its standard error into a file.
ProcessRun runProgram(const std::vector<std::string>& args, Output output, const std::string& input) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    const std::string inPath = (folder / ("maho-out-test-in-" + tag)).string();
    const std::string errPath = (folder / ("maho-out-test-err-" + tag)).string();
    std::ofstream(inPath, std::ios::binary) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    if (output == Output::kFullDevice) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addclose(&actions, 1);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = {MAHO_TOOL_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    ProcessRun result{-1, ""};
    if (posix_spawn(&child, MAHO_TOOL_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream errFile(errPath, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    std::filesystem::remove(inPath);
    std::filesystem::remove(errPath);
    return result;
}

TEST(OutputFailureTest, AnOutputThatCannotBeWrittenFailsEveryKindOfCommand) {
    const std::string box =
        R"({"box": [[0,0,0],[1,1,1],[2,2,0],[1,2,1],[2,0,0],[0,1,2],[2,1,2],[0,2,2],[1,0,1]]})"
        "\n";
    const std::vector<std::vector<std::string>> commands = {
        {"ai-table"},
        {"demo", "--seed", "3"},
        {"level", "100"},
        {"hands"},
        {"--help"},
        {"save", "--help"},
        {"play-round", "--room", "6", "--seed", "1"},
    };
    for (Output output : {Output::kFullDevice, Output::kClosed}) {
        for (const auto& args : commands) {
            SCOPED_TRACE(args.front() + (output == Output::kClosed ? " (closed)" : " (full)"));
            const ProcessRun run = runProgram(args, output, box);
            EXPECT_NE(run.status, 0);
            EXPECT_NE(run.status, -1);
            EXPECT_NE(run.err.find("cannot write the output"), std::string::npos) << run.err;
        }
    }
    const ProcessRun full = runProgram({"ai-table"}, Output::kFullDevice, "");
    EXPECT_NE(full.err.find("maho ai-table: cannot write the output: No space left on device"),
              std::string::npos)
        << full.err;
}

// A stream buffer that takes nothing.
class RefusingBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(OutputFailureTest, TheToolReportsAFailedStreamAndKeepsAnErrorStatus) {
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::istringstream in;
    std::ostringstream err;
    EXPECT_EQ(maho_cli::runTool({"level", "5"}, in, out, err), 1);
    EXPECT_NE(err.str().find("maho level: cannot write the output"), std::string::npos) << err.str();
    // A usage error keeps its own status.
    std::ostringstream usage;
    EXPECT_EQ(maho_cli::runTool({"level"}, in, out, usage), 2);
}

}  // namespace
