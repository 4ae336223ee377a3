// The gallery's pictures and fonts, drawn in code and written to a temporary folder, so the
// gallery needs nothing but the engine (and an installed TrueType font for its text).
#pragma once

#include <string>

namespace gallery {

/// What the gallery made, as full paths ("" for what could not be made).
struct Assets {
    std::string folder;
    std::string sheet;       ///< "gallery_sheet.plist": tiles, a frame stored turned, a trimmed frame
    std::string frame9;      ///< "gallery_frame9.png": a 48 x 48 frame with 16-unit borders
    std::string ttf;         ///< an installed TrueType font (M+ 1 when there is one)
    std::string bitmapFont;  ///< "gallery_font.fnt": a bitmap font rendered from the TrueType font
};

/// Draws everything into a new temporary folder.
Assets makeAssets();
/// Removes the folder.
void removeAssets(const Assets& assets);

}  // namespace gallery
