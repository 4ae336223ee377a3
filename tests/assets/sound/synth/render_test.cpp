// Rendering whole recipes: exact length, level, the end fade, and loops that join themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/assets/sound/synth/signal_helpers.h"
#include "tools/assets/synth/render.h"

namespace {

using namespace maho_synth;

Recipe parseOk(const std::string& text) {
    Recipe recipe;
    recipe.name = "test";
    std::string error;
    EXPECT_TRUE(parseRecipe(text, "test.txt", std::filesystem::temp_directory_path(), recipe, error))
        << error;
    return recipe;
}

std::vector<float> channel(const Audio& a, int c) {
    std::vector<float> out(a.frames());
    for (size_t i = 0; i < out.size(); ++i) out[i] = a.samples[i * a.channels + c];
    return out;
}

// Largest step between neighbouring samples, over the whole signal read as a loop, and the step
// from the last sample back to the first.
void steps(const std::vector<float>& s, double& largestInside, double& join) {
    largestInside = 0;
    for (size_t i = 1; i < s.size(); ++i)
        largestInside = std::max(largestInside, double(std::abs(s[i] - s[i - 1])));
    join = std::abs(s.front() - s.back());
}

TEST(RenderTest, LengthLevelAndFade) {
    const Audio a = render(parseOk(
        "length 0.5\npeak 0.8\ninstrument t\n layer saw attack=1ms sustain=1\nend\nhit t note=a3 len=2\n"));
    ASSERT_EQ(a.frames(), 22050u);
    EXPECT_NEAR(a.peak(), 0.8f, 1e-6);
    EXPECT_EQ(a.samples.back(), 0.0f);  // the note still sounds at the end: the fade takes it down
    EXPECT_GT(std::abs(a.samples[44]) + std::abs(a.samples[60]), 0.05f);  // sound from the start
}

TEST(RenderTest, NotesLongerThanThePieceAreRenderedOnlyAsFarAsItGoes) {
    // An hour-long note in half a second of sound: rendered up to the end, not for an hour.
    const Audio a =
        render(parseOk("length 0.5\ninstrument t\n layer sine release=3000\nend\nhit t len=3600\n"));
    EXPECT_EQ(a.frames(), 22050u);
    EXPECT_GT(a.peak(), 0.5f);
}

TEST(RenderTest, StereoPanPutsAVoiceOnItsSide) {
    const Audio a =
        render(parseOk("channels 2\nlength 0.5\ninstrument t\n layer sine\nend\n"
                       "hit t note=a4 len=0.4 pan=-1\nhit t note=e5 len=0.4 pan=0.6\n"));
    const std::vector<float> left = channel(a, 0), right = channel(a, 1);
    EXPECT_GT(sound_test::rms(left), sound_test::rms(right));
    // The hard-left tone is absent on the right: there only e5 (659 Hz) is heard.
    const std::vector<float> part(right.begin() + 2000, right.begin() + 2000 + 44100 / 5);
    EXPECT_NEAR(sound_test::risingCrossings(part), 659 / 5, 2);
}

TEST(RenderTest, LoopCarriesTailsAroundToTheStart) {
    // A long note starting late and a reverb: both sound past the end, so they must be heard at
    // the start, and the last sample must lead into the first as smoothly as anywhere else.
    const char* text =
        "channels 2\nlength 1\nloop\nreverb size=0.9 mix=0.5\n"
        "instrument pad\n layer saw attack=0.05 release=0.4 lp=900\nend\n"
        "hit pad at=0.7 note=c3 len=0.6\nhit pad at=0.1 note=g3 len=0.3\n";
    const Audio looped = render(parseOk(text));
    const Audio plain = render(parseOk(std::string(text).replace(std::string(text).find("loop\n"), 5, "")));
    for (int c = 0; c < 2; ++c) {
        const std::vector<float> s = channel(looped, c);
        EXPECT_GT(sound_test::rms(s, 0, 2000), 0.05) << c;  // the tail of c3 and of the room
        EXPECT_LT(sound_test::rms(channel(plain, c), 0, 2000), 0.001) << c;
        double inside = 0, join = 0;
        steps(s, inside, join);
        EXPECT_LE(join, inside) << c;
    }
    EXPECT_GT(std::abs(plain.samples.back()), -1.0f);
    EXPECT_EQ(plain.samples.back(), 0.0f);  // a sound that does not loop fades out instead
}

TEST(RenderTest, LoopIsOnePeriodOfTheMusicPlayedOnAndOn) {
    // The loop must sound exactly like the middle of the same notes played three times in a
    // row, where every tail and echo of the period before is really there.
    const std::string instruments =
        "channels 2\nseed 3\nreverb size=0.5 damp=0.5 mix=0.3\necho time=0.2 feedback=0.3 mix=0.2\n"
        "instrument pluck\n layer saw attack=2ms decay=0.6 sustain=0 release=0.1 lp=2000\nend\n"
        "instrument air\n layer triangle attack=0.1 release=0.3 lp=900\nend\n";
    auto notes = [](double offset) {
        std::string text;
        const double times[] = {0.0, 0.4, 0.9, 1.3};
        const char* pitches[] = {"c4", "e4", "g4", "b4"};
        for (int i = 0; i < 4; ++i)
            text += "hit pluck at=" + std::to_string(offset + times[i]) + " note=" + pitches[i] +
                    " len=0.3 pan=" + std::to_string(-0.6 + 0.4 * i) + "\n";
        return text + "hit air at=" + std::to_string(offset + 1.1) + " hz=800 len=0.35\n";
    };
    const Audio loop = render(parseOk(instruments + "length 1.5\nloop\n" + notes(0)));
    const Audio three = render(parseOk(instruments + "length 4.5\n" + notes(0) + notes(1.5) + notes(3.0)));
    const size_t period = loop.frames();
    ASSERT_EQ(three.frames(), 3 * period);
    double cross = 0, energy = 0;
    for (size_t i = 0; i < loop.samples.size(); ++i) {
        cross += double(loop.samples[i]) * three.samples[period * 2 + i];
        energy += double(loop.samples[i]) * loop.samples[i];
    }
    const double gain = cross / energy;  // each was normalised on its own
    double error = 0;
    for (size_t i = 0; i < loop.samples.size(); ++i)
        error += std::pow(gain * loop.samples[i] - three.samples[period * 2 + i], 2);
    EXPECT_LT(std::sqrt(error / energy) / gain, 0.01);
}

TEST(RenderTest, RenderingIsRepeatable) {
    const char* text =
        "length 0.3\nseed 4\ninstrument n\n layer noise decay=0.2 sustain=0 bp=2000:2\nend\n"
        "scatter n count=20 from=0 to=0.2 hz=100..200 vel=0.2..1\n";
    const Audio a = render(parseOk(text)), b = render(parseOk(text));
    EXPECT_EQ(a.samples, b.samples);
    const Audio c = render(parseOk(std::string(text).replace(std::string(text).find("seed 4"), 6, "seed 5")));
    EXPECT_NE(a.samples, c.samples);
}

}  // namespace
