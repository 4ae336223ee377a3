// Single hits and scattered hits: the way effects place their sounds.
#include <algorithm>
#include <cmath>

#include "tools/assets/synth/key_args.h"
#include "tools/assets/synth/parse_parts.h"
#include "tools/assets/synth/text.h"

namespace maho_synth {

// Turns two kinds of recipe line into timed note events at the end of recipe.events: a single
// placed hit, or a run of hits drawn over a time span. Both look the instrument up by name first,
// so it must already be in the recipe when the line is read, then read their settings and check
// the ranges. Events are appended only after those checks, so a rejected line adds none and leaves
// its reason in error. Random choices come from one seeded generator for each scatter line, so a
// recipe gives the same events on every run.
int findInstrument(const Recipe& recipe, const std::string& name) {
    for (size_t i = 0; i < recipe.instruments.size(); ++i)
        if (recipe.instruments[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// The pitch of MIDI note 60, used as the starting value before a line's own pitch is read.
constexpr double kMiddleC = 261.6255653005986;

// Expects the line's keyword in words[0] and the instrument name in words[1]. index is -1 after a
// failure, so callers must stop on false.
bool instrumentOf(const SourceLine& line, const Recipe& recipe, int& index, std::string& error) {
    index = line.words.size() >= 2 ? findInstrument(recipe, line.words[1]) : -1;
    if (index >= 0) return true;
    error = line.where(line.words.size() >= 2 ? "unknown instrument '" + line.words[1] + "'"
                                              : line.words[0] + " needs an instrument");
    return false;
}

// Without a note key this succeeds and leaves hz as it was.
bool noteHz(const KeyArgs& args, double& hz, std::string& error) {
    if (!args.has("note")) return true;
    int midi = 0;
    if (!parseNoteName(args.text("note"), 4, midi)) {
        error = args.bad("note", "not a note name such as c4, f#3 or bb2");
        return false;
    }
    hz = midiToHz(midi);
    return true;
}

// The settings that a hit and a scatter share, read into the event template.
bool commonSettings(const KeyArgs& args, Event& event, std::string& error) {
    return args.number("len", event.note.gate, error) && args.number("reverb", event.reverbSend, error) &&
           args.number("echo", event.echoSend, error);
}

}  // namespace

bool parseHit(const SourceLine& line, Recipe& recipe, std::string& error) {
    Event event;
    KeyArgs args;
    if (!instrumentOf(line, recipe, event.instrument, error) ||
        !args.parse(line, 2, {"at", "note", "hz", "len", "vel", "pan", "reverb", "echo"}, error))
        return false;
    event.note.hz = kMiddleC;
    // The order matters: note is read after hz into the same field, so a line that gives both gets
    // the pitch of the note.
    if (!args.number("at", event.time, error) || !args.number("hz", event.note.hz, error) ||
        !noteHz(args, event.note.hz, error) || !args.number("vel", event.note.velocity, error) ||
        !args.number("pan", event.pan, error) || !commonSettings(args, event, error))
        return false;
    if (event.time < 0 || event.note.hz <= 0 || event.note.gate <= 0) {
        error = line.where("hit needs at >= 0, a positive pitch and a positive len");
        return false;
    }
    recipe.events.push_back(event);
    return true;
}

bool parseScatter(const SourceLine& line, Recipe& recipe, std::string& error) {
    Event base;
    KeyArgs args;
    if (!instrumentOf(line, recipe, base.instrument, error) ||
        !args.parse(line, 2,
                    {"count", "from", "to", "hz", "notes", "vel", "len", "pan", "reverb", "echo", "spacing",
                     "jitter", "accel", "fade", "seed", "order"},
                    error))
        return false;
    double count = 0, from = 0, to = 0, hzLo = kMiddleC, hzHi = kMiddleC, velLo = 1, velHi = 1;
    double panLo = 0, panHi = 0, jitter = 0, accel = 1, fadeA = 1, fadeB = 1, seed = 0;
    if (!args.number("count", count, error) || !args.number("from", from, error) ||
        !args.number("to", to, error) || !args.range("hz", hzLo, hzHi, error) ||
        !args.range("vel", velLo, velHi, error) || !args.range("pan", panLo, panHi, error) ||
        !args.number("jitter", jitter, error) || !args.number("accel", accel, error) ||
        !args.range("fade", fadeA, fadeB, error) || !args.number("seed", seed, error) ||
        !commonSettings(args, base, error))
        return false;
    std::vector<double> notes;
    if (args.has("notes")) {
        std::string text = args.text("notes");
        size_t start = 0;
        // The test is <= so that an empty piece, as after a trailing comma, still reaches
        // parseNoteName. For "c4,e4" start goes 0, 3, 6 and the loop ends after two notes.
        while (start <= text.size()) {
            const size_t comma = std::min(text.find(',', start), text.size());
            int midi = 0;
            if (!parseNoteName(text.substr(start, comma - start), 4, midi)) {
                error = args.bad("notes", "expected note names separated by commas");
                return false;
            }
            notes.push_back(midiToHz(midi));
            start = comma + 1;
        }
    }
    const std::string spacing = args.has("spacing") ? args.text("spacing") : "random";
    const std::string order = args.has("order") ? args.text("order") : "random";
    // The checks also protect the arithmetic below: hzLo > 0 for the division and the power, accel
    // > 0 for the power of position 0, and the upper bound on count for the conversion to int.
    if (count < 1 || count > 100000 || to < from || from < 0 || hzLo <= 0 || hzHi < hzLo || accel <= 0 ||
        base.note.gate <= 0 || (spacing != "random" && spacing != "even") ||
        (order != "random" && order != "rising" && order != "falling")) {
        error = line.where(
            "scatter needs count >= 1, 0 <= from <= to, positive pitches, accel > 0, len > 0, spacing "
            "random or even and order random, rising or falling");
        return false;
    }
    // The generator depends only on the recipe's seed and the line's seed, so two scatters with
    // equal seeds draw the same numbers; give them different seeds to make them differ.
    Rng rng(mixSeed(recipe.seed, static_cast<uint64_t>(seed) + 1000003));
    const int n = static_cast<int>(count);
    for (int k = 0; k < n; ++k) {
        Event event = base;
        // Even spacing divides by n - 1 so the first hit falls on from and the last on to; a
        // single hit sits at from, which also avoids dividing by zero.
        double position = spacing == "even" ? (n > 1 ? double(k) / (n - 1) : 0.0) : rng.uniform();
        // An accel above 1 crowds hits towards from, one below 1 towards to. Three even hits over
        // 0 to 4 seconds with accel 2 get positions 0, 0.25 and 1, so times 0, 1 and 4.
        position = std::pow(position, accel);
        // Jitter may carry a hit outside from and to; only times below 0 are pulled back.
        event.time =
            std::max(0.0, from + (to - from) * position + (jitter > 0 ? rng.range(-jitter, jitter) : 0));
        // The pitch is drawn, or follows the hit's place in the span (a rising or falling run).
        const double draw = rng.uniform();
        // draw is taken even when the order is rising or falling, so changing the order leaves the
        // times, velocities and pans of the hits unchanged.
        const double along = order == "rising" ? position : (order == "falling" ? 1.0 - position : draw);
        // The range is crossed by ratio, so equal steps sound like equal intervals: halfway from
        // 200 to 800 Hz is 400. In a list of three notes, 0.5 picks index 1, and the min keeps an
        // along of exactly 1 on the last note.
        event.note.hz = notes.empty()
                            ? hzLo * std::pow(hzHi / hzLo, along)
                            : notes[std::min(notes.size() - 1, static_cast<size_t>(along * notes.size()))];
        // The fade follows the place in the span, not the order of drawing: from 1 to 0, a hit at
        // position 0.25 is scaled by 0.75.
        event.note.velocity = rng.range(velLo, velHi) * (fadeA + (fadeB - fadeA) * position);
        event.pan = rng.range(panLo, panHi);
        // Hits are appended as drawn, so with random spacing they are not sorted by time.
        recipe.events.push_back(event);
    }
    return true;
}

}  // namespace maho_synth
