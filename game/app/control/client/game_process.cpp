// Running the game as a child process on pipes.
#include "game/app/control/client/game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program as a child with its input and output on pipes, exchanges lines with it and
// collects its exit status. start forks and keeps the parent's pipe ends, send writes a line, and
// answerLine cuts lines from pending_, the buffer that waitForExit fills as well. The child is
// collected only through reap, which stores its status and resets pid_, so pid_ > 0 means a child
// not yet collected. The functions at the end read figures of a process from /proc and search
// PATH.
int statusOf(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

}  // namespace

CxGameProcess::~CxGameProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Blocks until the killed child is collected, so it does not stay behind as a zombie.
        reap(0);
    }
    closePipes();
}

bool CxGameProcess::start(const std::string& program, const std::vector<std::string>& args,
                          const Environment& env, const std::string& errorFile) {
    // An object holds one child at a time; once that child is reaped pid_ is -1 again and start
    // may be called anew.
    if (pid_ > 0) return false;
    int in[2], out[2];
    if (pipe(in) != 0) return false;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    // Everything the child needs is made before the fork: it only calls what is safe there.
    std::vector<std::string> text = {program};
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string errors = errorFile.empty() ? std::string("/dev/null") : errorFile;

    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) dup2(err, STDERR_FILENO);
        // The program uses the copies made by dup2. A child that kept in[1] would hold its own
        // input open and never see its end.
        for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
        for (const auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied
        // from the parent. start has then already returned true, so a program that cannot be run
        // shows up as status 127.
        _exit(127);
    }
    // The parent gives up the child's ends: while it held out[1], reading the output would not
    // report an end after the child is gone.
    close(in[0]);
    close(out[1]);
    if (pid_ < 0) {
        close(in[1]);
        close(out[0]);
        return false;
    }
    input_ = in[1];
    output_ = out[0];
    pending_.clear();
    status_ = -1;
    peakKilobytes_ = 0;
    return true;
}

bool CxGameProcess::send(const nlohmann::json& command) {
    if (input_ < 0) return false;
    // dump without an indent escapes line breaks inside strings, so a command is exactly one line.
    const std::string text = command.dump() + "\n";
    // A game that stopped reading must not end this process with SIGPIPE.
    static const bool ignored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
    return write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<std::string> CxGameProcess::answerLine(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Buffered lines are served before the pipe and the clock are looked at, so they can still
        // be taken after the output closed or with no time left.
        if (const size_t end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        if (output_ < 0) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd ready{output_, POLLIN, 0};
        // A time-out and an interrupted poll both go round again, where the time left decides.
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[4096];
        const ssize_t count = read(output_, chunk, sizeof chunk);
        // The end of the output or a read error: the next round returns none, and an unfinished
        // last line stays in pending_ for runToEnd to pick up.
        if (count <= 0) {
            close(output_);
            output_ = -1;
            continue;
        }
        pending_.append(chunk, static_cast<size_t>(count));
    }
}

nlohmann::json CxGameProcess::ask(const nlohmann::json& command, double seconds) {
    if (!send(command)) return {{"error", "the game no longer reads its commands"}};
    const std::optional<std::string> line = answerLine(seconds);
    if (!line) return {{"error", "no answer to " + command.dump()}};
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    nlohmann::json answer = nlohmann::json::parse(*line, nullptr, false);
    if (answer.is_discarded()) return {{"error", "an answer that is not JSON: " + *line}};
    return answer;
}

// With WNOHANG this only looks, with 0 it blocks. It is true when there is no child left to
// collect, so callers may repeat it. wait4 is used because it also reports the child's resource
// use, where Linux gives ru_maxrss in kilobytes.
bool CxGameProcess::reap(int options) {
    if (pid_ <= 0) return true;
    int raw = 0;
    rusage usage{};
    const pid_t done = wait4(pid_, &raw, options, &usage);
    if (done != pid_) return false;
    status_ = statusOf(raw);
    peakKilobytes_ = usage.ru_maxrss;
    // Forgotten at once, as the system may give the number to another process, which a later kill
    // would then hit.
    pid_ = -1;
    return true;
}

std::optional<int> CxGameProcess::waitForExit(double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (pid_ > 0) {
        if (reap(WNOHANG)) break;
        // On a time-out the child is left running and the caller decides: finish kills it,
        // runToEnd leaves that to the destructor.
        if (Clock::now() >= until) return std::nullopt;
        // Keep its output flowing, so a game writing while it ends never blocks on a full pipe.
        if (output_ >= 0) {
            char drain[4096];
            pollfd ready{output_, POLLIN, 0};
            // Waiting for output at most 20 ms at a time keeps the check for the exit frequent
            // without a busy loop.
            if (poll(&ready, 1, 20) > 0) {
                const ssize_t count = read(output_, drain, sizeof drain);
                if (count > 0)
                    pending_.append(drain, static_cast<size_t>(count));
                else {
                    close(output_);
                    output_ = -1;
                }
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // pending_ is kept, so lines read during the wait can still be fetched with answerLine.
    closePipes();
    return status_;
}

std::optional<int> CxGameProcess::finish(double seconds) {
    if (pid_ <= 0) {
        closePipes();
        return status_ >= 0 ? std::optional<int>(status_) : std::nullopt;
    }
    send({{"cmd", "quit"}});
    // Closing the input gives a game that did not act on the quit command a second sign: the end
    // of its input.
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    if (std::optional<int> status = waitForExit(seconds)) return status;
    kill(pid_, SIGKILL);
    reap(0);
    closePipes();
    // 137 (128 + 9 for SIGKILL) when the kill ended it.
    return status_;
}

std::optional<int> CxGameProcess::runToEnd(const std::string& program, const std::vector<std::string>& args,
                                           std::string* out, double seconds) {
    CxGameProcess tool;
    if (!tool.start(program, args, {})) return std::nullopt;
    // Closed at once: a tool that reads its input sees its end instead of waiting.
    close(tool.input_);
    // Marked as closed so closePipes does not close the number again, which could by then belong
    // to another file.
    tool.input_ = -1;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    std::string collected;
    for (;;) {
        const double left = std::chrono::duration<double>(until - Clock::now()).count();
        if (left <= 0) break;
        const std::optional<std::string> line = tool.answerLine(left);
        if (!line) break;
        collected += *line + "\n";
    }
    collected += tool.pending_;  // a last line without its end
    // The exit gets only what reading left of the time, so both together stay within about
    // `seconds`; 0 still allows one look at the status.
    const double left = std::max(0.0, std::chrono::duration<double>(until - Clock::now()).count());
    const std::optional<int> status = tool.waitForExit(left);
    if (!status) return std::nullopt;  // the destructor kills it
    if (out) *out = std::move(collected);
    return status;
}

void CxGameProcess::closePipes() {
    if (input_ >= 0) close(input_);
    if (output_ >= 0) close(output_);
    input_ = output_ = -1;
}

namespace CxProcessStats {

long long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t end = text.rfind(')');  // the name may hold spaces
    if (end == std::string::npos || end + 2 > text.size()) return -1;
    // Skips the bracket and the blank after it: "7 (my) game) S 1" leaves "S 1", so S is field 3.
    // The search runs from the back because the name may hold a bracket too.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // The fields after the name start with the third: the state.
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) utime = std::atoll(field.c_str());
        if (index == 15) {
            stime = std::atoll(field.c_str());
            return utime + stime;
        }
    }
    return -1;
}

double cpuPercent(pid_t pid, double seconds) {
    const long long before = cpuTicks(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long long after = cpuTicks(pid);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (before < 0 || after < 0 || elapsed <= 0) return -1;
    // Ticks become seconds of processor time, then a share of the measured time, as a sleep may
    // overrun. At 100 ticks a second, 50 ticks over 2 s are 0.5 s, so 25 percent; several busy
    // threads can pass 100.
    return 100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed;
}

namespace {

// A kilobyte figure of /proc/<pid>/status ("VmHWM:", "VmRSS:"), or -1.
long statusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // rfind at position 0 tests for a prefix. atol skips the blanks and stops at the unit, so
        // "VmRSS:   2048 kB" gives 2048.
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
    }
    return -1;
}

}  // namespace

long peakResident(pid_t pid) {
    return statusKilobytes(pid, "VmHWM:");
}

long resident(pid_t pid) {
    return statusKilobytes(pid, "VmRSS:");
}

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry means the current folder to a shell; here it is passed over.
        if (folder.empty()) continue;
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::string();
}

}  // namespace CxProcessStats
