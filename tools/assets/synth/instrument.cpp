// Rendering of one note: every layer runs its source through its envelope and filter; the sum
// goes through the instrument's filter. Slow controls (envelopes, glides, sweeps, vibrato) are
// computed every kControl samples and interpolated, which keeps long pieces fast to render.
#include "tools/assets/synth/instrument.h"

#include <algorithm>
#include <cmath>

namespace maho_synth {

namespace {

// Turns a Note and an Instrument into a mono buffer. renderNote sizes the buffer with noteLength,
// then renderLayer adds each layer into it at that layer's start offset, and the steps shared by
// all layers follow in order: filter, drive, tremolo, gain. Oscillators, filters and scratch
// buffers are created per call, so nothing carries over between notes. Pitch, cutoff and vibrato
// are pure functions of time, which lets a control block compute the values at both its ends
// independently.
constexpr int kControl = 32;

// Interpolates geometrically, so equal times give equal ratios: from 200 to 800 in 1 s passes 400
// at 0.5 s. Both ends must be nonzero and of the same sign. A time of 0 yields `to` at once, and
// `from` is then ignored.
double glide(double from, double to, double time, double t) {
    if (time <= 0 || t >= time) return to;
    if (t <= 0) return from;
    return from * std::pow(to / from, t / time);
}

double cutoffAt(const Filter& f, double noteHz, double t) {
    const double scale = f.keyTracked ? noteHz : 1.0;
    // keyTracked scales both ends of the sweep: a cutoff of 4 on a 220 Hz note is 880 Hz. With no
    // sweepTo, both ends are equal and the result is constant.
    const double end = f.sweepTo > 0 ? f.sweepTo : f.cutoff;
    return scale * glide(f.cutoff, end, f.sweepTime, t);
}

// Runs a filter over a block, moving its cutoff at control rate when it sweeps.
void filterBlock(const Filter& settings, Biquad& biquad, double noteHz, double t0, float* data, int count) {
    const bool sweeping = settings.sweepTo > 0 && settings.sweepTime > 0;
    for (int i = 0; i < count; i += kControl) {
        // The coefficients must be set before the first sample, hence i == 0 even without a sweep.
        // During a sweep the cutoff is held for a whole block, not interpolated.
        if (sweeping || i == 0)
            biquad.setup(settings.type, cutoffAt(settings, noteHz, t0 + double(i) / kSampleRate), settings.q);
        const int end = std::min(count, i + kControl);
        for (int k = i; k < end; ++k) data[k] = biquad.process(data[k]);
    }
}

// Here t counts from the note's start, not the layer's, so layers that start at different times
// still waver together. Measuring the sine from the end of the delay makes it begin at zero,
// without a pitch jump. At full depth, 50 cents peaks at a factor of about 1.029.
double vibratoFactor(const Instrument& ins, double t) {
    if (ins.vibratoRate <= 0 || ins.vibratoCents == 0 || t < ins.vibratoDelay) return 1.0;
    const double fadeIn = std::min(1.0, (t - ins.vibratoDelay) / 0.3);
    const double cents =
        ins.vibratoCents * fadeIn * std::sin(2.0 * kPi * ins.vibratoRate * (t - ins.vibratoDelay));
    return std::pow(2.0, cents / 1200.0);
}

void renderLayer(const Instrument& ins, const Layer& layer, const Note& note, uint64_t seed,
                 std::vector<float>& out) {
    const int first = static_cast<int>(std::lround(layer.start * kSampleRate));
    // The layer is released when the note is: a gate of 0.5 s with a start of 0.2 s leaves 0.3 s.
    // A layer starting after the release still gets 1 ms. noteLength applies the same rule, and
    // the two must agree or tails would be cut.
    const double gate = std::max(note.gate - layer.start, 0.001);
    const int length = static_cast<int>(std::ceil(envelopeEnd(layer.env, gate) * kSampleRate));
    // Passing this test also keeps count positive, so the buffer below is never given a negative
    // size.
    if (length <= 0 || first >= static_cast<int>(out.size())) return;
    const int count = std::min(length, static_cast<int>(out.size()) - first);
    std::vector<float> buffer(count, 0.0f);

    const double baseHz = (layer.fixedHz > 0 ? layer.fixedHz : note.hz * layer.ratio) *
                          std::pow(2.0, layer.detuneCents / 1200.0);
    Oscillator osc;
    Oscillator modulator;
    Pluck pluck;
    osc.start(layer.wave, layer.pulseWidth, layer.phase, seed);
    modulator.start(Wave::kSine, 0.5, 0.0, seed);
    // The string's pitch is fixed here, because Pluck::next takes no frequency; later glide and
    // vibrato values do not reach it.
    if (layer.wave == Wave::kPluck)
        pluck.start(baseHz * layer.pitch.from, layer.ring, layer.brightness, seed);
    // A fall of 60 dB is a factor of 1000, so exp(-fmFloor * t / fmDecay) is 1/1000 at t =
    // fmDecay.
    const double fmFloor = std::log(1000.0);

    for (int i = 0; i < count; i += kControl) {
        const int end = std::min(count, i + kControl);
        const double t0 = double(i) / kSampleRate;
        const double t1 = double(end) / kSampleRate;
        const double level0 = envelopeLevel(layer.env, t0, gate) * layer.gain;
        const double level1 = envelopeLevel(layer.env, t1, gate) * layer.gain;
        const double hz0 = baseHz * glide(layer.pitch.from, layer.pitch.to, layer.pitch.time, t0) *
                           vibratoFactor(ins, t0 + layer.start);
        const double hz1 = baseHz * glide(layer.pitch.from, layer.pitch.to, layer.pitch.time, t1) *
                           vibratoFactor(ins, t1 + layer.start);
        const double fm0 =
            layer.fmDecay > 0 ? layer.fmIndex * std::exp(-fmFloor * t0 / layer.fmDecay) : layer.fmIndex;
        const double fm1 =
            layer.fmDecay > 0 ? layer.fmIndex * std::exp(-fmFloor * t1 / layer.fmDecay) : layer.fmIndex;
        // The last block may be shorter than kControl. Dividing by its real length keeps the ramps
        // aimed at the values for t1, which is also the next block's t0, so the controls join
        // without steps.
        const double span = end - i;
        for (int k = i; k < end; ++k) {
            const double a = (k - i) / span;
            const double hz = hz0 + a * (hz1 - hz0);
            double sample;
            if (layer.wave == Wave::kPluck) {
                sample = pluck.next();
            } else {
                double mod = 0;
                if (layer.fmRatio > 0 && (fm0 != 0 || fm1 != 0)) {
                    const double index = fm0 + a * (fm1 - fm0);
                    // The index is in radians but the oscillator's phase is in turns: an index of
                    // 3 swings the phase by about 0.48 turns each way.
                    mod = index * modulator.next(hz * layer.fmRatio) / (2.0 * kPi);
                }
                sample = osc.next(hz, mod);
            }
            buffer[k] = static_cast<float>(sample * (level0 + a * (level1 - level0)));
        }
    }
    if (layer.filter.enabled) {
        Biquad biquad;
        // Detune, glide and vibrato are left out, so a key-tracked cutoff follows the nominal
        // pitch only.
        const double keyHz = layer.fixedHz > 0 ? layer.fixedHz : note.hz * layer.ratio;
        filterBlock(layer.filter, biquad, keyHz, 0.0, buffer.data(), count);
    }
    for (int k = 0; k < count; ++k) out[first + k] += buffer[k];
}

}  // namespace

double noteLength(const Instrument& instrument, double gate) {
    double end = 0;
    for (const Layer& layer : instrument.layers) {
        const double local = std::max(gate - layer.start, 0.001);
        end = std::max(end, layer.start + envelopeEnd(layer.env, local));
    }
    return end;
}

std::vector<float> renderNote(const Instrument& instrument, const Note& note, size_t maxFrames) {
    // Clamping while still a double keeps a very long note from overflowing the conversion to
    // size_t.
    const double length = std::ceil(noteLength(instrument, note.gate) * kSampleRate);
    std::vector<float> out(static_cast<size_t>(std::clamp(length, 0.0, static_cast<double>(maxFrames))),
                           0.0f);
    uint64_t layerIndex = 0;
    // Each layer gets its own seed, so two noise layers differ while the same note seed repeats
    // the same result. Reordering layers changes their noise.
    for (const Layer& layer : instrument.layers)
        renderLayer(instrument, layer, note, mixSeed(note.seed, layerIndex++), out);

    if (instrument.filter.enabled) {
        Biquad biquad;
        filterBlock(instrument.filter, biquad, note.hz, 0.0, out.data(), static_cast<int>(out.size()));
    }
    const bool tremolo = instrument.tremoloRate > 0 && instrument.tremoloDepth > 0;
    // Scales the curve so that an input of 1 still gives 1. With drive 2, an input of 0.5 becomes
    // 0.762 / 0.964, about 0.79.
    const double driveNorm = instrument.drive > 0 ? 1.0 / std::tanh(instrument.drive) : 1.0;
    // Velocity is applied after the drive, so it changes loudness but not the amount of
    // saturation.
    const double gain = instrument.gain * note.velocity;
    for (size_t k = 0; k < out.size(); ++k) {
        double v = out[k];
        if (instrument.drive > 0) v = std::tanh(instrument.drive * v) * driveNorm;
        if (tremolo) {
            const double t = double(k) / kSampleRate;
            // Moves between 1 and 1 - tremoloDepth, starting at 1: a depth of 0.4 dips to 0.6.
            v *= 1.0 -
                 instrument.tremoloDepth * 0.5 * (1.0 - std::cos(2.0 * kPi * instrument.tremoloRate * t));
        }
        out[k] = static_cast<float>(v * gain);
    }
    return out;
}

}  // namespace maho_synth
