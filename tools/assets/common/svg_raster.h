// Rasterises an SVG file at one design unit per pixel.
#pragma once

#include <string>

#include "tools/assets/common/image.h"

namespace assets {

/// Renders the SVG at its own width and height (1 unit = 1 pixel) into straight-alpha RGBA.
/// False when the file cannot be read or parsed, or has no size.
bool rasteriseSvg(const std::string& path, Image& out);

}  // namespace assets
