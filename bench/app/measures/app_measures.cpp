// Measuring the game executable from outside.
#include "bench/app/measures/app_measures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "game/app/control/client/game_process.h"
#include "game/app/control/client/x_server.h"

namespace CxAppMeasures {
namespace {

using Clock = std::chrono::steady_clock;

double megabytes(long kilobytes) {
    return static_cast<double>(kilobytes) / 1024.0;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& headlessEnvironment() {
    // Built once on the first call and kept for the whole program, so the returned reference stays
    // valid for callers that hold on to it.
    static const CxGameProcess::Environment headless = {
        {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"MAHO_QUIET", "1"}};
    return headless;
}

double frameMillis(CxGameProcess& game, double seconds) {
    const auto begin = Clock::now();
    const nlohmann::json waited = game.ask({{"cmd", "wait"}, {"seconds", seconds}}, 60 + seconds * 10);
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    const int frames = waited.value("frames", 0);
    // An answer without a frame count reads as 0 frames and gives -1, which also keeps the
    // division off zero. For example, 1.5 s of wall time over 300 frames gives 5 ms.
    return frames > 0 ? 1000.0 * elapsed / frames : -1;
}

std::string temporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "maho-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a writable
    // string and afterwards holds the folder's path. The caller removes the folder.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

Launch launch(const std::string& game, const std::string& dataFolder, int runs) {
    Launch result;
    result.runs = runs;
    result.ok = true;
    std::vector<double> times;
    long peakAtStart = 0, peak = 0;
    for (int run = 0; run < runs; ++run) {
        CxGameProcess child;
        // Taken before start(), so that creating the process counts as part of the launch.
        const auto begin = Clock::now();
        if (!child.start(game, {"--headless", "--control", "-", "--data-dir", dataFolder},
                         headlessEnvironment())) {
            result.ok = false;
            break;
        }
        const nlohmann::json first = child.ask({{"cmd", "scene"}});
        // The time is kept before the answer is checked: a run that answers with another scene
        // still counts in the minimum and the median, but clears ok.
        times.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        if (first.value("scene", "") != "CxUiTitleScene") {
            std::fprintf(stderr, "launch: unexpected first answer: %s\n", first.dump().c_str());
            result.ok = false;
        }
        // Read while the child is still running and before the wait below, so the play does not
        // enter this figure. The highest of the runs is kept.
        peakAtStart = std::max(peakAtStart, CxProcessStats::peakResident(child.pid()));
        // Some seconds of play, so the peak covers more than the first frame.
        child.ask({{"cmd", "wait"}, {"seconds", 3}});
        child.finish();
        peak = std::max(peak, child.peakKilobytes());
    }
    // With no answered run the figures stay 0. If a later start fails, they cover the runs before
    // it and ok is false.
    if (times.empty()) return result;
    std::sort(times.begin(), times.end());
    result.minSeconds = times.front();
    // For an even count this is the upper of the two middle values: 10 runs take index 5, the
    // sixth shortest time.
    result.medianSeconds = times[times.size() / 2];
    result.peakAtStartMb = megabytes(peakAtStart);
    result.peakAfterPlayMb = megabytes(peak);
    return result;
}

Background background(const std::string& game, const std::string& dataFolder) {
    Background result;
    // Declared before the child, so on each return the child is destroyed first and the display it
    // draws on after it.
    CxXServer server;
    std::string display;
    // An empty DISPLAY counts as none and leads to a server started here.
    if (const char* given = std::getenv("DISPLAY"); given && *given) {
        display = given;
    } else {
        std::string error;
        if (!server.start(1280, 1024, error)) return result;
        display = server.display();
    }
    CxGameProcess child;
    if (!child.start(game, {"--control", "-", "--data-dir", dataFolder},
                     {{"DISPLAY", display},
                      {"SDL_VIDEODRIVER", ""},
                      {"SDL_AUDIODRIVER", "dummy"},
                      {"MAHO_QUIET", "1"}}))
        return result;
    // Waiting for this answer keeps the start-up work out of the foreground reading.
    if (child.ask({{"cmd", "scene"}}).contains("error")) return result;
    result.foregroundPercent = CxProcessStats::cpuPercent(child.pid(), 2.0);
    child.ask({{"cmd", "background"}});
    // Gives the game time to settle, so that the switch to the background is not measured with it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    result.backgroundPercent = CxProcessStats::cpuPercent(child.pid(), 3.0);
    child.finish();
    // Set only once both readings are done; each early return above leaves it false, which the
    // caller reports as not measured.
    result.measured = true;
    result.display = display;
    return result;
}

}  // namespace CxAppMeasures
