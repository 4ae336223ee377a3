// TrueType fonts through SDL2_ttf, opened once per file and pixel size.
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

/// The font of a file at a pixel size, opened on first use and kept; none when it cannot be opened.
TTF_Font* getTrueTypeFont(const std::string& fullPath, int pixelSize);
/// Closes every font opened so far.
void closeTrueTypeFonts();

}  // namespace eng
