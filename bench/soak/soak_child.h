// A program run beside the bench: the game with its control channel on pipes, and the tool.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace soak {

/// The game started with its standard input and output on pipes; its errors go to a file.
class GameProcess {
  public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    /// Starts the program with the arguments; false when it could not be started.
    bool start(const std::string& program, const std::vector<std::string>& args, const std::string& errFile);
    /// Sends one command line and reads its answer line ("" when the game ended or stayed silent
    /// for `seconds` of wall time).
    std::string ask(const std::string& line, double seconds = 600);
    /// Closes its input and waits for it to end: its exit status (128 + a signal).
    int finish(double seconds = 60);
    pid_t pid() const { return pid_; }
    /// Its resident memory now, in kB (/proc/<pid>/status), or -1.
    long residentKb() const;

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

/// Runs a program to its end: its exit status, with its standard output in `out`.
int runTool(const std::vector<std::string>& args, std::string* out);

}  // namespace soak
