// Amplitude envelope of one layer of a note: attack, hold, decay towards a sustain level, release.
#pragma once

namespace maho_synth {

/// Times in seconds. The decay and the release are exponential, as struck and plucked things die
/// away; each time is how long the fall takes to reach -60 dB of its span.
struct EnvelopeShape {
    double attack = 0.002;
    double hold = 0.0;
    double decay = 0.0;  ///< 0 keeps the level at 1 after the attack
    double sustain = 1.0;
    double release = 0.05;
};

/// Level of the envelope at time t after the note started, the note being released at gate.
/// The level is exactly 0 from gate + release on.
double envelopeLevel(const EnvelopeShape& shape, double t, double gate);

/// When the envelope has become silent for good: gate + release, or earlier for a percussive
/// shape whose decay to a zero sustain ends before the gate.
double envelopeEnd(const EnvelopeShape& shape, double gate);

}  // namespace maho_synth
