// Starting Xvfb and running X11 tools on it.
#include "game/app/control/client/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "game/app/control/client/game_process.h"

namespace {

// The longest a tool run on the display may take.
constexpr int kToolSeconds = 30;

}  // namespace

// Starts an Xvfb process on a display number the server picks itself, and runs X11 tools against
// it, collecting their output and exit status. start has to succeed before run for the tools to
// reach this server, since run takes DISPLAY from display_ and otherwise leaves the inherited
// value. stop ends the server and clears pid_ and display_, after which start can be used again.
CxXServer::~CxXServer() {
    stop();
}

bool CxXServer::start(int width, int height, std::string& error) {
    if (pid_ > 0) return true;
    const std::string xvfb = CxProcessStats::findOnPath("Xvfb");
    if (xvfb.empty()) {
        error = "Xvfb is not installed (Debian package xvfb)";
        return false;
    }
    int number[2];
    if (pipe(number) != 0) {
        error = "no pipe for the display number";
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The pipe's write end stays open across the exec, so its number can be handed over as text.
    const std::string fd = std::to_string(number[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(number[0]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // With -displayfd the server chooses a free number and writes it to that descriptor.
        // -noreset keeps it from resetting when its last client leaves, which would otherwise
        // happen between the short-lived tools.
        execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this copy closed, a server that dies or was never executed shows as the end of the
    // pipe, and the loop below ends without waiting out its poll.
    close(number[1]);
    if (pid_ < 0) {
        close(number[0]);
        error = "Xvfb could not be started";
        return false;
    }
    // The server writes its display number once it accepts clients.
    std::string digits;
    for (;;) {
        pollfd ready{number[0], POLLIN, 0};
        // The 10 s apply to each byte awaited. The number ends with a line break: "99" and a break
        // give the display ":99".
        if (poll(&ready, 1, 10000) <= 0) break;
        char c = 0;
        if (read(number[0], &c, 1) != 1 || c == '\n') break;
        digits.push_back(c);
    }
    close(number[0]);
    if (digits.empty()) {
        error = "Xvfb did not start within 10 s";
        stop();
        return false;
    }
    display_ = ":" + digits;
    return true;
}

void CxXServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Collects the ended server, and blocks until it has gone.
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    display_.clear();
}

CxXServer::Run CxXServer::run(const std::vector<std::string>& command) const {
    // The early returns hand this back as it is, with status -1 for a tool that never ran.
    Run result;
    if (command.empty()) return result;
    const std::string program = CxProcessStats::findOnPath(command.front());
    if (program.empty()) return result;
    std::vector<std::string> text = command;
    text.front() = program;
    std::vector<char*> argv;
    for (std::string& arg : text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        if (!display_.empty()) setenv("DISPLAY", display_.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return result;
    }
    // A tool that hangs (a window that never comes) is ended after a while, not waited for.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kToolSeconds);
    char chunk[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count();
        pollfd ready{out[0], POLLIN, 0};
        if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        const ssize_t count = read(out[0], chunk, sizeof chunk);
        // The end of the output normally means the tool has finished; its status is collected
        // below.
        if (count <= 0) break;
        result.out.append(chunk, static_cast<size_t>(count));
    }
    close(out[0]);
    int raw = 0;
    waitpid(child, &raw, 0);
    // A tool killed for its time gives 137 (128 + 9), one that execv could not run gives 127.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return result;
}
