// A look-ahead peak limiter for the final mix, so music can be loud without its rare peaks
// deciding the level of everything else.
#pragma once

#include <vector>

namespace maho_synth {

/// Raises interleaved audio by drive (linear, >= 1) and holds every sample within [-1, 1] by
/// lowering the gain smoothly around the peaks: the gain falls over a few milliseconds before a
/// peak and recovers over about 80 ms after it. With circular set the signal is one period of
/// a loop and the gain wraps around its ends too.
void limitPeaks(std::vector<float>& samples, int channels, double drive, bool circular);

}  // namespace maho_synth
