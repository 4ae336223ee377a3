// The BMFont text format read into plain data: pages, characters and kerning pairs.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

/// The largest magnitude a number of a character or kerning line may have (pixels): far beyond
/// any real page, and small enough that sums of a glyph's numbers stay well inside an int.
inline constexpr int kMaxBMFontNumber = 1 << 16;

/// One character of a bitmap font: its rectangle on a page (pixels, y down) and its placement.
struct BMFontGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0;  ///< from the pen position and the line's top to the picture
    int xAdvance = 0;
    int page = 0;
};

/// A parsed ".fnt" text file ("info", "common", "page", "chars", "char", "kernings", "kerning"
/// lines of key=value pairs; quoted values may hold spaces).
struct BMFontConfiguration {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;  ///< file names by page id, relative to the .fnt file
    std::unordered_map<char32_t, BMFontGlyph> glyphs;
    std::map<std::pair<char32_t, char32_t>, int> kernings;

    /// Reads the text of a .fnt file. False when it has no "common" line, no page, a character
    /// that points at a page that does not exist, or an "info" or "common" number beyond
    /// kMaxBMFontNumber. A character or kerning pair whose id is no code point, whose size is
    /// negative or whose numbers lie beyond kMaxBMFontNumber is left out.
    bool parse(std::string_view text);
    const BMFontGlyph* glyph(char32_t c) const;
    int kerning(char32_t first, char32_t second) const;
};

}  // namespace eng
