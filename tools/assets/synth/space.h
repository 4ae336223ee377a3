// Room effects of the final mix: a stereo reverb and a ping-pong echo.
#pragma once

#include <vector>

namespace maho_synth {

/// Reverb settings; mix is the send level of sources that do not give their own.
struct Reverb {
    bool enabled = false;
    double size = 0.7;       ///< 0..1, longer tail for larger rooms
    double damp = 0.4;       ///< 0..1, darker tail for higher values
    double width = 1.0;      ///< 0 mono .. 1 full stereo
    double predelay = 0.01;  ///< seconds
    double mix = 0.2;
};

/// Echo settings; mix is the default send level, as for the reverb.
struct Echo {
    bool enabled = false;
    double time = 0.3;       ///< seconds between repeats
    double feedback = 0.35;  ///< 0..0.95
    double damp = 0.3;       ///< each repeat is darker
    double mix = 0.0;
};

/// Runs the reverb over a send signal (left and right, same length) and returns the wet signal.
/// With circular set, the input is treated as one period of an endless loop: the tail of its end
/// comes back at its start, so the result joins itself without a jump.
void applyReverb(const Reverb& settings, const std::vector<float>& inLeft, const std::vector<float>& inRight,
                 bool circular, std::vector<float>& outLeft, std::vector<float>& outRight);

/// The same for the echo.
void applyEcho(const Echo& settings, const std::vector<float>& inLeft, const std::vector<float>& inRight,
               bool circular, std::vector<float>& outLeft, std::vector<float>& outRight);

}  // namespace maho_synth
