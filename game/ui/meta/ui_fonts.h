// The game's fonts, by use.
#pragma once

namespace CxUiFont {
/// Texts (TrueType, Latin and Japanese).
inline constexpr const char* kText = "fonts/mplus-1p-medium.ttf";
/// Captions and names (bitmap, ASCII).
inline constexpr const char* kCaption = "fonts/font_alkana_01.fnt";
/// Numbers: counters, scores, the clock.
inline constexpr const char* kNumber = "fonts/font_number_01.fnt";
/// The large finishing place.
inline constexpr const char* kNumberLarge = "fonts/font_number_02.fnt";
}  // namespace CxUiFont
