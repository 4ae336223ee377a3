// Reading recipes: settings, instruments, hits, scatters and note sequences, and the errors a
// recipe author gets for mistakes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "tools/assets/synth/recipe.h"
#include "tools/assets/synth/text.h"

namespace {

using namespace maho_synth;

// Parses short recipe texts and checks either the events and settings that come out or the error
// message. Most texts put this shared instrument in front of their hits, scatters or voices, which
// need one to refer to. The parse helper starts from an empty recipe and returns the outcome,
// while parseOk also expects success. Event times and gates are compared in seconds after
// converting from beats, and pitches often as MIDI numbers through midiOf. The include test alone
// writes files and goes through loadRecipe.
const char* const kInstrument =
    "instrument tone\n"
    "  layer sine attack=2ms decay=0.5 sustain=0 release=20ms\n"
    "end\n";

bool parse(const std::string& text, Recipe& recipe, std::string& error) {
    // Resetting first lets a caller reuse one Recipe without keeping events or instruments from
    // the text before. The name set here appears in errors that belong to no line, such as \"test:
    // no length given\"; the others start with the file name and line.
    recipe = Recipe();
    recipe.name = "test";
    return parseRecipe(text, "test.txt", std::filesystem::temp_directory_path(), recipe, error);
}

// A failed parse is recorded but the recipe is still returned, so tests assert the number of
// events before indexing them.
Recipe parseOk(const std::string& text) {
    Recipe recipe;
    std::string error;
    EXPECT_TRUE(parse(text, recipe, error)) << error;
    return recipe;
}

int midiOf(double hz) {
    // A4 is 440 Hz and note 69, with twelve semitones to a doubling: 261.63 Hz lies nine semitones
    // below and gives 60. Rounding matters, because a plain cast would turn 59.9999 into 59.
    return static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440.0)));
}

TEST(RecipeTest, NoteNames) {
    struct Case {
        const char* text;
        int midi;
    };
    // The octave number changes at c, so cb4 is the same key as b3, 59. A bare e takes the default
    // octave 4 passed below, and c-1 and g9 are the two ends of the MIDI range.
    const Case good[] = {{"c4", 60}, {"a4", 69}, {"c#4", 61}, {"db4", 61}, {"bb3", 58},
                         {"b3", 59}, {"e", 64},  {"c-1", 0},  {"g9", 127}, {"cb4", 59}};
    for (const Case& c : good) {
        int midi = -1;
        EXPECT_TRUE(parseNoteName(c.text, 4, midi)) << c.text;
        EXPECT_EQ(midi, c.midi) << c.text;
    }
    // Names are lower case and must be used up to the last character. c10 is well formed but would
    // be note 132, past 127.
    for (const char* bad : {"h4", "c", "c#", "c4x", "C4", "", "c10"}) {
        int midi = -1;
        const bool ok = parseNoteName(bad, 4, midi);
        // "c" and "c#" take the default octave; the others are not notes.
        if (std::string(bad) == "c" || std::string(bad) == "c#")
            EXPECT_TRUE(ok) << bad;
        else
            EXPECT_FALSE(ok) << bad;
    }
}

TEST(RecipeTest, NumbersTakeUnits) {
    double v = 0;
    ASSERT_TRUE(parseNumber("5ms", v));
    EXPECT_DOUBLE_EQ(v, 0.005);
    // Decibels become an amplitude ratio, 10^(-6/20) = 0.501, while ms and s both come out in
    // seconds.
    ASSERT_TRUE(parseNumber("-6dB", v));
    EXPECT_NEAR(v, 0.501, 0.001);
    ASSERT_TRUE(parseNumber("0.25s", v));
    EXPECT_DOUBLE_EQ(v, 0.25);
    ASSERT_TRUE(parseNumber("+2", v));
    EXPECT_DOUBLE_EQ(v, 2);
    // A unit needs a number before it, a range is not a number, and 1e999 overflows a double.
    // Values that are not finite are refused along with malformed text.
    for (const char* bad : {"", "ms", "1..2", "1e999", "3x", "nan"}) EXPECT_FALSE(parseNumber(bad, v)) << bad;
    double lo = 0, hi = 0;
    ASSERT_TRUE(parseRange("0.2..0.6", lo, hi));
    EXPECT_DOUBLE_EQ(lo, 0.2);
    EXPECT_DOUBLE_EQ(hi, 0.6);
}

TEST(RecipeTest, SettingsAndHits) {
    const Recipe r = parseOk(std::string("channels 2\nbitrate 160\nlength 1.5\npeak -3dB\nseed 9\n") +
                             kInstrument + "hit tone at=0.25 note=a4 len=0.1 vel=0.5 pan=-0.5 reverb=0.3\n");
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.bitrateKbps, 160);
    // 1.5 seconds at 44100 frames each.
    EXPECT_EQ(r.frameCount(), 66150u);
    EXPECT_NEAR(r.peak, 0.708, 0.001);
    ASSERT_EQ(r.events.size(), 1u);
    const Event& e = r.events[0];
    EXPECT_DOUBLE_EQ(e.time, 0.25);
    EXPECT_NEAR(e.note.hz, 440.0, 1e-9);
    EXPECT_DOUBLE_EQ(e.note.gate, 0.1);
    EXPECT_DOUBLE_EQ(e.note.velocity, 0.5);
    EXPECT_DOUBLE_EQ(e.pan, -0.5);
    EXPECT_DOUBLE_EQ(e.reverbSend, 0.3);
    EXPECT_DOUBLE_EQ(e.echoSend, -1);  // the echo's default
}

TEST(RecipeTest, VoicesPlaceNotesOnTheBeat) {
    // At 120 beats per minute a beat is half a second.
    const Recipe r = parseOk(std::string("length 4\ntempo 120\nbar 4\n") + kInstrument +
                             "voice v instrument=tone octave=3 gate=0.5\n"
                             "  | c4:1 e g:0.5 r c5+e5+g5:1 | a:1/3 b c6 _:3 |\n"
                             "end\n");
    struct Expected {
        double time;
        int midi;
        double heldBeats;
    };
    // A note or rest without a duration takes the one before it: e lasts 1 beat like c4, and r
    // lasts 0.5 like g, so the chord starts at beat 3, or 1.5 s. Notes without an octave use the
    // voice's octave=3, even after c5 was written out. The tie adds its 3 beats to c6 instead of
    // starting a note.
    const Expected expected[] = {{0.0, 60, 1},
                                 {0.5, 52, 1},
                                 {1.0, 55, 0.5},
                                 {1.5, 72, 1},
                                 {1.5, 76, 1},
                                 {1.5, 79, 1},
                                 {2.0, 57, 1. / 3},
                                 {2.0 + 1. / 6, 59, 1. / 3},
                                 {2.0 + 1. / 3, 84, 1. / 3 + 3}};
    // Rests and ties make no event and the chord makes three, which gives nine.
    ASSERT_EQ(r.events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_NEAR(r.events[i].time, expected[i].time, 1e-9) << i;
        EXPECT_EQ(midiOf(r.events[i].note.hz), expected[i].midi) << i;
        // The first 0.5 is the seconds in a beat, the second the voice's gate. The tied c6 is held
        // for 3 1/3 beats and so sounds for 0.833 s.
        EXPECT_NEAR(r.events[i].note.gate, expected[i].heldBeats * 0.5 * 0.5, 1e-9) << i;
    }
}

TEST(RecipeTest, PatternsRepeatAndSwingDelaysOffBeats) {
    const Recipe r = parseOk(std::string("tempo 60\nbar 2\nlength 2 bars\nloop\n") + kInstrument +
                             "pattern two\n  c4:0.5 d e f\nend\n"
                             "voice v instrument=tone swing=0.2 vel=0.5\n  | {two} | {two} |\nend\n"
                             "voice w instrument=tone swing=0.2 vel=0.5\n  {two}*2\nend\n");
    ASSERT_EQ(r.events.size(), 16u);
    // Voice w repeats the pattern with *2 where voice v writes it twice between bar lines, and
    // both must give the same times. The comparison relies on all eight events of v coming before
    // those of w.
    for (size_t i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(r.events[8 + i].time, r.events[i].time) << i;
    EXPECT_DOUBLE_EQ(r.length, 4.0);
    // The delay of 0.1 s is the swing of 0.2 times the half beat, with a beat of one second here.
    // Event 2 falls on a beat and is not moved.
    EXPECT_NEAR(r.events[1].time, 0.5 + 0.1, 1e-9);  // off-beat eighths come late
    EXPECT_NEAR(r.events[2].time, 1.0, 1e-9);
    EXPECT_NEAR(r.events[7].time, 3.5 + 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(r.events[5].note.velocity, 0.5);
}

TEST(RecipeTest, BarLinesFallOnBarBoundaries) {
    const std::string head = std::string("length 8\ntempo 120\nbar 4\n") + kInstrument +
                             "pattern bar2\n  c4:4 d4:4\nend\npattern three\n  c4:3\nend\n";
    Recipe recipe;
    std::string error;
    // Patterns without bar lines may stand between bar lines when they fill whole bars.
    EXPECT_TRUE(parse(head + "voice v instrument=tone\n | {bar2} | e4:4 |\nend\n", recipe, error)) << error;
    // The bar is measured from the previous bar line: 8 beats of bar2 and 3 of three make 11,
    // which is no multiple of 4. The final e4:1 would bring the total to 12, but the line before
    // it is already misplaced.
    EXPECT_FALSE(parse(head + "voice v instrument=tone\n | {bar2} {three} | e4:1 |\nend\n", recipe, error));
    EXPECT_NE(error.find("bar of 11.000000 beats, expected 4"), std::string::npos) << error;
}

TEST(RecipeTest, ScatterSpreadsItsHitsWithinTheirRanges) {
    const Recipe r = parseOk(std::string("length 3\n") + kInstrument +
                             "scatter tone count=200 from=0.5 to=2.5 hz=300..600 vel=0.2..0.4 len=0.05\n"
                             "scatter tone count=5 from=0 to=1 spacing=even notes=c4,e4 fade=1..0\n");
    // Events stay in the order of the recipe's lines, so the first 200 belong to the random
    // scatter and the last five to the even one.
    ASSERT_EQ(r.events.size(), 205u);
    double earliest = 9, latest = 0;
    for (size_t i = 0; i < 200; ++i) {
        const Event& e = r.events[i];
        earliest = std::min(earliest, e.time);
        latest = std::max(latest, e.time);
        EXPECT_GE(e.note.hz, 300);
        EXPECT_LT(e.note.hz, 600);
        EXPECT_GE(e.note.velocity, 0.2);
        EXPECT_LT(e.note.velocity, 0.4);
    }
    // Two hundred hits over two seconds lie 0.01 s apart on average, so an empty tenth of a second
    // at either end would mean a lopsided spread.
    EXPECT_LT(earliest, 0.6);
    EXPECT_GT(latest, 2.4);
    for (int k = 0; k < 5; ++k) {
        const Event& e = r.events[200 + k];
        // Even spacing includes both ends, so five hits leave four gaps of 0.25 s. The fade runs
        // over the same steps, 1, 0.75, 0.5, 0.25 and 0, and the last hit is kept although its
        // velocity is zero.
        EXPECT_DOUBLE_EQ(e.time, 0.25 * k);
        EXPECT_NEAR(e.note.velocity, 1.0 - 0.25 * k, 1e-9);
        const int midi = midiOf(e.note.hz);
        EXPECT_TRUE(midi == 60 || midi == 64) << midi;
    }
    const Recipe run = parseOk(std::string("length 3\n") + kInstrument +
                               "scatter tone count=6 from=0 to=1 spacing=even hz=200..800 order=rising\n");
    for (size_t k = 1; k < run.events.size(); ++k)
        EXPECT_GT(run.events[k].note.hz, run.events[k - 1].note.hz);
    // Random draws would hardly land on the limits, so these two checks show that rising order
    // lays the pitches out from one end of the range to the other.
    EXPECT_NEAR(run.events.front().note.hz, 200, 1e-9);
    EXPECT_NEAR(run.events.back().note.hz, 800, 1e-9);
    // The same recipe gives the same events, noise seeds included.
    const Recipe again = parseOk(std::string("length 3\n") + kInstrument +
                                 "scatter tone count=200 from=0.5 to=2.5 hz=300..600 vel=0.2..0.4 len=0.05\n"
                                 "scatter tone count=5 from=0 to=1 spacing=even notes=c4,e4 fade=1..0\n");
    // Equality is exact, without a tolerance, because the same text has to lead to the same draws
    // in the same order.
    for (size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(again.events[i].time, r.events[i].time);
        EXPECT_EQ(again.events[i].note.seed, r.events[i].note.seed);
    }
}

TEST(RecipeTest, MistakesAreReportedWithTheirLine) {
    struct Case {
        std::string text;
        const char* message;
    };
    const std::string head = std::string("length 2\ntempo 120\nbar 4\n") + kInstrument;  // 6 lines
    // Mistakes inside a block name their own line, while a missing end, an instrument without
    // layers and a voice of the wrong length name the line that opens the block. Limits are tested
    // on computed values too: 200 bars of 4 beats at tempo 60 come to 800 seconds, over the 600
    // allowed, and two million repeats of a tiny note pass the limit on notes although they last
    // only 2000 beats.
    const Case cases[] = {
        {"length 1\nchannels 3\n", "test.txt:2: channels is 1 or 2"},
        {"length 1\nbitrate 100\n", "test.txt:2: bitrate is one of"},
        {"length 1\nvolume 3\n", "test.txt:2: unknown setting 'volume'"},
        {"length 1\ninstrument a\n layer sine\n", "test.txt:2: block without 'end'"},
        {"length 1\ninstrument a\n layer wobble\nend\n", "test.txt:3: layer needs a wave"},
        {"length 1\ninstrument a\n layer sine atack=1\nend\n",
         "test.txt:3: unknown setting 'atack' for layer"},
        {"length 1\ninstrument a\n layer sine decay=x\nend\n", "test.txt:3: 'decay=x': not a number"},
        {"length 1\ninstrument a\n layer sine sustain=2\nend\n", "test.txt:3: layer setting out of range"},
        {"length 1\ninstrument a\n layer sine lp=800 hp=100\nend\n", "one filter per layer"},
        {"length 1\ninstrument a\nend\nhit a\n", "test.txt:2: instrument 'a' has no layer"},
        {head + "hit nope at=0\n", "test.txt:7: unknown instrument 'nope'"},
        {head + "hit tone note=h2\n", "test.txt:7: 'note=h2': not a note name"},
        {head + "voice v instrument=tone\n | c4 d e |\nend\n",
         "test.txt:8: bar of 3.000000 beats, expected 4"},
        {head + "voice v instrument=tone\n c4 q5\nend\n", "test.txt:8: not a note, rest or tie: 'q5'"},
        {head + "voice v instrument=tone\n _:2\nend\n", "test.txt:8: tie '_' with no note before it"},
        {head + "voice v instrument=tone\n {missing}\nend\n", "test.txt:8: unknown pattern 'missing'"},
        {head + "pattern p\n {p}\nend\nvoice v instrument=tone\n {p}\nend\n", "patterns nested too deeply"},
        {head + "voice v instrument=tone\n c4:0\nend\n", "test.txt:8: bad duration in 'c4:0'"},
        {head + "voice v\n c4\nend\n", "test.txt:7: voice needs instrument="},
        {"tempo 120\nbar 4\nlength 1 bars\nloop\n" + std::string(kInstrument) +
             "voice v instrument=tone\n c4:3\nend\n",
         "test.txt:8: voice 'v' lasts 3.000000 beats, the loop 4.000000"},
        {"tempo 120\n" + std::string(kInstrument) + "hit tone\n", "test: no length given"},
        {"length 1\n", "test: nothing to play"},
        {"length 700\n", "test.txt:1: length takes one number in"},
        {"tempo 60\nbar 4\nlength 200 bars\n" + std::string(kInstrument) + "hit tone\n",
         "test: longer than 600 seconds"},
        {head + "pattern p\n c4:1/1000\nend\nvoice v instrument=tone\n {p}*2000000\nend\n",
         "test.txt:11: more than 1000000 notes in one voice"},
        {"length 1\ninclude no_such_file.txt\n", "test.txt:2: cannot read no_such_file.txt"},
    };
    for (const Case& c : cases) {
        Recipe recipe;
        std::string error;
        EXPECT_FALSE(parse(c.text, recipe, error)) << c.text;
        // Matching part of the text lets a case leave out the rest of a long message, or its
        // position.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
    }
}

TEST(RecipeTest, IncludesResolveAgainstTheIncludingFile) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "maho_synth_include_test";
    std::filesystem::create_directories(dir / "parts");
    // The nested include names more.txt without a folder. It is found only if the path is taken
    // from parts, where tone.txt lies, and not from the folder of piece.txt.
    std::ofstream(dir / "parts" / "tone.txt") << kInstrument << "include more.txt\n";
    std::ofstream(dir / "parts" / "more.txt") << "tempo 90 # a comment\n";
    std::ofstream(dir / "piece.txt") << "length 1\ninclude parts/tone.txt\nhit tone\n";
    Recipe recipe;
    std::string error;
    ASSERT_TRUE(loadRecipe(dir / "piece.txt", recipe, error)) << error;
    EXPECT_EQ(recipe.name, "piece");
    EXPECT_EQ(recipe.instruments.size(), 1u);
    // The tempo comes from the second level of includes, so this shows that settings there reach
    // the including recipe and that the trailing comment is dropped.
    EXPECT_DOUBLE_EQ(recipe.tempo, 90);
    std::filesystem::remove_all(dir);
}

}  // namespace
