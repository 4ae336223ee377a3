// The game executable measured from outside: launch time and memory of headless starts, and the
// CPU the windowed game takes in the background (shared by bench_app_start and bench_figures).
#pragma once

#include <string>
#include <utility>
#include <vector>

class CxGameProcess;

namespace CxAppMeasures {

struct Launch {
    int runs = 0;
    double minSeconds = 0, medianSeconds = 0;  ///< to the first answer: the title drawn once
    double peakAtStartMb = 0;                  ///< resident memory at that first frame
    double peakAfterPlayMb = 0;                ///< after 3 s more of the title
    bool ok = false;                           ///< every run answered on the title
};
/// `runs` headless launches of `game` with its data in `dataFolder`, each timed from the start of
/// the process to the first answer of its control channel.
Launch launch(const std::string& game, const std::string& dataFolder, int runs);

struct Background {
    bool measured = false;
    std::string display;       ///< where the window was (DISPLAY, or an Xvfb server started here)
    double foregroundPercent;  ///< CPU on the title over 2 s, in % of a core
    double backgroundPercent;  ///< CPU over 3 s in the background
};
/// The windowed game on DISPLAY, or on an Xvfb server of its own when there is none, sent to the
/// background through its control channel.
Background background(const std::string& game, const std::string& dataFolder);

/// The headless game's own environment (offscreen video, silent audio, quiet).
const std::vector<std::pair<std::string, std::string>>& headlessEnvironment();

/// The wall time of one frame of a headless game at its present screen, in milliseconds: the
/// control channel's wait over `seconds` of simulated time (frames as fast as they are drawn,
/// each waited for by the frame pacer), divided by its frames. -1 when the wait failed.
double frameMillis(CxGameProcess& game, double seconds);

/// A temporary folder ("" when none can be made).
std::string temporaryFolder();

}  // namespace CxAppMeasures
