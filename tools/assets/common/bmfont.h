// The BMFont text format: a description of the glyphs of a bitmap font, written and read back.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace assets {

/// One glyph: its rectangle on a page and how it sits on the line (yoffset from the line top).
struct BmGlyph {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

struct BmFont {
    std::string face;
    int size = 0;
    int outline = 0;
    int lineHeight = 0;
    int base = 0;  ///< distance from the line top to the baseline
    int scaleW = 0, scaleH = 0;
    std::vector<std::string> pages;  ///< page image files, relative to the .fnt file
    std::map<int, BmGlyph> glyphs;
    std::map<std::pair<int, int>, int> kernings;  ///< (first, second) -> amount
};

/// The .fnt text (info, common, page, chars, char, kernings, kerning lines).
std::string bmFontText(const BmFont& font);

/// Parses .fnt text; false with a reason in error when a required line or value is missing.
bool parseBmFont(const std::string& text, BmFont& out, std::string& error);

/// Reads and parses a .fnt file.
bool readBmFontFile(const std::string& path, BmFont& out, std::string& error);

}  // namespace assets
