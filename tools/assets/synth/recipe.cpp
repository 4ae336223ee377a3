// The recipe parser: output settings, instruments, room effects; the lines that place notes are
// collected and read last, so instruments, patterns and the tempo may be given in any order.
#include "tools/assets/synth/recipe.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/assets/synth/key_args.h"
#include "tools/assets/synth/parse_parts.h"
#include "tools/assets/synth/text.h"

namespace maho_synth {

// Turns recipe text into a Recipe in two stages. loadRecipe reads a file and parseRecipe splits it
// into lines, which a Parser walks once: settings and instruments go straight into the recipe,
// while patterns, voices, hits and scatters are stored. Then finish() converts a length in bars
// and an echo time in beats to seconds, places the stored notes and seeds the events. The first
// error stops the parse with a message and can leave the recipe partly filled.
size_t Recipe::frameCount() const {
    return static_cast<size_t>(std::llround(length * kSampleRate));
}

namespace {

constexpr double kMaxSeconds = 600;

// Leaves wave untouched when the word is unknown.
bool parseWave(const std::string& word, Wave& wave) {
    static const std::map<std::string, Wave> kWaves = {
        {"sine", Wave::kSine}, {"triangle", Wave::kTriangle}, {"square", Wave::kSquare},
        {"saw", Wave::kSaw},   {"noise", Wave::kNoise},       {"pluck", Wave::kPluck}};
    const auto it = kWaves.find(word);
    if (it == kWaves.end()) return false;
    wave = it->second;
    return true;
}

// "lp=CUT[:Q]" (CUT ending in 'x': a multiple of the note's frequency) and "sweep=TO[:TIME]".
bool parseFilter(const KeyArgs& args, Filter& filter, std::string& error) {
    static const std::pair<const char*, FilterType> kKinds[] = {
        {"lp", FilterType::kLowPass}, {"hp", FilterType::kHighPass}, {"bp", FilterType::kBandPass}};
    // The filter may already be enabled by an earlier instrument line, so the test below refuses a
    // second lp, hp or bp across lines as well as within one.
    for (const auto& [key, type] : kKinds) {
        if (!args.has(key)) continue;
        if (filter.enabled) {
            error = args.bad(key, "one filter per layer or instrument");
            return false;
        }
        std::string text = args.text(key);
        const size_t colon = text.find(':');
        std::string cut = text.substr(0, colon);
        // For lp=4x:0.9 the text before the colon is 4x, so keyTracked becomes true, the x is
        // dropped and cutoff is 4, a factor rather than hertz; q is 0.9. The empty test matters
        // because back() on an empty string, as in lp=:2, is undefined.
        filter.keyTracked = !cut.empty() && cut.back() == 'x';
        if (filter.keyTracked) cut.pop_back();
        if (!parseNumber(cut, filter.cutoff) || filter.cutoff <= 0 ||
            (colon != std::string::npos &&
             (!parseNumber(text.substr(colon + 1), filter.q) || filter.q <= 0))) {
            error = args.bad(key, "expected CUTOFF[:Q] with positive numbers");
            return false;
        }
        filter.enabled = true;
        filter.type = type;
    }
    // Checked after the loop, so a sweep may share the line with its filter or come on a later
    // filter line, since enabled is kept in the instrument.
    if (args.has("sweep")) {
        std::vector<double> sweep;
        if (!filter.enabled) {
            error = args.bad("sweep", "needs a filter (lp, hp or bp)");
            return false;
        }
        std::string text = args.text("sweep");
        const size_t colon = text.find(':');
        std::string to = text.substr(0, colon);
        if (!to.empty() && to.back() == 'x') to.pop_back();
        // Set before parsing so that sweep=800, with no colon, still gets a time of 0.1 seconds.
        filter.sweepTime = 0.1;
        if (!parseNumber(to, filter.sweepTo) || filter.sweepTo <= 0 ||
            (colon != std::string::npos && !parseNumber(text.substr(colon + 1), filter.sweepTime))) {
            error = args.bad("sweep", "expected TARGET[:SECONDS]");
            return false;
        }
    }
    return true;
}

// Builds a local Layer and appends it at the very end, so a line that fails a check adds nothing
// to the instrument.
bool parseLayer(const SourceLine& line, Instrument& instrument, std::string& error) {
    Layer layer;
    if (line.words.size() < 2 || !parseWave(line.words[1], layer.wave)) {
        error = line.where("layer needs a wave: sine, triangle, square, saw, noise or pluck");
        return false;
    }
    KeyArgs args;
    if (!args.parse(line, 2, {"ratio",  "hz",   "gain",  "detune",  "pw",      "phase", "start",
                              "attack", "hold", "decay", "sustain", "release", "pitch", "fm",
                              "lp",     "hp",   "bp",    "sweep",   "ring",    "bright"},
                    error))
        return false;
    std::vector<double> pitch, fm;
    if (!args.number("ratio", layer.ratio, error) || !args.number("hz", layer.fixedHz, error) ||
        !args.number("gain", layer.gain, error) || !args.number("detune", layer.detuneCents, error) ||
        !args.number("pw", layer.pulseWidth, error) || !args.number("phase", layer.phase, error) ||
        !args.number("start", layer.start, error) || !args.number("attack", layer.env.attack, error) ||
        !args.number("hold", layer.env.hold, error) || !args.number("decay", layer.env.decay, error) ||
        !args.number("sustain", layer.env.sustain, error) ||
        !args.number("release", layer.env.release, error) || !args.number("ring", layer.ring, error) ||
        !args.number("bright", layer.brightness, error) || !args.list("pitch", 2, 3, pitch, error) ||
        !args.list("fm", 2, 3, fm, error) || !parseFilter(args, layer.filter, error))
        return false;
    // Two or three values: start factor, end factor and an optional time. The values 2 and 1 alone
    // give a change from 2 to 1 with a time of 0.1.
    if (!pitch.empty()) {
        layer.pitch.from = pitch[0];
        layer.pitch.to = pitch[1];
        layer.pitch.time = pitch.size() > 2 ? pitch[2] : 0.1;
        if (layer.pitch.from <= 0 || layer.pitch.to <= 0) {
            error = args.bad("pitch", "the frequency factors must be positive");
            return false;
        }
    }
    if (!fm.empty()) {
        layer.fmRatio = fm[0];
        layer.fmIndex = fm[1];
        layer.fmDecay = fm.size() > 2 ? fm[2] : 0;
    }
    // Zero is allowed for times, gain and hz, but not for ratio or ring; pw must lie strictly
    // between 0 and 1, while sustain may be exactly 0 or 1.
    if (layer.ratio <= 0 || layer.fixedHz < 0 || layer.gain < 0 || layer.env.attack < 0 ||
        layer.env.hold < 0 || layer.env.decay < 0 || layer.env.release < 0 || layer.start < 0 ||
        layer.env.sustain < 0 || layer.env.sustain > 1 || layer.pulseWidth <= 0 || layer.pulseWidth >= 1 ||
        layer.ring <= 0) {
        error =
            line.where("layer setting out of range (ratio > 0, times >= 0, 0 <= sustain <= 1, 0 < pw < 1)");
        return false;
    }
    instrument.layers.push_back(layer);
    return true;
}

// Dispatches one body line on its first word, so the line must hold at least one. Layer lines
// accumulate, while a repeated gain or drive line overwrites the earlier value.
bool parseInstrumentLine(const SourceLine& line, Instrument& instrument, std::string& error) {
    const std::string& word = line.words[0];
    KeyArgs args;
    if (word == "layer") return parseLayer(line, instrument, error);
    if (word == "filter")
        return args.parse(line, 1, {"lp", "hp", "bp", "sweep"}, error) &&
               parseFilter(args, instrument.filter, error);
    if (word == "vibrato")
        return args.parse(line, 1, {"rate", "depth", "delay"}, error) &&
               args.number("rate", instrument.vibratoRate, error) &&
               args.number("depth", instrument.vibratoCents, error) &&
               args.number("delay", instrument.vibratoDelay, error);
    if (word == "tremolo")
        return args.parse(line, 1, {"rate", "depth"}, error) &&
               args.number("rate", instrument.tremoloRate, error) &&
               args.number("depth", instrument.tremoloDepth, error);
    if (word == "gain" || word == "drive") {
        double value = 0;
        if (line.words.size() != 2 || !parseNumber(line.words[1], value) || value < 0) {
            error = line.where(word + " takes one number that is not negative");
            return false;
        }
        (word == "gain" ? instrument.gain : instrument.drive) = value;
        return true;
    }
    error = line.where("unknown instrument line '" + word + "'");
    return false;
}

// Holds references to the caller's recipe and error, so both must outlive it. The stored lines and
// blocks are never cleared, which makes a Parser good for one run.
class Parser {
  public:
    Parser(Recipe& recipe, std::string& error) : recipe_(recipe), error_(error) {}

    // readBlock takes i by reference and leaves it on the end line, so the loop's increment moves
    // on to the line after the block. An end outside a block falls through to setting() and is
    // reported as an unknown setting.
    bool run(const std::vector<SourceLine>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            const SourceLine& line = lines[i];
            const std::string& word = line.words[0];
            if (word == "instrument" || word == "voice" || word == "pattern") {
                SourceBlock block{line, {}};
                if (!readBlock(lines, i, block)) return false;
                if (!takeBlock(block)) return false;
            } else if (word == "hit" || word == "scatter") {
                placing_.push_back(line);
            } else if (!setting(line)) {
                return false;
            }
        }
        return finish();
    }

  private:
    bool readBlock(const std::vector<SourceLine>& lines, size_t& i, SourceBlock& block) {
        for (++i; i < lines.size(); ++i) {
            if (lines[i].words[0] == "end") return true;
            // Blocks do not nest. Stopping at the next header reports the missing end there
            // instead of swallowing the following block.
            if (lines[i].words[0] == "instrument" || lines[i].words[0] == "voice" ||
                lines[i].words[0] == "pattern") {
                error_ = lines[i].where("'" + lines[i].words[0] + "' inside a block: missing 'end'?");
                return false;
            }
            block.body.push_back(lines[i]);
        }
        error_ = block.header.where("block without 'end'");
        return false;
    }

    bool takeBlock(const SourceBlock& block) {
        const SourceLine& header = block.header;
        if (header.words.size() < 2) {
            error_ = header.where(header.words[0] + " needs a name");
            return false;
        }
        const std::string& name = header.words[1];
        // Taken before the word count test, since a voice header carries settings after its name.
        // Voice names need not be unique.
        if (header.words[0] == "voice") {
            voices_.push_back(block);
            return true;
        }
        if (header.words.size() != 2) {
            error_ = header.where(header.words[0] + " takes only a name");
            return false;
        }
        if (header.words[0] == "pattern") {
            if (!patterns_.emplace(name, block).second) {
                error_ = header.where("pattern '" + name + "' defined twice");
                return false;
            }
            return true;
        }
        if (findInstrument(recipe_, name) >= 0) {
            error_ = header.where("instrument '" + name + "' defined twice");
            return false;
        }
        Instrument instrument;
        instrument.name = name;
        for (const SourceLine& line : block.body)
            if (!parseInstrumentLine(line, instrument, error_)) return false;
        if (instrument.layers.empty()) {
            error_ = header.where("instrument '" + name + "' has no layer");
            return false;
        }
        // Appended once complete. Its position is the index that events store, so instruments must
        // not be reordered after notes are placed.
        recipe_.instruments.push_back(std::move(instrument));
        return true;
    }

    // Both bounds are inclusive. value is written before the range test, so after a failure it may
    // hold the rejected number; the callers stop then. The bounds print with six decimals, as in
    // [0.010000, 600.000000].
    bool oneNumber(const SourceLine& line, double& value, double lo, double hi) {
        if (line.words.size() == 2 && parseNumber(line.words[1], value) && value >= lo && value <= hi)
            return true;
        error_ = line.where(line.words[0] + " takes one number in [" + std::to_string(lo) + ", " +
                            std::to_string(hi) + "]");
        return false;
    }

    bool setting(const SourceLine& line) {
        const std::string& word = line.words[0];
        double value = 0;
        KeyArgs args;
        if (word == "channels") {
            // The range alone would let 1.5 through, hence the two equality tests. The shorter
            // message replaces the one from oneNumber.
            if (!oneNumber(line, value, 1, 2) || (value != 1 && value != 2)) {
                error_ = line.where("channels is 1 or 2");
                return false;
            }
            recipe_.channels = static_cast<int>(value);
            return true;
        }
        if (word == "bitrate") {
            static const int kRates[] = {96, 112, 128, 160, 192, 224, 256, 320};
            if (!oneNumber(line, value, 96, 320)) return false;
            for (int rate : kRates)
                if (value == rate) {
                    recipe_.bitrateKbps = rate;
                    return true;
                }
            error_ = line.where("bitrate is one of 96, 112, 128, 160, 192, 224, 256, 320");
            return false;
        }
        if (word == "length") {
            // Bars cannot be turned into seconds yet, as tempo or bar may come later. If the
            // recipe also gives a length in seconds, the one in bars wins, because finish()
            // overwrites length.
            if (line.words.size() == 3 && line.words[2] == "bars") {
                if (!parseNumber(line.words[1], lengthBars_) || lengthBars_ <= 0) {
                    error_ = line.where("length N bars needs a positive N");
                    return false;
                }
                return true;
            }
            return oneNumber(line, recipe_.length, 0.01, kMaxSeconds);
        }
        if (word == "loop") {
            if (line.words.size() != 1) {
                error_ = line.where("loop takes no value");
                return false;
            }
            recipe_.loop = true;
            return true;
        }
        if (word == "peak") return oneNumber(line, recipe_.peak, 0.05, 0.95);
        if (word == "limit") return oneNumber(line, recipe_.limitDrive, 1.0, 8.0);
        if (word == "fade") return oneNumber(line, recipe_.fadeOut, 0, 10);
        if (word == "tempo") return oneNumber(line, recipe_.tempo, 20, 400);
        if (word == "seed") {
            // 1e15 is below 2^53, so a whole seed in this range is held exactly by the double
            // before the cast.
            if (!oneNumber(line, value, 0, 1e15)) return false;
            recipe_.seed = static_cast<uint64_t>(value);
            return true;
        }
        if (word == "bar") {
            if (!oneNumber(line, value, 1, 32)) return false;
            recipe_.beatsPerBar = static_cast<int>(value);
            return true;
        }
        if (word == "reverb") {
            recipe_.reverb.enabled = true;
            Reverb& r = recipe_.reverb;
            return args.parse(line, 1, {"size", "damp", "width", "predelay", "mix"}, error_) &&
                   args.number("size", r.size, error_) && args.number("damp", r.damp, error_) &&
                   args.number("width", r.width, error_) && args.number("predelay", r.predelay, error_) &&
                   args.number("mix", r.mix, error_);
        }
        if (word == "echo") {
            recipe_.echo.enabled = true;
            Echo& e = recipe_.echo;
            if (!args.parse(line, 1, {"time", "feedback", "damp", "mix"}, error_)) return false;
            std::string time = args.text("time");
            // time=1.5b stores 1.5 in echoBeats_, which finish() makes 0.75 seconds at tempo 120.
            // Without the b the value is in seconds and goes straight into the echo.
            if (!time.empty() && time.back() == 'b') {  // in beats, resolved once the tempo is known
                time.pop_back();
                if (!parseNumber(time, echoBeats_) || echoBeats_ <= 0) {
                    error_ = args.bad("time", "expected seconds or beats (a number followed by b)");
                    return false;
                }
            } else if (!args.number("time", e.time, error_)) {
                return false;
            }
            return args.number("feedback", e.feedback, error_) && args.number("damp", e.damp, error_) &&
                   args.number("mix", e.mix, error_);
        }
        error_ = line.where("unknown setting '" + word + "'");
        return false;
    }

    // The order matters: the length and echo time need the final tempo, and the notes need the
    // full set of instruments and patterns.
    bool finish() {
        const double beat = 60.0 / recipe_.tempo;
        double loopBeats = 0;
        // For 8 bars of 4 beats at tempo 120, beat is 0.5, loopBeats is 32 and length is 16
        // seconds. A length in seconds leaves loopBeats at 0, which turns off the voice length
        // check.
        if (lengthBars_ > 0) {
            if (recipe_.beatsPerBar == 0) {
                error_ = recipe_.name + ": 'length N bars' needs 'bar'";
                return false;
            }
            loopBeats = lengthBars_ * recipe_.beatsPerBar;
            recipe_.length = loopBeats * beat;
        }
        if (echoBeats_ > 0) recipe_.echo.time = echoBeats_ * beat;
        if (recipe_.length <= 0) {
            error_ = recipe_.name + ": no length given";
            return false;
        }
        // Needed although setting() has a range check, because a length in bars does not pass
        // through it.
        if (recipe_.length > kMaxSeconds) {
            error_ = recipe_.name + ": longer than " + std::to_string(int(kMaxSeconds)) + " seconds";
            return false;
        }
        for (const SourceLine& line : placing_) {
            const bool ok = line.words[0] == "hit" ? parseHit(line, recipe_, error_)
                                                   : parseScatter(line, recipe_, error_);
            if (!ok) return false;
        }
        // Voices come after the hits and scatters, so their events follow in the list. They must
        // fill the length exactly only when the recipe loops and its length is in bars.
        for (const SourceBlock& voice : voices_)
            if (!expandVoice(voice, patterns_, recipe_.loop ? loopBeats : 0, recipe_, error_)) return false;
        if (recipe_.events.empty()) {
            error_ = recipe_.name + ": nothing to play";
            return false;
        }
        // Seeds come from the event's place in the list, so this runs last, when the order is
        // final. Adding a note early in the recipe shifts the seeds of the events after it.
        for (size_t i = 0; i < recipe_.events.size(); ++i)
            recipe_.events[i].note.seed = mixSeed(recipe_.seed, i);
        return true;
    }

    Recipe& recipe_;
    std::string& error_;
    std::vector<SourceLine> placing_;
    std::vector<SourceBlock> voices_;
    PatternMap patterns_;
    double lengthBars_ = 0;
    double echoBeats_ = 0;
};

}  // namespace

// Adds to what the recipe already holds and does not reset it, so callers should pass a fresh
// Recipe. A name that is already set is kept, which is how the file stem from loadRecipe survives.
bool parseRecipe(const std::string& text, const std::string& sourceName, const std::filesystem::path& dir,
                 Recipe& recipe, std::string& error) {
    std::vector<SourceLine> lines;
    if (!readSourceLines(text, sourceName, dir, lines, error)) return false;
    if (recipe.name.empty()) recipe.name = sourceName;
    return Parser(recipe, error).run(lines);
}

bool loadRecipe(const std::filesystem::path& file, Recipe& recipe, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.filename().string() + ": cannot read the recipe";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    // Reset after the open test, so an unreadable file leaves the caller's recipe as it was, while
    // a file that fails to parse does not.
    recipe = Recipe();
    recipe.name = file.stem().string();
    return parseRecipe(content.str(), file.filename().string(), file.parent_path(), recipe, error);
}

}  // namespace maho_synth
