// Running a program for the end-to-end tests.
#include "tests/game/app/program/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

extern char** environ;

namespace program_test {
namespace {

// A final line break adds no empty line: "a\nb\n" gives two lines, while a blank line in the
// middle is kept. Counting answers against commands relies on this.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> Outcome::errLines() const {
    return splitLines(err);
}

std::vector<std::string> Outcome::outLines() const {
    return splitLines(out);
}

Outcome runProgram(const Invocation& what) {
    Outcome outcome;
    int in[2], out[2], err[2];
    // Without pipes nothing is started, and the caller sees the default status of -1.
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return outcome;

    // The environment: ours with the changes.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Splits at the first equals sign, so "A=b=c" keeps "b=c" as its value.
        const size_t equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : what.env) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : variables) envText.push_back(name + "=" + value);
    // Pointers are taken once envText is complete; a later push_back could move the strings and
    // leave them dangling.
    std::vector<char*> envp;
    for (std::string& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = {what.program};
    argText.insert(argText.end(), what.args.begin(), what.args.end());
    std::vector<char*> argv;
    for (std::string& text : argText) argv.push_back(text.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // The child must drop its copy of in[1] too, or it would hold its own input open and never
        // see the end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        if (!what.folder.empty() && chdir(what.folder.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails. 127, like 126 above for the folder, follows the shell's
        // convention, and _exit avoids running the parent's exit handlers in the child.
        _exit(127);
    }
    // While the parent held these write ends, the reads below would never report the end of
    // output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    signal(SIGPIPE, SIG_IGN);  // a child that stops reading must not end the test
    size_t written = 0;
    int inFd = in[1];
    if (what.input.empty()) {
        close(inFd);
        inFd = -1;
    }
    bool outOpen = true, errOpen = true;
    // Ends when both outputs are closed. Unsent input does not keep it going, since a child may
    // exit without reading it all.
    while (outOpen || errOpen) {
        pollfd fds[3];
        int count = 0;
        if (outOpen) fds[count++] = {out[0], POLLIN, 0};
        if (errOpen) fds[count++] = {err[0], POLLIN, 0};
        if (inFd >= 0) fds[count++] = {inFd, POLLOUT, 0};
        if (poll(fds, count, -1) < 0 && errno != EINTR) break;
        for (int i = 0; i < count; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == inFd) {
                const ssize_t n = write(inFd, what.input.data() + written, what.input.size() - written);
                if (n > 0) written += static_cast<size_t>(n);
                // Closing after the last byte gives the child its end of input; a write error
                // means it stopped reading, so the rest is dropped.
                if (n < 0 || written == what.input.size()) {
                    close(inFd);
                    inFd = -1;
                }
                continue;
            }
            char chunk[65536];
            const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
            std::string& target = fds[i].fd == out[0] ? outcome.out : outcome.err;
            if (n > 0) {
                target.append(chunk, static_cast<size_t>(n));
            } else {
                (fds[i].fd == out[0] ? outOpen : errOpen) = false;
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // An exit with 3 gives 3, and an end by signal 11 gives 139.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

}  // namespace program_test
