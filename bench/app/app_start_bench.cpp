// bench_app_start: the game executable's launch time to the first frame after start-up and its peak
// memory (headless), and the CPU it takes while in the background (windowed, on the display or on
// an Xvfb server it starts itself).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/app/measures/app_measures.h"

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
    const std::string data = CxAppMeasures::temporaryFolder();

    // Launch: from the start of the process to the first answer, which comes once start-up is over
    // and the title has drawn its first frame.
    const CxAppMeasures::Launch launch = CxAppMeasures::launch(game, data, runs);
    std::printf(
        "launch to the first frame after start-up, headless: min %.3f s, median %.3f s over %d runs "
        "(target at most 0.3 s)\n",
        launch.minSeconds, launch.medianSeconds, runs);
    std::printf(
        "peak resident memory of a headless start, at its first frame after start-up: %.1f MB (target at "
        "most 120 MB); after 3 s more of play: %.1f MB\n",
        launch.peakAtStartMb, launch.peakAfterPlayMb);

    // The background: windowed, the game stops drawing and sleeps on its event queue.
    const CxAppMeasures::Background idle = CxAppMeasures::background(game, data);
    if (!idle.measured) {
        std::printf("idle CPU in the background: not measured (no DISPLAY and no Xvfb to start)\n");
    } else {
        std::printf(
            "idle CPU in the background, windowed on %s: %.2f %% of a core over 3 s (target below 1 %%); "
            "in the foreground on the title: %.1f %%\n",
            idle.display.c_str(), idle.backgroundPercent, idle.foregroundPercent);
    }
    std::filesystem::remove_all(data);
    return launch.ok ? 0 : 1;
}
