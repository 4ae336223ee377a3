// Small signal-processing pieces the synthesiser is built from: a sine table, a seeded noise
// source, biquad filters and level conversions.
#pragma once

#include <cstdint>

namespace maho_synth {

inline constexpr double kPi = 3.14159265358979323846;
/// Every sound of the game is rendered and encoded at this rate.
inline constexpr int kSampleRate = 44100;

/// Sine of a phase given in turns (1.0 is a whole cycle), from a table with linear interpolation:
/// several times faster than std::sin and exact to about -130 dB.
float sineTurns(double phase);

/// Seeded pseudo-random source (xorshift64*): the same seed gives the same sequence on every
/// machine, so noise and scattered events are reproducible.
class Rng {
  public:
    explicit Rng(uint64_t seed);
    /// Uniform in [0, 1).
    double uniform();
    /// Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    /// Uniform in [-1, 1): white noise.
    float noise() { return static_cast<float>(2.0 * uniform() - 1.0); }

  private:
    uint64_t state_;
};

/// Mixes a seed with further numbers into a new, well-spread seed (splitmix64).
uint64_t mixSeed(uint64_t seed, uint64_t value);

enum class FilterType { kLowPass, kHighPass, kBandPass };

/// A two-pole filter in the usual audio-cookbook forms. The cutoff may be moved while running;
/// the state is kept so a sweep does not click.
class Biquad {
  public:
    /// cutoff in Hz (kept below the Nyquist frequency); q is the resonance, 0.707 is flat.
    void setup(FilterType type, double cutoffHz, double q);
    float process(float x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }
    void reset() { z1_ = z2_ = 0; }

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

/// Frequency in Hz of a MIDI note number (69 is A4 at 440 Hz).
double midiToHz(double note);

/// Linear gain of a level in decibels.
double dbToGain(double db);

}  // namespace maho_synth
