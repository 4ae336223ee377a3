// The parts of the recipe parser that place notes in time: single hits, scattered hits and note
// sequences (voices and their patterns).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/assets/synth/recipe.h"
#include "tools/assets/synth/source_lines.h"

namespace maho_synth {

/// A block of lines between a header ("voice ..." or "pattern ...") and its "end".
struct SourceBlock {
    SourceLine header;
    std::vector<SourceLine> body;
};

using PatternMap = std::map<std::string, SourceBlock>;

/// Index of the instrument called name, or -1.
int findInstrument(const Recipe& recipe, const std::string& name);

/// "hit INSTRUMENT at= note=|hz= len= vel= pan= reverb= echo=": adds one event.
bool parseHit(const SourceLine& line, Recipe& recipe, std::string& error);

/// "scatter INSTRUMENT count= from= to= ...": adds count events spread over a time span.
bool parseScatter(const SourceLine& line, Recipe& recipe, std::string& error);

/// Adds the events of a voice. When loopBeats > 0 the voice must last exactly that many beats.
bool expandVoice(const SourceBlock& voice, const PatternMap& patterns, double loopBeats, Recipe& recipe,
                 std::string& error);

}  // namespace maho_synth
