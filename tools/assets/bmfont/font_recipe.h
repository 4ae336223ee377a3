// The recipe of a bitmap font: which outline font, which characters, and the baked-in style.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/common/image.h"

namespace assets {

struct FontRecipe {
    std::string fontFile;          ///< file name of the outline font, looked up in the font folder
    int size = 32;                 ///< pixel size of the em
    std::vector<char32_t> chars;   ///< code points to bake, in order, without duplicates
    Rgba fillTop{255, 255, 255, 255};
    Rgba fillBottom{255, 255, 255, 255};  ///< vertical gradient from the cap height to the baseline
    int outline = 0;               ///< outline radius in pixels (0: none)
    Rgba outlineColor{0, 0, 0, 255};
    int shadowX = 0, shadowY = 0;  ///< shadow offset in pixels, y down
    Rgba shadowColor{0, 0, 0, 0};  ///< alpha 0: no shadow
    int spacing = 0;               ///< extra advance after each glyph
    bool monoDigits = false;       ///< digits share one advance, so counting numbers do not wobble
};

/// Parses a recipe: one "keyword values" line each (font, size, chars, space, fill, outline, shadow,
/// spacing, monodigits); '#' starts a comment line. False with the reason and line in error.
bool parseFontRecipe(const std::string& text, FontRecipe& out, std::string& error);

/// Parses "#rrggbb" or "#rrggbbaa".
bool parseColor(const std::string& text, Rgba& out);

}  // namespace assets
