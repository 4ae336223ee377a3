// Tone sources: band-limited classic waveforms, seeded noise and a plucked string.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assets/synth/dsp.h"

namespace maho_synth {

enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise, kPluck };

/// One running oscillator. Saw and square are band-limited (polyBLEP) so high notes do not alias.
class Oscillator {
  public:
    /// pulseWidth is the high part of a square's cycle (0.5 is a plain square); phase in turns.
    void start(Wave wave, double pulseWidth, double phase, uint64_t seed);
    /// The next sample at hz, with phaseMod (turns) added to the phase: the way FM is applied.
    float next(double hz, double phaseMod = 0.0);

  private:
    Wave wave_ = Wave::kSine;
    double phase_ = 0;
    double width_ = 0.5;
    Rng rng_{1};
};

/// A plucked string (a noise burst circulating in a damped delay line). Its pitch is fixed when
/// it is started; decay is the time in seconds to fall by 60 dB, brightness in (0, 1] shapes the
/// burst (low values give a soft, thumb-like pluck).
class Pluck {
  public:
    void start(double hz, double decaySeconds, double brightness, uint64_t seed);
    float next();

  private:
    std::vector<float> line_;
    double delay_ = 1;
    double loss_ = 1;
    int write_ = 0;
    float last_ = 0;
};

}  // namespace maho_synth
