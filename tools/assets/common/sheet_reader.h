// Reads a sprite-sheet plist back and cuts its frames out of the texture.
#pragma once

#include <map>
#include <string>

#include "tools/assets/common/image.h"

namespace assets {

/// One frame entry of a sheet plist, as written by the packer.
struct SheetFrameInfo {
    int x = 0, y = 0, w = 0, h = 0;   ///< "frame": position in the texture and trimmed size as shown
    double offsetX = 0, offsetY = 0;  ///< "offset"
    bool rotated = false;             ///< "rotated": stored turned 90 degrees clockwise
    int colorX = 0, colorY = 0, colorW = 0, colorH = 0;  ///< "sourceColorRect"
    int sourceW = 0, sourceH = 0;                        ///< "sourceSize"
};

struct SheetInfo {
    std::string textureFileName;
    int width = 0, height = 0;  ///< metadata "size"
    int format = 0;
    std::map<std::string, SheetFrameInfo> frames;
};

/// Parses a sheet plist; false with a reason in error when a key is missing or malformed.
bool readSheetPlist(const std::string& path, SheetInfo& out, std::string& error);

/// Checks that every frame lies inside a texture of the sheet's size and that offset, trimmed rectangle
/// and source size agree; false with the first problem in error.
bool checkSheetGeometry(const SheetInfo& sheet, std::string& error);

/// The frame at its untrimmed size, as the engine shows it.
Image extractFrame(const Image& texture, const SheetFrameInfo& frame);

/// Frames by name ("koma_shine.png"), each at its untrimmed size.
using FrameSet = std::map<std::string, Image>;

/// Every frame of a built sheet (its plist and the texture beside it), cut out at its untrimmed
/// size. False, with the reason in error, when the plist or the texture cannot be read or their
/// geometry does not agree; textureName gets the texture's file name.
bool readSheetFrames(const std::string& plistPath, FrameSet& frames, std::string& textureName,
                     std::string& error);

/// Parses "{a,b}" (count 2) or "{{a,b},{c,d}}" (count 4) into numbers; false when malformed.
bool parseBraceNumbers(const std::string& text, double* values, int count);

}  // namespace assets
