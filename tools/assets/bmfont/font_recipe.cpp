// Font recipe parsing.
#include "tools/assets/bmfont/font_recipe.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace assets {

// Turns recipe text into a FontRecipe line by line, stopping at the first line that cannot be
// read. The keyword picks a branch, which converts its values with small helpers for numbers,
// UTF-8 text and colours; character lines add up, while a repeated setting takes its last value. A
// colour of seven characters gets alpha 255, and one of nine carries alpha in its lowest byte, so
// #11223380 becomes 0x11, 0x22, 0x33 with alpha 0x80.
bool parseColor(const std::string& text, Rgba& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
    if (*end != '\0') return false;
    if (text.size() == 7) {
        out = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
    } else {
        out = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
               static_cast<uint8_t>(v)};
    }
    return true;
}

namespace {

// Decodes UTF-8 into code points; false on a malformed sequence.
bool decodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A one-byte character passes because the limit is raised by one for it. A longer sequence
        // must have its last byte inside the string, or the loop below would read past the end.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) return false;
        // The mask keeps the payload bits of the lead byte. For E3 81 82, extra is 2 and the mask
        // 0x0f leaves 3; the two following bytes then make 0xC1 and 0x3042.
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char n = s[i + k];
            if ((n & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3f);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // An empty string needs its own test, since strtol stops at its terminator as if all had been
    // read. The range test also catches overflow, which strtol clamps to the limits of long, and
    // makes the narrowing to int lossless.
    if (s.empty() || *end != '\0' || v < -4096 || v > 4096) return false;
    out = static_cast<int>(v);
    return true;
}

void addChars(std::vector<char32_t>& list, const std::vector<char32_t>& more) {
    for (char32_t c : more)
        if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

}  // namespace

bool parseFontRecipe(const std::string& text, FontRecipe& out, std::string& error) {
    out = FontRecipe();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream words(line.substr(start));
        std::string key;
        words >> key;
        std::vector<std::string> v;
        for (std::string w; words >> w;) v.push_back(w);
        bool ok = true;
        if (key == "font" && v.size() == 1) {
            out.fontFile = v[0];
        } else if (key == "size" && v.size() == 1) {
            ok = toInt(v[0], out.size) && out.size >= 4 && out.size <= 512;
        } else if (key == "chars" && !v.empty()) {
            // The rest of the line, spaces excluded ("space yes" adds the space).
            std::vector<char32_t> cps;
            std::string all;
            for (const std::string& w : v) all += w;
            if (all == "ascii") {
                for (char32_t c = 33; c < 127; ++c) cps.push_back(c);
            } else {
                ok = decodeUtf8(all, cps);
            }
            addChars(out.chars, cps);
        } else if (key == "space" && v.size() == 1 && v[0] == "yes") {
            addChars(out.chars, {U' '});
        } else if (key == "fill" && (v.size() == 1 || v.size() == 2)) {
            // With a single colour v[0] and v.back() are the same word, so both ends of the
            // gradient match and the fill is flat.
            ok = parseColor(v[0], out.fillTop) && parseColor(v.back(), out.fillBottom);
        } else if (key == "outline" && v.size() == 2) {
            ok = toInt(v[0], out.outline) && out.outline >= 0 && out.outline <= 32 && parseColor(v[1], out.outlineColor);
        } else if (key == "shadow" && v.size() == 3) {
            ok = toInt(v[0], out.shadowX) && toInt(v[1], out.shadowY) && parseColor(v[2], out.shadowColor) &&
                 std::abs(out.shadowX) <= 32 && std::abs(out.shadowY) <= 32;
        } else if (key == "spacing" && v.size() == 1) {
            ok = toInt(v[0], out.spacing);
        } else if (key == "monodigits" && v.size() == 1) {
            out.monoDigits = v[0] == "yes";
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    if (out.fontFile.empty() || out.chars.empty()) {
        error = "a recipe needs a font and chars";
        return false;
    }
    // Sorting must wait until the last line, because several chars and space lines may each
    // append; addChars has already dropped duplicates.
    std::sort(out.chars.begin(), out.chars.end());
    return true;
}

}  // namespace assets
