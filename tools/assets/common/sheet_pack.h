// Packs frames into one power-of-two texture and describes them in the sprite-sheet plist.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/common/image.h"

namespace assets {

/// One frame to pack: its name ("gu_btn_back.png") and its untrimmed picture.
struct SourceFrame {
    std::string name;
    Image image;
};

/// Where a frame ended up. Sizes are in pixels of the untrimmed frame as shown (never rotated);
/// a rotated frame occupies h x w pixels of the texture, turned 90 degrees clockwise.
struct PackedFrame {
    std::string name;
    int x = 0, y = 0;          ///< top-left corner of the frame's pixels in the texture
    int w = 0, h = 0;          ///< trimmed size
    bool rotated = false;      ///< stored turned 90 degrees clockwise
    int trimX = 0, trimY = 0;  ///< top-left corner of the trimmed rectangle in the untrimmed frame
    int sourceW = 0, sourceH = 0;
    /// Centre of the trimmed rectangle relative to the untrimmed centre, y up (the plist's offset).
    double offsetX() const { return trimX + w / 2.0 - sourceW / 2.0; }
    double offsetY() const { return sourceH / 2.0 - (trimY + h / 2.0); }
};

struct Sheet {
    Image texture;
    std::vector<PackedFrame> frames;  ///< sorted by name
};

struct PackOptions {
    int padding = 2;            ///< pixels around each frame, filled by repeating its edge pixels
    int maxSize = 2048;         ///< largest texture side
    bool allowRotation = true;  ///< frames taller than wide may be stored turned
    bool trim = true;           ///< cut fully transparent borders
};

/// The smallest rectangle of pixels with non-zero alpha as (x, y, w, h); a fully transparent
/// image keeps its top-left pixel so that every frame has a size.
void opaqueBounds(const Image& image, int& x, int& y, int& w, int& h);

/// Packs the frames (names must be unique) into the smallest power-of-two texture that holds them.
/// The result does not depend on the order of the input. False when they do not fit maxSize.
bool packSheet(std::vector<SourceFrame> frames, const PackOptions& options, Sheet& out);

/// The sheet's plist text: frames (frame, offset, rotated, sourceColorRect, sourceSize) and metadata
/// (format 2, size, textureFileName, premultiplyAlpha false: the texture holds straight alpha).
std::string sheetPlistText(const Sheet& sheet, const std::string& textureFileName);

/// Text escaped for an XML element.
std::string xmlEscape(const std::string& text);

}  // namespace assets
