// The game on pipes and the tool run to its end, for the soak bench.
#include "bench/soak/soak_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace soak {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into the strings of `text`, so that vector must outlive the array and stay
// unchanged until execv has run. The closing null is how execv finds the end.
std::vector<char*> argvOf(std::vector<std::string>& text) {
    std::vector<char*> argv;
    for (std::string& arg : text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// An exit code passes through; a death by signal becomes 128 plus its number, so SIGKILL (9) gives
// 137.
int statusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

GameProcess::~GameProcess() {
    // finish() resets pid_ once it has reaped the child, so only a game still unreaped is killed
    // here.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
}

bool GameProcess::start(const std::string& program, const std::vector<std::string>& args,
                        const std::string& errFile) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return false;
    std::vector<std::string> text = {program};
    text.insert(text.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        // The child must drop its copy of in[1] above all: holding the write end of its own input,
        // it would never see end of input when finish() closes the parent's end.
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        std::vector<char*> argv = argvOf(text);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::signal(SIGPIPE, SIG_IGN);
    input_ = in[1];
    output_ = out[0];
    return pid_ > 0;
}

std::string GameProcess::ask(const std::string& line, double seconds) {
    const std::string text = line + "\n";
    // start() has SIGPIPE ignored, so writing to a game that has ended fails here and gives the
    // empty answer instead of killing the bench.
    if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return std::string();
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Text left from an earlier read is searched before polling. If one read brought "a\nb",
        // "a" is returned and "b" stays in pending_ until its newline arrives.
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string answer = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return answer;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return std::string();
        pollfd ready{output_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which alone decides
        // when to give up; partial output does not extend the deadline.
        if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[65536];
        const ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n <= 0) return std::string();
        pending_.append(chunk, static_cast<size_t>(n));
    }
}

int GameProcess::finish(double seconds) {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (Clock::now() > until) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        ::usleep(10000);
    }
    // The reaped number may be reused by the system, so the destructor must not signal it.
    pid_ = -1;
    return statusOf(status);
}

long GameProcess::residentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        // "VmRSS:" is six characters; stol skips the blanks after it and stops at the unit, so
        // "VmRSS:   51200 kB" gives 51200.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

int runTool(const std::vector<std::string>& args, std::string* out) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    std::vector<std::string> text = args;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // args[0] is the path to run, with no PATH search. If execv fails, _exit ends the copy
        // without the bench's exit handlers, and the caller gets 127.
        std::vector<char*> argv = argvOf(text);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The output is drained before waitpid, because a child that fills the pipe would block and
    // never end. The loop stops at end of file, which needs the parent's own write end closed
    // first.
    std::string collected;
    char chunk[65536];
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        collected.append(chunk, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (out) *out = std::move(collected);
    return statusOf(status);
}

}  // namespace soak
