// Note sequences. A voice plays its words in order: notes ("c4", "f#3:0.5", chords "c4+e4+g4:2",
// "x" for an unpitched hit), rests "r", ties "_" that hold the previous notes longer, bar lines
// "|" checked against the bar length, "o5" (default octave), "v0.7" (default velocity) and
// "{pattern}" or "{pattern}*4" to play a pattern. A bar line must fall on a bar boundary: whole
// bars since the previous one. A duration after ':' is in beats ("1/3" works)
// and stays in force for the following notes; a velocity follows '@' and is for one note only.
#include <algorithm>
#include <cmath>

#include "tools/assets/synth/key_args.h"
#include "tools/assets/synth/parse_parts.h"
#include "tools/assets/synth/text.h"

namespace maho_synth {

namespace {

// Turns one voice into events appended to recipe.events. flatten() first unrolls pattern
// references into a plain list of words, then expandVoice() walks that list once, with the
// position in beats, octave, velocity and duration as running state. Times become seconds through
// the tempo, so tempo and instruments must be settled before. Gate lengths are filled in after the
// walk, since a later tie can still lengthen a note.
constexpr int kMaxPatternDepth = 16;
constexpr size_t kMaxWords = 1000000;
// Tolerance in beats: durations such as 1/3 are not exact in binary, so sums of them can miss
// whole numbers slightly.
constexpr double kEpsilon = 1e-6;

// line points into the voice or a pattern block, which must outlive the list. It lets an error
// name the line where the word was written, even inside a pattern.
struct Word {
    std::string text;
    const SourceLine* line;
};

// Copies plain words without any scope, so an octave, velocity or duration set inside a pattern
// stays in force after it. For {riff}*4 the body is appended four times.
bool flatten(const std::vector<SourceLine>& body, const PatternMap& patterns, int depth,
             std::vector<Word>& out, std::string& error) {
    for (const SourceLine& line : body) {
        for (const std::string& text : line.words) {
            if (text.empty() || text[0] != '{') {
                out.push_back({text, &line});
                continue;
            }
            const size_t close = text.find('}');
            double times = 1;
            if (close == std::string::npos ||
                (close + 1 < text.size() &&
                 (text[close + 1] != '*' || !parseNumber(text.substr(close + 2), times) || times < 1 ||
                  times != std::floor(times)))) {
                error = line.where("expected {pattern} or {pattern}*N, found '" + text + "'");
                return false;
            }
            const auto it = patterns.find(text.substr(1, close - 1));
            if (it == patterns.end()) {
                error = line.where("unknown pattern '" + text.substr(1, close - 1) + "'");
                return false;
            }
            // A voice starts at depth 0, so a chain of 16 patterns is accepted. A pattern that
            // plays itself would otherwise recurse without end.
            if (depth >= kMaxPatternDepth) {
                error = line.where("patterns nested too deeply (a pattern playing itself?)");
                return false;
            }
            for (int k = 0; k < static_cast<int>(times); ++k) {
                if (!flatten(it->second.body, patterns, depth + 1, out, error)) return false;
                if (out.size() > kMaxWords) {
                    error = line.where("more than " + std::to_string(kMaxWords) + " notes in one voice");
                    return false;
                }
            }
        }
    }
    return true;
}

// 3/2 gives 1.5. A denominator of zero or below is refused before the division.
bool parseBeats(const std::string& text, double& beats) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return parseNumber(text, beats) && beats > 0;
    double num = 0, den = 0;
    if (!parseNumber(text.substr(0, slash), num) || !parseNumber(text.substr(slash + 1), den) || den <= 0)
        return false;
    beats = num / den;
    return beats > 0;
}

// XORs in one byte at a time and multiplies; unsigned overflow wraps by definition. The value
// feeds the voice's random seed, so changing this function changes how humanized voices sound.
uint64_t nameHash(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

// transpose is in semitones, start in beats and humanize in seconds. gate is the fraction of the
// held time that becomes a note's gate, and swing the fraction of half a beat by which offbeats
// are delayed.
struct VoiceSettings {
    int instrument = 0;
    double gain = 1, pan = 0, reverb = -1, echo = -1, octave = 4, transpose = 0, gate = 0.92;
    double swing = 0, humanize = 0, velocity = 0.8, start = 0;
};

bool readHeader(const SourceLine& header, const Recipe& recipe, VoiceSettings& v, std::string& error) {
    KeyArgs args;
    if (!args.parse(header, 2,
                    {"instrument", "gain", "pan", "reverb", "echo", "octave", "transpose", "gate", "swing",
                     "humanize", "vel", "start"},
                    error))
        return false;
    v.instrument = findInstrument(recipe, args.text("instrument"));
    if (v.instrument < 0) {
        error = header.where("voice needs instrument= naming a defined instrument");
        return false;
    }
    return args.number("gain", v.gain, error) && args.number("pan", v.pan, error) &&
           args.number("reverb", v.reverb, error) && args.number("echo", v.echo, error) &&
           args.number("octave", v.octave, error) && args.number("transpose", v.transpose, error) &&
           args.number("gate", v.gate, error) && args.number("swing", v.swing, error) &&
           args.number("humanize", v.humanize, error) && args.number("vel", v.velocity, error) &&
           args.number("start", v.start, error);
}

}  // namespace

// Events already appended stay in the recipe when a later word fails.
bool expandVoice(const SourceBlock& voice, const PatternMap& patterns, double loopBeats, Recipe& recipe,
                 std::string& error) {
    VoiceSettings v;
    if (!readHeader(voice.header, recipe, v, error)) return false;
    std::vector<Word> words;
    if (!flatten(voice.body, patterns, 0, words, error)) return false;

    const double beat = 60.0 / recipe.tempo;
    // Seeded from the recipe seed and the voice name, so humanize in one voice does not depend on
    // edits to another. Voices sharing a name draw from the same sequence.
    Rng rng(mixSeed(recipe.seed, nameHash(voice.header.words[1])));
    double position = v.start;  // in beats
    double barBeats = 0;
    double duration = 1;
    int octave = static_cast<int>(v.octave);
    double velocity = v.velocity;
    const size_t firstEvent = recipe.events.size();
    std::vector<double> held;       // beats each new event is held, parallel to the events
    std::vector<size_t> lastOnset;  // the events of the previous note or chord, for ties

    for (const Word& word : words) {
        const std::string& text = word.text;
        if (text == "|") {
            // Whole bars without bar lines (patterns that leave them out) are fine too.
            const double bars = barBeats / std::max(recipe.beatsPerBar, 1);
            // With 4 beats per bar, 8 beats since the last line pass as two bars, while 3.5 give
            // 0.875, half a beat off, and fail. The voice's start offset is not counted.
            if (recipe.beatsPerBar > 0 && std::abs(bars - std::round(bars)) * recipe.beatsPerBar > kEpsilon) {
                error = word.line->where("bar of " + std::to_string(barBeats) + " beats, expected " +
                                         std::to_string(recipe.beatsPerBar));
                return false;
            }
            barBeats = 0;
            continue;
        }
        double number = 0;
        if (text.size() > 1 && (text[0] == 'o' || text[0] == 'v') && parseNumber(text.substr(1), number)) {
            if (text[0] == 'o')
                octave = static_cast<int>(number);
            else
                velocity = number;
            continue;
        }
        std::string head = text;
        double noteVelocity = velocity;
        const size_t at = head.find('@');
        if (at != std::string::npos) {
            if (!parseNumber(head.substr(at + 1), noteVelocity) || noteVelocity < 0) {
                error = word.line->where("bad velocity in '" + text + "'");
                return false;
            }
            head.resize(at);
        }
        const size_t colon = head.find(':');
        if (colon != std::string::npos) {
            // Writes the running duration itself, so a length given on a rest or tie also carries
            // over to later words.
            if (!parseBeats(head.substr(colon + 1), duration)) {
                error = word.line->where("bad duration in '" + text + "'");
                return false;
            }
            head.resize(colon);
        }
        if (head == "_") {
            if (lastOnset.empty()) {
                error = word.line->where("tie '_' with no note before it");
                return false;
            }
            for (size_t index : lastOnset) held[index - firstEvent] += duration;
        } else if (head != "r") {
            lastOnset.clear();
            double onset = position;
            // The epsilon makes a position just under a whole beat count as that beat. With swing
            // 0.3 a note at 2.5 starts at 2.65; position is untouched, so bars and later notes do
            // not shift.
            const double inBeat = position - std::floor(position + kEpsilon);
            if (v.swing > 0 && std::abs(inBeat - 0.5) < kEpsilon) onset += v.swing * 0.5;
            double time = onset * beat;
            // Drawn once per chord, so its notes stay together.
            if (v.humanize > 0) {
                time += rng.range(-v.humanize, v.humanize);
                noteVelocity *= rng.range(0.94, 1.06);
            }
            // Humanize can push an early note below zero. A loop keeps the negative time, which
            // the mixer wraps round to the end.
            if (!recipe.loop) time = std::max(0.0, time);
            size_t start = 0;
            // In c4+e4 the parts start at 0 and 3, then start becomes 6, past the size of 5, and
            // the loop ends. A trailing plus yields an empty part, which is still examined.
            while (start <= head.size()) {
                const size_t plus = std::min(head.find('+', start), head.size());
                const std::string part = head.substr(start, plus - start);
                int midi = 60;
                if (part != "x" && !parseNoteName(part, octave, midi)) {
                    error = word.line->where("not a note, rest or tie: '" + text + "'");
                    return false;
                }
                Event event;
                event.instrument = v.instrument;
                event.time = time;
                event.note.hz = midiToHz(midi + v.transpose);
                event.note.velocity = noteVelocity * v.gain;
                event.pan = v.pan;
                event.reverbSend = v.reverb;
                event.echoSend = v.echo;
                lastOnset.push_back(recipe.events.size());
                recipe.events.push_back(event);
                held.push_back(duration);
                start = plus + 1;
            }
        }
        position += duration;
        barBeats += duration;
    }
    // A one-beat note tied for half a beat at tempo 120 with gate 0.92 gets 1.5 * 0.5 * 0.92 =
    // 0.69 seconds.
    for (size_t i = 0; i < held.size(); ++i)
        recipe.events[firstEvent + i].note.gate = held[i] * beat * v.gate;
    // position includes the start offset: with start=4 in a 32-beat loop the words must add up to
    // 28 beats.
    if (loopBeats > 0 && std::abs(position - loopBeats) > kEpsilon) {
        error = voice.header.where("voice '" + voice.header.words[1] + "' lasts " + std::to_string(position) +
                                   " beats, the loop " + std::to_string(loopBeats));
        return false;
    }
    return true;
}

}  // namespace maho_synth
