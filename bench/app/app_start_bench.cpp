// bench_app_start: the game executable's launch time to the first frame after start-up and its peak
// memory (headless), and the CPU it takes while in the background (windowed, on the display or on
// an Xvfb server it starts itself).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int input = -1;   // the game's standard input
    int output = -1;  // its standard output
};

// Starts the game with its standard input and output on pipes (its errors go to /dev/null).
Child start(const std::string& game, const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& env) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
        for (const auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<std::string> text = {game};
        text.insert(text.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : text) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    child.input = in[1];
    child.output = out[0];
    return child;
}

void send(const Child& child, const std::string& line) {
    const std::string text = line + "\n";
    if (write(child.input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        std::fprintf(stderr, "bench_app_start: the game stopped reading\n");
    }
}

// The next answer line, or "" when the game ended or took longer than `seconds`.
std::string answer(const Child& child, double seconds = 30) {
    std::string line;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        pollfd ready{child.output, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char c = 0;
        if (read(child.output, &c, 1) != 1) return std::string();
        if (c == '\n') return line;
        line.push_back(c);
    }
    return std::string();
}

// Ends the game (quit, then the end of its input) and gives its peak memory in kilobytes.
long finish(Child& child) {
    send(child, "{\"cmd\":\"quit\"}");
    close(child.input);
    char drain[4096];
    while (read(child.output, drain, sizeof drain) > 0) {
    }
    close(child.output);
    int status = 0;
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

// User and system time of a process so far, in clock ticks.
long long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t end = text.rfind(')');  // the name may hold spaces
    if (end == std::string::npos) return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) utime = std::atoll(field.c_str());
        if (index == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime + stime;
}

// The peak resident memory of a running process so far (VmHWM), in kilobytes; -1 when unknown.
long peakResident(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return -1;
}

double cpuShare(pid_t pid, double seconds) {
    const long long before = cpuTicks(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long long after = cpuTicks(pid);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed;
}

std::string temporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "maho-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string findOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::string();
}

// A display for the windowed run: the one given, else an Xvfb server of our own (its pid in
// `server`); "" when there is none.
std::string display(pid_t& server) {
    server = -1;
    if (const char* given = std::getenv("DISPLAY"); given && *given) return given;
    const std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty()) return std::string();
    const int number = 90 + static_cast<int>(getpid() % 100);
    const std::string name = ":" + std::to_string(number);
    server = fork();
    if (server == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execl(xvfb.c_str(), xvfb.c_str(), name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int wait = 0; wait < 100 && !std::filesystem::exists(socket); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::filesystem::exists(socket) ? name : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = MAHO_GAME_EXE;
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--game" && i + 1 < argc) {
            game = argv[++i];
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: bench_app_start [--game PATH] [--runs N]\n");
            return 2;
        }
    }
    signal(SIGPIPE, SIG_IGN);
    const std::string data = temporaryFolder();
    const std::vector<std::pair<std::string, std::string>> headless = {
        {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"MAHO_QUIET", "1"}};

    // Launch: from the start of the process to the first answer, which comes once start-up is over
    // and the title has drawn its first frame.
    std::vector<double> launches;
    long peakAtStart = 0, peak = 0;
    for (int run = 0; run < runs; ++run) {
        const auto begin = Clock::now();
        Child child = start(game, {"--headless", "--control", "-", "--data-dir", data}, headless);
        send(child, "{\"cmd\":\"scene\"}");
        const std::string first = answer(child);
        launches.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        if (first.find("CxUiTitleScene") == std::string::npos)
            std::fprintf(stderr, "bench_app_start: unexpected first answer: %s\n", first.c_str());
        peakAtStart = std::max(peakAtStart, peakResident(child.pid));
        // Some seconds of play, so the peak covers more than the first frame.
        send(child, "{\"cmd\":\"wait\",\"seconds\":3}");
        answer(child);
        peak = std::max(peak, finish(child));
    }
    std::sort(launches.begin(), launches.end());
    std::printf(
        "launch to the first frame after start-up, headless: min %.3f s, median %.3f s over %d runs "
        "(target at most 0.3 s)\n",
        launches.front(), launches[launches.size() / 2], runs);
    std::printf(
        "peak resident memory of a headless start, at its first frame after start-up: %.1f MB (target at "
        "most 120 MB); after 3 s more of play: %.1f MB\n",
        static_cast<double>(peakAtStart) / 1024.0, static_cast<double>(peak) / 1024.0);

    // The background: windowed, the game stops drawing and sleeps on its event queue.
    pid_t server = -1;
    const std::string screen = display(server);
    if (screen.empty()) {
        std::printf("idle CPU in the background: not measured (no DISPLAY and no Xvfb to start)\n");
    } else {
        Child child = start(game, {"--control", "-", "--data-dir", data},
                            {{"DISPLAY", screen},
                             {"SDL_VIDEODRIVER", ""},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"MAHO_QUIET", "1"}});
        send(child, "{\"cmd\":\"scene\"}");
        answer(child);
        const double foreground = cpuShare(child.pid, 2.0);
        send(child, "{\"cmd\":\"background\"}");
        answer(child);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const double background = cpuShare(child.pid, 3.0);
        finish(child);
        std::printf(
            "idle CPU in the background, windowed on %s: %.2f %% of a core over 3 s (target below 1 %%); "
            "in the foreground on the title: %.1f %%\n",
            screen.c_str(), background, foreground);
    }
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    std::filesystem::remove_all(data);
    return 0;
}
