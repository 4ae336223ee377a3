// maho-game run as a child process and played through its control channel, for the end-to-end
// tests and benchmarks that drive the real program from outside.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// One run of the game with its standard input and output on pipes: commands go in as lines,
/// answers come back as JSON. Nothing here needs a display; the caller chooses the environment.
class CxGameProcess {
  public:
    /// Variables set over this process's environment; an empty value removes the variable.
    using Environment = std::vector<std::pair<std::string, std::string>>;

    CxGameProcess() = default;
    /// Kills a game still running (a test that failed half way leaves nothing behind).
    ~CxGameProcess();
    CxGameProcess(const CxGameProcess&) = delete;
    CxGameProcess& operator=(const CxGameProcess&) = delete;

    /// Starts `program` with `args`; its standard error goes to `errorFile` ("" drops it). False
    /// when the process could not be made.
    bool start(const std::string& program, const std::vector<std::string>& args, const Environment& env,
               const std::string& errorFile = std::string());
    bool isRunning() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    /// Writes one command line; false when the game no longer reads.
    bool send(const nlohmann::json& command);
    /// The next answer line, or none when the game ended or took longer than `seconds`.
    std::optional<std::string> answerLine(double seconds = 30);
    /// Sends a command and reads its answer; a line that is not JSON, an end or a time-out gives
    /// {"error": ...} with what happened.
    nlohmann::json ask(const nlohmann::json& command, double seconds = 30);

    /// Waits up to `seconds` for the game to end on its own; its exit status (128 + a signal), or
    /// none when it still runs.
    std::optional<int> waitForExit(double seconds);
    /// Ends the game: quit, the end of its input, and the wait (a game that does not end in
    /// `seconds` is killed). The exit status, or none when nothing ran.
    std::optional<int> finish(double seconds = 30);
    /// The peak resident memory of the ended process, in kilobytes (0 before it ended).
    long peakKilobytes() const { return peakKilobytes_; }

    /// Runs a program (a tool, not the game) to its end with nothing on its input: its exit
    /// status, or none when it could not start or ran past `seconds` (then it is killed). Its
    /// standard output goes to `out` when given.
    static std::optional<int> runToEnd(const std::string& program, const std::vector<std::string>& args,
                                       std::string* out = nullptr, double seconds = 60);

  private:
    void closePipes();
    bool reap(int options);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    int status_ = -1;
    long peakKilobytes_ = 0;
};

/// Facts of a running process read from /proc.
namespace CxProcessStats {

/// User and system time so far, in clock ticks; -1 when unknown.
long long cpuTicks(pid_t pid);
/// The share of one core the process takes over the next `seconds` (a sleep), in percent.
double cpuPercent(pid_t pid, double seconds);
/// Its peak resident memory so far (VmHWM), in kilobytes; -1 when unknown.
long peakResident(pid_t pid);
/// Its resident memory now (VmRSS), in kilobytes; -1 when unknown.
long resident(pid_t pid);
/// The full path of a program found on PATH, or "".
std::string findOnPath(const std::string& name);

}  // namespace CxProcessStats
