// Envelope levels.
#include "tools/assets/synth/envelope.h"

#include <algorithm>
#include <cmath>

namespace maho_synth {

namespace {

constexpr double kFloor = 0.001;  // -60 dB: the end of an exponential fall
const double kLogFloor = -std::log(kFloor);

// Exponential fall from 1 to 0 over `span` seconds, reaching exactly 0 at the end.
double fall(double t, double span) {
    if (span <= 0 || t >= span) return 0.0;
    return (std::exp(-kLogFloor * t / span) - kFloor) / (1.0 - kFloor);
}

double heldLevel(const EnvelopeShape& s, double t) {
    if (t < s.attack) return s.attack > 0 ? t / s.attack : 1.0;
    t -= s.attack;
    if (t < s.hold) return 1.0;
    t -= s.hold;
    if (s.decay <= 0) return 1.0;
    return s.sustain + (1.0 - s.sustain) * fall(t, s.decay);
}

}  // namespace

double envelopeLevel(const EnvelopeShape& shape, double t, double gate) {
    if (t < 0) return 0.0;
    if (t < gate) return heldLevel(shape, t);
    const double atGate = heldLevel(shape, gate);
    return atGate * fall(t - gate, shape.release);
}

double envelopeEnd(const EnvelopeShape& shape, double gate) {
    const double released = gate + std::max(shape.release, 0.0);
    if (shape.sustain <= 0 && shape.decay > 0)
        return std::min(released, shape.attack + shape.hold + shape.decay);
    return released;
}

}  // namespace maho_synth
