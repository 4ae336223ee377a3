// Reading the BMFont text format.
#include "engine/format/bmfont_config.h"

#include <cstdlib>

namespace eng {
namespace {

// The key=value pairs of one line after its tag; quoted values keep their spaces.
std::map<std::string, std::string, std::less<>> pairsOf(std::string_view line) {
    std::map<std::string, std::string, std::less<>> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        const std::string key(line.substr(keyStart, i - keyStart));
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            const size_t end = close == std::string_view::npos ? line.size() : close;
            value = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = std::string(line.substr(valueStart, i - valueStart));
        }
        out[key] = value;
    }
    return out;
}

int intOf(const std::map<std::string, std::string, std::less<>>& pairs, std::string_view key) {
    auto it = pairs.find(key);
    return it == pairs.end() ? 0 : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

}  // namespace

bool BMFontConfiguration::parse(std::string_view text) {
    bool haveCommon = false;
    int pageCount = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t space = line.find(' ');
        const std::string_view tag = line.substr(0, space);
        const auto pairs =
            pairsOf(space == std::string_view::npos ? std::string_view() : line.substr(space + 1));
        if (tag == "info") {
            auto it = pairs.find("face");
            if (it != pairs.end()) face = it->second;
            size = intOf(pairs, "size");
        } else if (tag == "common") {
            haveCommon = true;
            lineHeight = intOf(pairs, "lineHeight");
            base = intOf(pairs, "base");
            scaleW = intOf(pairs, "scaleW");
            scaleH = intOf(pairs, "scaleH");
            pageCount = intOf(pairs, "pages");
        } else if (tag == "page") {
            const int id = intOf(pairs, "id");
            auto it = pairs.find("file");
            if (id < 0 || id > 255 || it == pairs.end()) return false;
            if (pages.size() <= static_cast<size_t>(id)) pages.resize(static_cast<size_t>(id) + 1);
            pages[static_cast<size_t>(id)] = it->second;
        } else if (tag == "char") {
            BMFontGlyph g;
            const int id = intOf(pairs, "id");
            g.x = intOf(pairs, "x");
            g.y = intOf(pairs, "y");
            g.width = intOf(pairs, "width");
            g.height = intOf(pairs, "height");
            g.xOffset = intOf(pairs, "xoffset");
            g.yOffset = intOf(pairs, "yoffset");
            g.xAdvance = intOf(pairs, "xadvance");
            g.page = intOf(pairs, "page");
            if (id < 0 || g.width < 0 || g.height < 0) continue;
            glyphs[static_cast<char32_t>(id)] = g;
        } else if (tag == "kerning") {
            const int first = intOf(pairs, "first"), second = intOf(pairs, "second");
            if (first >= 0 && second >= 0) {
                kernings[{static_cast<char32_t>(first), static_cast<char32_t>(second)}] =
                    intOf(pairs, "amount");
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
