// Reading the pieces of recipe lines: words, key=value arguments, numbers with units, ranges.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace maho_synth {

/// The words of a line, without its comment (a '#' at the start of a word starts a comment, so
/// note names such as "c#4" stay whole).
std::vector<std::string> splitWords(std::string_view line);

/// A number, optionally with a unit: "ms" and "s" for times (seconds result), "dB" for levels
/// (linear result). False when the text is not exactly one such number.
bool parseNumber(std::string_view text, double& value);

/// Two numbers written "lo..hi"; a single number gives lo == hi.
bool parseRange(std::string_view text, double& lo, double& hi);

/// Numbers separated by ':'; false when a part is not a number or there are too many or too few.
bool parseColonList(std::string_view text, size_t minCount, size_t maxCount, std::vector<double>& values);

/// Splits "key=value"; false when the word has no '='.
bool splitKeyValue(const std::string& word, std::string& key, std::string& value);

/// MIDI number of a note name such as "c4", "f#3", "bb2" or (with the octave omitted) "e";
/// c4 is 60. False when the text is not a note name.
bool parseNoteName(std::string_view text, int defaultOctave, int& midi);

}  // namespace maho_synth
