// maho_synth: builds one sound of the game from its text recipe.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/assets/synth/build_sound.h"

// Removes the first --wav and its path from the arguments, so the pair may stand anywhere, then
// requires exactly two more: recipe and output. Exit status is 2 for wrong usage, 1 for a failed
// build and 0 for success.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string wav;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--wav") {
            wav = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            break;
        }
    if (args.size() != 2) {
        eng::log(eng::LogLevel::kError, "usage: maho_synth RECIPE.txt OUT.mp3 [--wav OUT.wav]");
        return 2;
    }
    maho_synth::BuildReport report;
    std::string error;
    if (!maho_synth::buildSound(args[0], args[1], wav, report, error)) {
        eng::log(eng::LogLevel::kError, "%s", error.c_str());
        return 1;
    }
    return 0;
}
