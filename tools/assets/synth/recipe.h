// A sound recipe: output format, instruments, the notes placed in time and the room effects.
// Recipes are text files (see README "How sounds are made"); this is their parsed form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assets/synth/instrument.h"
#include "tools/assets/synth/space.h"

namespace maho_synth {

/// One note of one instrument placed in time, ready to render.
struct Event {
    int instrument = 0;  ///< index into Recipe::instruments
    double time = 0;     ///< seconds from the start of the sound
    Note note;
    double pan = 0;          ///< -1 left .. 1 right (mono sounds ignore it)
    double reverbSend = -1;  ///< below 0: the reverb's default mix
    double echoSend = -1;    ///< below 0: the echo's default mix
};

struct Recipe {
    std::string name;  ///< the sound's name, the recipe file's stem
    int channels = 1;
    int bitrateKbps = 96;
    double length = 0;        ///< seconds; the decoded file has exactly this many samples' worth
    bool loop = false;        ///< seamless loop: tails wrap around and the file joins itself
    double peak = 0.89;       ///< linear peak after normalisation
    double limitDrive = 1.0;  ///< how far the mix is pushed into the peak limiter (1: not at all)
    double fadeOut = 0.02;    ///< seconds of fade at the end of a sound that does not loop
    uint64_t seed = 1;
    double tempo = 120;   ///< beats per minute for the note sequences
    int beatsPerBar = 0;  ///< when set, bar lines in sequences are checked against it
    Reverb reverb;
    Echo echo;
    std::vector<Instrument> instruments;
    std::vector<Event> events;

    /// Number of samples (per channel) of the rendered sound.
    size_t frameCount() const;
};

/// Parses recipe text. sourceName names it in messages; includes are resolved against dir.
/// On failure returns false and sets error to "file:line: what is wrong".
bool parseRecipe(const std::string& text, const std::string& sourceName, const std::filesystem::path& dir,
                 Recipe& recipe, std::string& error);

/// Reads and parses a recipe file; the recipe's name is the file's stem.
bool loadRecipe(const std::filesystem::path& file, Recipe& recipe, std::string& error);

}  // namespace maho_synth
