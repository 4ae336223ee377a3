// Tone sources, filters and envelopes: pitch, level and shape of what they produce.
#include <gtest/gtest.h>

#include "tests/assets/sound/synth/signal_helpers.h"
#include "tools/assets/synth/dsp.h"
#include "tools/assets/synth/envelope.h"
#include "tools/assets/synth/instrument.h"
#include "tools/assets/synth/oscillator.h"

namespace {

using namespace maho_synth;
using sound_test::rms;

// Runs the sound generators, filters and envelopes directly and compares measured pitch, level and
// decay with values known from theory. This helper makes the plain tones, which are tested
// themselves and also serve as input for the filters. Oscillators, plucked strings and filters
// carry state from sample to sample, so each is started or set up once and then called in order.
// The last tests go through renderNote, where a layer combines these parts into a note.
std::vector<float> oscillate(Wave wave, double hz, size_t count, double width = 0.5) {
    Oscillator osc;
    osc.start(wave, width, 0.0, 7);
    std::vector<float> out(count);
    for (float& s : out) s = osc.next(hz);
    return out;
}

TEST(SourcesTest, WavesHaveTheirPitchAndLevel) {
    struct Case {
        Wave wave;
        double expectedRms;
    };
    // Expected levels for waves reaching from -1 to 1: a sine has a mean square of 1/2, a square
    // wave 1, and the straight ramps of triangle and saw 1/3.
    const Case cases[] = {{Wave::kSine, std::sqrt(0.5)},
                          {Wave::kTriangle, 1.0 / std::sqrt(3.0)},
                          {Wave::kSquare, 1.0},
                          {Wave::kSaw, 1.0 / std::sqrt(3.0)}};
    for (const Case& c : cases) {
        // One second of sound, so the number of rising crossings is the frequency itself. It may
        // be one short, since a cycle beginning at the first sample has no sample before it.
        const std::vector<float> s = oscillate(c.wave, 441.0, kSampleRate);
        EXPECT_NEAR(sound_test::risingCrossings(s), 441, 1) << static_cast<int>(c.wave);
        EXPECT_NEAR(rms(s), c.expectedRms, 0.02) << static_cast<int>(c.wave);
    }
}

TEST(SourcesTest, PulseWidthSetsTheDutyCycleWithoutOffset) {
    const std::vector<float> s = oscillate(Wave::kSquare, 100.0, kSampleRate, 0.25);
    size_t high = 0;
    double sum = 0;
    for (float v : s) {
        sum += v;
        if (v > 0) ++high;
    }
    // A pulse at +1 for a quarter of the time and -1 for the rest would average -0.5. The mean
    // near zero checks that this offset is taken out.
    EXPECT_NEAR(double(high) / s.size(), 0.25, 0.01);
    EXPECT_NEAR(sum / s.size(), 0.0, 0.01);
}

TEST(SourcesTest, SawAboveTheMiddleOfTheRangeStaysBandLimited) {
    // A naive saw at 5 kHz folds strong partials back below its fundamental; polyBLEP keeps
    // that energy small. A high-pass at 5 kHz removes the fundamental region only partly, so
    // compare the energy below 4 kHz, which a clean saw of 5 kHz does not have at all.
    std::vector<float> s = oscillate(Wave::kSaw, 5000.0, kSampleRate / 2);
    // Two filters in series, each an object of its own because each keeps its own history. At 5
    // kHz, an octave above the cutoff, each passes about a quarter, so the saw's fundamental falls
    // from an rms of 0.45 to about 0.03 and leaves little room for folded partials under the limit
    // of 0.05.
    Biquad lp;
    lp.setup(FilterType::kLowPass, 2500.0, 0.707);
    Biquad lp2;
    lp2.setup(FilterType::kLowPass, 2500.0, 0.707);
    for (float& v : s) v = lp2.process(lp.process(v));
    // The first 4096 samples are left out so that the filters' settling is not measured.
    EXPECT_LT(rms(s, 4096), 0.05);
}

TEST(SourcesTest, NoiseIsRepeatableBySeed) {
    Oscillator a, b, c;
    a.start(Wave::kNoise, 0.5, 0, 11);
    b.start(Wave::kNoise, 0.5, 0, 11);
    c.start(Wave::kNoise, 0.5, 0, 12);
    int differ = 0;
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.next(0), y = b.next(0), z = c.next(0);
        ASSERT_EQ(x, y);
        if (x != z) ++differ;
        sum += x;
    }
    // Different seeds may still give equal values now and then, so not quite all samples need to
    // differ.
    EXPECT_GT(differ, 9900);
    EXPECT_NEAR(sum / 10000, 0.0, 0.03);
}

TEST(SourcesTest, PluckedStringRingsAtItsPitchAndDiesAway) {
    for (double hz : {110.0, 440.0}) {
        Pluck pluck;
        pluck.start(hz, 1.0, 0.6, 3);
        std::vector<float> s(kSampleRate * 2);
        for (float& v : s) v = pluck.next();
        // The period in samples: 401 for 110 Hz and 100 for 440 Hz.
        const int expected = static_cast<int>(std::lround(kSampleRate / hz));
        // A periodic signal also matches itself at two periods, so the search stops at one and a
        // half; for 401 it runs from 202 to 601.
        EXPECT_NEAR(sound_test::periodByAutocorrelation(s, 2000, 4000, expected / 2 + 2, expected * 3 / 2),
                    expected, 1)
            << hz;
        // One second is the time to fall by 60 dB.
        const double early = rms(s, 0, 4410), late = rms(s, kSampleRate, kSampleRate + 4410);
        // 60 dB is a factor of 1000. The two bounds, 40 and 80 dB, allow a factor of ten either
        // way.
        EXPECT_LT(late / early, 0.01) << hz;
        EXPECT_GT(late / early, 0.0001) << hz;
    }
}

TEST(SourcesTest, FiltersPassAndStopWhereTheyShould) {
    struct Case {
        FilterType type;
        double cutoff, tone, minGain, maxGain;
    };
    // Most stopped tones lie a decade from the cutoff, where a second-order low-pass or high-pass
    // leaves about 0.01. The band-pass is allowed 0.15 because its sides are less steep: with a Q
    // of 0.707 it still passes about 0.14 there.
    const Case cases[] = {
        {FilterType::kLowPass, 500, 100, 0.95, 1.05},    {FilterType::kLowPass, 500, 5000, 0.0, 0.02},
        {FilterType::kHighPass, 500, 5000, 0.95, 1.05},  {FilterType::kHighPass, 500, 50, 0.0, 0.02},
        {FilterType::kBandPass, 1000, 1000, 0.95, 1.05}, {FilterType::kBandPass, 1000, 100, 0.0, 0.15},
        {FilterType::kBandPass, 1000, 10000, 0.0, 0.15},
    };
    for (const Case& c : cases) {
        std::vector<float> s = oscillate(Wave::kSine, c.tone, kSampleRate / 2);
        // Input and output are measured over the same stretch, after 0.1 s for the filter to
        // settle.
        const double before = rms(s, 4410);
        Biquad f;
        f.setup(c.type, c.cutoff, 0.707);
        for (float& v : s) v = f.process(v);
        const double gain = rms(s, 4410) / before;
        EXPECT_GE(gain, c.minGain) << int(c.type) << " at " << c.tone;
        EXPECT_LE(gain, c.maxGain) << int(c.type) << " at " << c.tone;
    }
}

TEST(SourcesTest, EnvelopeFollowsItsShape) {
    // The values are attack, hold, decay, sustain level and release, with times in seconds. pad
    // holds a level until its gate ends; hit has no sustain and dies away by itself.
    EnvelopeShape pad{0.1, 0.05, 0.5, 0.4, 0.2};
    EnvelopeShape hit{0.001, 0.0, 0.3, 0.0, 0.05};
    struct Case {
        const EnvelopeShape* shape;
        double t, gate, expected, tolerance;
    };
    // A tolerance of 0 demands exact silence before the start and after the end. In the mid-attack
    // case the gate closes at 0.05 with the level at 0.5, and the release falls from there, not
    // from full level: 0.05 s into a release of 0.2 s it is down by 15 dB, a factor of 0.177.
    const Case cases[] = {
        {&pad, -0.01, 2.0, 0.0, 0},
        {&pad, 0.05, 2.0, 0.5, 1e-9},        // half-way up the attack
        {&pad, 0.12, 2.0, 1.0, 1e-9},        // holding
        {&pad, 0.15 + 0.5, 2.0, 0.4, 1e-3},  // decayed to the sustain
        {&pad, 1.9, 2.0, 0.4, 1e-6},
        {&pad, 2.0 + 0.2, 2.0, 0.0, 0},         // released exactly to 0
        {&pad, 0.05, 0.05, 0.5, 1e-9},          // released mid-attack
        {&pad, 0.1, 0.05, 0.5 * 0.177, 0.002},  // a quarter of the release falls by 15 dB
        {&hit, 0.31, 5.0, 0.0, 0},
        {&hit, 0.001, 5.0, 1.0, 1e-9},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(envelopeLevel(*c.shape, c.t, c.gate), c.expected, c.tolerance)
            << c.t << " gate " << c.gate;
    EXPECT_DOUBLE_EQ(envelopeEnd(pad, 2.0), 2.2);
    EXPECT_DOUBLE_EQ(envelopeEnd(hit, 5.0), 0.301);  // a struck sound ends when it has died away
    EXPECT_DOUBLE_EQ(envelopeEnd(hit, 0.1), 0.15);   // or when released earlier
}

TEST(SourcesTest, NoteGlidesFromItsStartPitchToItsTarget) {
    Instrument ins;
    Layer layer;
    // Starts at twice the note's pitch and reaches the pitch itself after 0.05 s, so the tail
    // measured from 0.25 s on is steady.
    layer.pitch = {2.0, 1.0, 0.05};
    layer.env = {0.001, 0, 0, 1, 0.01};
    ins.layers.push_back(layer);
    const std::vector<float> s = renderNote(ins, {200.0, 0.5, 1.0, 1}, kSampleRate);
    const std::vector<float> head(s.begin(), s.begin() + 441);                   // 10 ms near 400 Hz
    const std::vector<float> tail(s.begin() + 11025, s.begin() + 11025 + 4410);  // 100 ms at 200 Hz
    EXPECT_NEAR(sound_test::risingCrossings(head), 4, 1);
    EXPECT_NEAR(sound_test::risingCrossings(tail), 20, 1);
    // The length is the gate of 0.5 s plus the release of 0.01 s, well below the limit of one
    // second passed to renderNote.
    EXPECT_EQ(s.size(), static_cast<size_t>(std::ceil(0.51 * kSampleRate)));
}

TEST(SourcesTest, FrequencyModulationAddsPartialsThatFadeWithTheIndex) {
    // The first differences weigh high partials: their energy against the plain sine's.
    auto brightness = [](const std::vector<float>& s, size_t from, size_t to) {
        double diff = 0, level = 0;
        for (size_t i = from + 1; i < to; ++i) {
            diff += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
            level += double(s[i]) * s[i];
        }
        return diff / level;
    };
    Instrument ins;
    Layer layer;
    layer.fmRatio = 3;
    layer.fmIndex = 4;
    layer.fmDecay = 0.2;
    ins.layers.push_back(layer);
    const std::vector<float> s = renderNote(ins, {220.0, 1.0, 1.0, 1}, kSampleRate * 2);
    const double start = brightness(s, 0, 2205), later = brightness(s, 22050, 24255);
    // For a sine the ratio is close to the square of its phase step per sample, which is the
    // yardstick for the note once its modulation has faded.
    const double plain = std::pow(2.0 * kPi * 220.0 / kSampleRate, 2);
    EXPECT_GT(start, 10 * plain);
    EXPECT_NEAR(later / plain, 1.0, 0.05);
}

}  // namespace
