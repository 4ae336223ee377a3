// Words, numbers and note names of recipe lines.
#include "tools/assets/synth/text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace maho_synth {

// Cuts recipe lines into words and reads the numbers, ranges, lists, pairs and note names in them.
// parseRange and parseColonList split at their separators and hand each part to parseNumber, so
// each part may have its own unit; parseNumber strips the unit and leaves the digits to
// plainNumber. Bad text gives false, and the number readers may have changed their outputs by
// then.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

namespace {

bool plainNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    // std::from_chars takes a minus sign but no leading plus.
    if (text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The whole text must be used up, and isfinite refuses the "inf" and "nan" that from_chars
    // accepts.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

bool parseNumber(std::string_view text, double& value) {
    if (endsWith(text, "dB")) {
        if (!plainNumber(text.substr(0, text.size() - 2), value)) return false;
        // Decibels become an amplitude factor: 0dB gives 1, 20dB gives 10 and -20dB gives 0.1.
        value = std::pow(10.0, value / 20.0);
        return true;
    }
    // Must be tested before "s": "250ms" also ends in "s", and cutting only that would leave
    // "250m", which is no number. Here it gives 0.25.
    if (endsWith(text, "ms")) {
        if (!plainNumber(text.substr(0, text.size() - 2), value)) return false;
        value /= 1000.0;
        return true;
    }
    if (endsWith(text, "s")) return plainNumber(text.substr(0, text.size() - 1), value);
    return plainNumber(text, value);
}

bool parseRange(std::string_view text, double& lo, double& hi) {
    const size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        if (!parseNumber(text, lo)) return false;
        hi = lo;
        return true;
    }
    // Cuts at the first "..", so "0.5..2" gives 0.5 and 2. The order is not checked, so lo may be
    // above hi.
    return parseNumber(text.substr(0, dots), lo) && parseNumber(text.substr(dots + 2), hi);
}

bool parseColonList(std::string_view text, size_t minCount, size_t maxCount, std::vector<double>& values) {
    values.clear();
    while (true) {
        const size_t colon = text.find(':');
        double v = 0;
        // Without a colon, substr(0, npos) takes the whole rest. A trailing colon leaves an empty
        // part, which is refused.
        if (!parseNumber(text.substr(0, colon), v)) return false;
        values.push_back(v);
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    return values.size() >= minCount && values.size() <= maxCount;
}

bool splitKeyValue(const std::string& word, std::string& key, std::string& value) {
    const size_t eq = word.find('=');
    // The first '=' splits, so "a=b=c" gives "a" and "b=c". An empty value passes, an empty key
    // does not.
    if (eq == std::string::npos || eq == 0) return false;
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

bool parseNoteName(std::string_view text, int defaultOctave, int& midi) {
    static const int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.empty() || text[0] < 'a' || text[0] > 'g') return false;
    int pc = kPitchClass[text[0] - 'a'];
    size_t i = 1;
    // A 'b' in second place is a flat, so "bb2" is b flat: 11 - 1 + 12 * 3 = 46.
    if (i < text.size() && (text[i] == '#' || text[i] == 'b')) {
        pc += text[i] == '#' ? 1 : -1;
        ++i;
    }
    int octave = defaultOctave;
    if (i < text.size()) {
        const char* end = text.data() + text.size();
        const auto result = std::from_chars(text.data() + i, end, octave);
        if (result.ec != std::errc() || result.ptr != end) return false;
    }
    if (octave < -1 || octave > 9) return false;
    // pc may be -1 or 12 here, which moves into the neighbouring octave: "cb4" gives 60 - 1 = 59,
    // the same as "b3".
    midi = 12 * (octave + 1) + pc;
    return true;
}

}  // namespace maho_synth
