// Reading the BMFont text format.
#include "engine/format/bmfont_config.h"

#include <cstdlib>

namespace eng {
namespace {

// The key=value pairs of a line, as views of it; a key given twice means its last value.
using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;

constexpr long kLastCodePoint = 0x10FFFF;

const std::string_view* find(const Pairs& pairs, std::string_view key) {
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        if (it->first == key) return &it->second;
    }
    return nullptr;
}

// The key=value pairs of one line after its tag; quoted values keep their spaces.
void readPairs(std::string_view line, Pairs& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        const std::string_view key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            const size_t end = close == std::string_view::npos ? line.size() : close;
            value = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        out.emplace_back(key, value);
    }
}

// The leading integer of a value (0 when it has none, or when the key is missing), as strtol
// reads it: a long, so that a number too large for an int shows as such instead of wrapping.
long longOf(const Pairs& pairs, std::string_view key) {
    const std::string_view* value = find(pairs, key);
    if (!value) return 0;
    // strtol reads up to a terminator: a copy ends the value (on the stack, as numbers are short).
    char digits[32];
    if (value->size() >= sizeof digits) return std::strtol(std::string(*value).c_str(), nullptr, 10);
    value->copy(digits, value->size());
    digits[value->size()] = '\0';
    return std::strtol(digits, nullptr, 10);
}

bool inRange(long value) {
    return value >= -kMaxBMFontNumber && value <= kMaxBMFontNumber;
}

// Reads the numbers of `keys` into `out`; false when one lies beyond kMaxBMFontNumber.
template <size_t N>
bool numbersOf(const Pairs& pairs, const char* const (&keys)[N], int* const (&out)[N]) {
    for (size_t i = 0; i < N; ++i) {
        const long value = longOf(pairs, keys[i]);
        if (!inRange(value)) return false;
        *out[i] = static_cast<int>(value);
    }
    return true;
}

bool isCodePoint(long id) {
    return id >= 0 && id <= kLastCodePoint;
}

}  // namespace

bool BMFontConfiguration::parse(std::string_view text) {
    bool haveCommon = false;
    int pageCount = 0;
    Pairs pairs;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t space = line.find(' ');
        const std::string_view tag = line.substr(0, space);
        readPairs(space == std::string_view::npos ? std::string_view() : line.substr(space + 1), pairs);
        if (tag == "info") {
            if (const std::string_view* value = find(pairs, "face")) face = std::string(*value);
            if (!numbersOf(pairs, {"size"}, {&size})) return false;
        } else if (tag == "common") {
            haveCommon = true;
            if (!numbersOf(pairs, {"lineHeight", "base", "scaleW", "scaleH", "pages"},
                           {&lineHeight, &base, &scaleW, &scaleH, &pageCount}))
                return false;
        } else if (tag == "page") {
            const long id = longOf(pairs, "id");
            const std::string_view* file = find(pairs, "file");
            if (id < 0 || id > 255 || !file) return false;
            if (pages.size() <= static_cast<size_t>(id)) pages.resize(static_cast<size_t>(id) + 1);
            pages[static_cast<size_t>(id)] = std::string(*file);
        } else if (tag == "char") {
            BMFontGlyph g;
            const long id = longOf(pairs, "id");
            const bool readable =
                numbersOf(pairs, {"x", "y", "width", "height", "xoffset", "yoffset", "xadvance", "page"},
                          {&g.x, &g.y, &g.width, &g.height, &g.xOffset, &g.yOffset, &g.xAdvance, &g.page});
            if (!readable || !isCodePoint(id) || g.width < 0 || g.height < 0) continue;
            glyphs[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            const long first = longOf(pairs, "first"), second = longOf(pairs, "second");
            const long amount = longOf(pairs, "amount");
            if (isCodePoint(first) && isCodePoint(second) && inRange(amount)) {
                kernings[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                    static_cast<int>(amount);
            }
        }
    }
    if (!haveCommon || pages.empty()) return false;
    if (pageCount > 0 && static_cast<size_t>(pageCount) > pages.size()) return false;
    for (const std::string& page : pages) {
        if (page.empty()) return false;
    }
    for (const auto& [id, g] : glyphs) {
        if (g.page < 0 || static_cast<size_t>(g.page) >= pages.size()) return false;
    }
    return true;
}

const BMFontGlyph* BMFontConfiguration::glyph(char32_t c) const {
    auto it = glyphs.find(c);
    return it == glyphs.end() ? nullptr : &it->second;
}

int BMFontConfiguration::kerning(char32_t first, char32_t second) const {
    if (kernings.empty()) return 0;
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

}  // namespace eng
