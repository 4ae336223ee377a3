// Instruments: stacks of layers (a tone source with its own pitch, envelope, FM and filter) and
// the rendering of one note of an instrument.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assets/synth/dsp.h"
#include "tools/assets/synth/envelope.h"
#include "tools/assets/synth/oscillator.h"

namespace maho_synth {

/// A filter on a layer or on a whole instrument, with an optional exponential cutoff sweep.
struct Filter {
    bool enabled = false;
    FilterType type = FilterType::kLowPass;
    double cutoff = 1000;  ///< Hz, or a multiple of the note's frequency when keyTracked
    bool keyTracked = false;
    double q = 0.707;
    double sweepTo = 0;  ///< 0: no sweep; otherwise the cutoff reached after sweepTime
    double sweepTime = 0;
};

/// A pitch slide: the frequency is multiplied by `from` at the start and glides exponentially to
/// `to` in `time` seconds, then stays there.
struct PitchGlide {
    double from = 1;
    double to = 1;
    double time = 0;
};

/// One layer of an instrument.
struct Layer {
    Wave wave = Wave::kSine;
    double ratio = 1;    ///< frequency as a multiple of the note's
    double fixedHz = 0;  ///< when > 0 the layer ignores the note's pitch (drums, noises)
    double gain = 1;
    double detuneCents = 0;
    double pulseWidth = 0.5;
    double phase = 0;  ///< start phase in turns
    double start = 0;  ///< seconds after the note's start
    EnvelopeShape env;
    PitchGlide pitch;
    double fmRatio = 0;  ///< sine modulator frequency as a multiple of the layer's
    double fmIndex = 0;  ///< modulation index in radians
    double fmDecay = 0;  ///< when > 0 the index falls by 60 dB over this time
    Filter filter;
    double ring = 1.5;        ///< plucked string: seconds to fall by 60 dB
    double brightness = 0.5;  ///< plucked string: brightness of the burst
};

/// A named sound maker: layers mixed, then the instrument's filter, drive and gain.
struct Instrument {
    std::string name;
    std::vector<Layer> layers;
    Filter filter;
    double vibratoRate = 0;
    double vibratoCents = 0;
    double vibratoDelay = 0;
    double tremoloRate = 0;
    double tremoloDepth = 0;  ///< 0..1
    double drive = 0;         ///< soft saturation; 0 is clean
    double gain = 1;
};

/// One note to play.
struct Note {
    double hz = 440;
    double gate = 0.25;   ///< seconds the note is held
    double velocity = 1;  ///< linear amplitude factor
    uint64_t seed = 1;    ///< noise of this note
};

/// Seconds from the note's start until every layer of the instrument is silent.
double noteLength(const Instrument& instrument, double gate);

/// Renders one note from its start until it is silent (noteLength seconds), mono, but never more
/// than maxFrames samples (what the piece can hold of it).
std::vector<float> renderNote(const Instrument& instrument, const Note& note, size_t maxFrames);

}  // namespace maho_synth
