// TrueType fonts through SDL2_ttf, opened per file and pixel size, the most recently used kept open.
#pragma once

#include <cstddef>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

/// How many fonts (file and pixel size) stay open at most. Each open face keeps its tables and
/// its glyph cache (some 80 to 180 kB); texts that pick their size to fit would otherwise open
/// new sizes for as long as the game runs.
inline constexpr size_t kMaxOpenTrueTypeFonts = 16;

/// The font of a file at a pixel size, opened on first use; none when it cannot be opened. Once
/// more than `kMaxOpenTrueTypeFonts` are open the least recently asked for closes: the pointer
/// is good until the next call of this function, not longer (ask again instead of keeping it).
TTF_Font* getTrueTypeFont(const std::string& fullPath, int pixelSize);
/// How many fonts are open now.
size_t getOpenTrueTypeFontCount();
/// Closes every font opened so far.
void closeTrueTypeFonts();

}  // namespace eng
