// Sprite sheets read into plain data: each frame's rectangle, offset, rotation and sizes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/value.h"

namespace eng {

/// One frame of a sheet, as the sheet gives it (see SpriteFrame for what the numbers mean).
struct SpriteSheetFrame {
    std::string name;
    Rect rect;  ///< texture pixels, y down; width and height as the frame is shown
    Vec2 offset;
    Size originalSize;
    bool rotated = false;
};

/// The contents of a sheet: an XML property list whose "frames" maps each frame name to "frame"
/// "{{x,y},{w,h}}", "offset" "{x,y}", "rotated" and "sourceSize" "{w,h}" (format 3: "textureRect",
/// "spriteOffset", "textureRotated", "spriteSourceSize"), and whose "metadata" holds "format",
/// "textureFileName" (or "realTextureFileName") and "premultiplyAlpha".
struct SpriteSheet {
    int format = 0;
    bool premultiplyAlpha = false;
    std::string textureFileName;           ///< "" when the metadata names none
    std::vector<SpriteSheetFrame> frames;  ///< in the order of their names
};

/// Reads the frames and metadata of a sheet's contents. A frame without a size, or with a number
/// that is not finite (one beyond a float's range), is left out.
SpriteSheet readSpriteSheet(const ValueMap& sheet);

/// Reads "{a,b}" or "{{a,b},{c,d}}" into up to four numbers (missing ones are 0).
void parseSheetNumbers(std::string_view text, float* out, int count);

}  // namespace eng
