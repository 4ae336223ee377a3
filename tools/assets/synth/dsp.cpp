// Sine table, noise source and biquad coefficients.
#include "tools/assets/synth/dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace maho_synth {

namespace {

// Holds the arithmetic the sound rendering rests on: table-based sines, repeatable random numbers,
// filter coefficients and pitch and level conversions. The sine table is built on first use and
// then shared by all calls. A generator's start state goes through the seed mixer, so close seeds
// still give unrelated sequences. Filter setup only computes coefficients, which the per-sample
// step in the header then uses.
constexpr int kSineSize = 4096;

// One extra entry so the interpolation never wraps.
const std::array<float, kSineSize + 1>& sineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSineSize));
        return t;
    }();
    return table;
}

}  // namespace

float sineTurns(double phase) {
    const auto& table = sineTable();
    // Brings any phase into one turn, negative ones too: -0.25 less its floor of -1 gives 0.75.
    if (phase < 0.0 || phase >= 1.0) phase -= std::floor(phase);
    const double pos = phase * kSineSize;
    int index = static_cast<int>(pos);
    if (index >= kSineSize) index = kSineSize - 1;  // phase just below 1.0 rounding up
    // Phase 0.1 is position 409.6, so the result lies 0.6 of the way from entry 409 to entry 410.
    const float frac = static_cast<float>(pos - index);
    return table[index] + frac * (table[index + 1] - table[index]);
}

Rng::Rng(uint64_t seed) : state_(mixSeed(seed, 0x5eed)) {
    if (state_ == 0) state_ = 0x9e3779b97f4a7c15ull;  // xorshift never leaves zero
}

double Rng::uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const uint64_t out = state_ * 0x2545f4914f6cdd1dull;
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
    // never reaches 1.
    return static_cast<double>(out >> 11) * (1.0 / 9007199254740992.0);
}

uint64_t mixSeed(uint64_t seed, uint64_t value) {
    // Adding 1 makes a value of 0 change the seed as well.
    uint64_t z = seed + 0x9e3779b97f4a7c15ull * (value + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void Biquad::setup(FilterType type, double cutoffHz, double q) {
    const double nyquistSafe = 0.45 * kSampleRate;
    const double f = std::clamp(cutoffHz, 10.0, nyquistSafe);
    const double w = 2.0 * kPi * f / kSampleRate;
    const double cosw = std::cos(w);
    // The floor on q keeps alpha finite when q is zero or negative.
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    const double a0 = 1.0 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
        case FilterType::kLowPass:
            b0 = (1.0 - cosw) / 2.0;
            b1 = 1.0 - cosw;
            b2 = b0;
            break;
        case FilterType::kHighPass:
            b0 = (1.0 + cosw) / 2.0;
            b1 = -(1.0 + cosw);
            b2 = b0;
            break;
        case FilterType::kBandPass:  // peak gain 1 at the centre, whatever the q
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here saves the division for each sample. z1_ and z2_ are left alone, so the
    // filter can be retuned while it runs.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

double midiToHz(double note) {
    // Twelve notes double the frequency: 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

}  // namespace maho_synth
