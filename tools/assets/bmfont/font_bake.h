// Bakes a recipe into a bitmap font: glyph pictures with fill, outline and shadow on one page.
#pragma once

#include <string>

#include "tools/assets/bmfont/font_recipe.h"
#include "tools/assets/common/bmfont.h"
#include "tools/assets/common/image.h"

namespace assets {

/// Renders every character of the recipe from the outline font at fontPath and packs them on one
/// power-of-two page named pageFile. False (with a diagnostic) when the font cannot be read, a
/// character is missing from it, or the glyphs do not fit a 2048 x 2048 page.
bool bakeFont(const FontRecipe& recipe, const std::string& fontPath, const std::string& pageFile, BmFont& font,
              Image& page);

}  // namespace assets
