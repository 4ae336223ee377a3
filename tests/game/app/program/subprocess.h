// Runs a program with arguments, an environment, a working folder and standard input, and gives
// its exit status and everything it wrote.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace program_test {

struct Outcome {
    int status = -1;  ///< the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
    /// The lines of standard error.
    std::vector<std::string> errLines() const;
    std::vector<std::string> outLines() const;
};

struct Invocation {
    std::string program;
    std::vector<std::string> args;
    /// Variables set (or, with no value, removed) over this process's environment.
    std::map<std::string, std::optional<std::string>> env;
    std::string input;
    std::string folder;  ///< the working folder; "" keeps this process's
};

/// Runs and waits (feeding standard input and reading both outputs as they come, so no pipe fills).
Outcome runProgram(const Invocation& what);

}  // namespace program_test
