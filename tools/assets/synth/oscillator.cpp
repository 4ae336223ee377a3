// Oscillators and the plucked string.
#include "tools/assets/synth/oscillator.h"

#include <algorithm>
#include <cmath>

namespace maho_synth {

namespace {

// Correction for a jump of the waveform at phase 0, t in turns, dt the phase step.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double x) {
    return x - std::floor(x);
}

}  // namespace

void Oscillator::start(Wave wave, double pulseWidth, double phase, uint64_t seed) {
    wave_ = wave;
    width_ = std::clamp(pulseWidth, 0.02, 0.98);
    phase_ = wrap(phase);
    rng_ = Rng(seed);
}

float Oscillator::next(double hz, double phaseMod) {
    const double step = hz / kSampleRate;
    // The phase stays in [0, 1); only a modulated phase needs the general wrap.
    const double t = phaseMod == 0.0 ? phase_ : wrap(phase_ + phaseMod);
    phase_ += step;
    if (phase_ >= 1.0 || phase_ < 0.0) phase_ = wrap(phase_);
    if (wave_ == Wave::kSine) return sineTurns(t);
    const double dt = std::min(std::abs(step), 0.5);
    double out = 0;
    switch (wave_) {
        case Wave::kTriangle:
            out = t < 0.25 ? 4.0 * t : (t < 0.75 ? 2.0 - 4.0 * t : 4.0 * t - 4.0);
            break;
        case Wave::kSaw:
            out = 2.0 * t - 1.0 - polyBlep(t, dt);
            break;
        case Wave::kSquare: {
            out = t < width_ ? 1.0 : -1.0;
            out += polyBlep(t, dt);
            out -= polyBlep(wrap(t - width_ + 1.0), dt);
            out -= 2.0 * width_ - 1.0;  // no offset for narrow pulses
            break;
        }
        case Wave::kNoise:
            out = rng_.noise();
            break;
        case Wave::kSine:
        case Wave::kPluck:  // handled by Pluck
            break;
    }
    return static_cast<float>(out);
}

void Pluck::start(double hz, double decaySeconds, double brightness, uint64_t seed) {
    // The two-point average in the loop delays by half a sample.
    delay_ = std::max(2.0, kSampleRate / std::max(hz, 20.0) - 0.5);
    const int size = static_cast<int>(delay_) + 2;
    line_.assign(size, 0.0f);
    const double periods = std::max(decaySeconds, 0.01) * hz;
    loss_ = std::pow(10.0, -3.0 / periods);
    // The burst: noise smoothed by a one-pole low-pass whose strength follows the brightness.
    Rng rng(seed);
    const double smooth = 1.0 - std::clamp(brightness, 0.02, 1.0);
    double state = 0;
    double mean = 0;
    for (int i = 0; i < size; ++i) {
        state = smooth * state + (1.0 - smooth) * rng.noise();
        line_[i] = static_cast<float>(state);
        mean += state;
    }
    mean /= size;
    float peak = 0;
    for (float& v : line_) {
        v -= static_cast<float>(mean);
        peak = std::max(peak, std::abs(v));
    }
    if (peak > 0)
        for (float& v : line_) v /= peak;
    write_ = 0;
    last_ = 0;
}

float Pluck::next() {
    const int size = static_cast<int>(line_.size());
    if (size == 0) return 0;
    // Read delay_ samples behind the write position, with linear interpolation.
    const double readPos = write_ - delay_;
    const double base = std::floor(readPos);
    const double frac = readPos - base;
    int i0 = static_cast<int>(base) % size;
    if (i0 < 0) i0 += size;
    const int i1 = (i0 + 1) % size;
    const float out = static_cast<float>((1.0 - frac) * line_[i0] + frac * line_[i1]);
    const float fed = static_cast<float>(loss_ * 0.5 * (out + last_));
    last_ = out;
    line_[write_] = fed;
    write_ = (write_ + 1) % size;
    return out;
}

}  // namespace maho_synth
