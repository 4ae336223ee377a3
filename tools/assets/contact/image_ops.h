// Pixel operations the previews need beyond the shared kit: resampling, mirroring and nine-slices.
#pragma once

#include "tools/assets/common/image.h"

namespace assets {

/// A cap-inset rectangle of a nine-slice frame: the stretchable centre, y down from the top left.
struct Insets {
    int x = 0, y = 0, w = 0, h = 0;
};

/// src resampled to w x h (bilinear on premultiplied colour, so transparent pixels do not bleed).
Image resized(const Image& src, int w, int h);

/// src mirrored left to right and/or top to bottom.
Image mirrored(const Image& src, bool horizontal, bool vertical);

/// The frame drawn as the engine's nine-slice sprite at w x h with its top-left corner at (x, y):
/// corners kept, edges stretched along one axis, the centre along both; borders shrink in
/// proportion when the size is smaller than two borders.
void drawNineSlice(Image& dst, const Image& frame, const Insets& insets, int x, int y, int w, int h,
                   Rgba tint = {255, 255, 255, 255}, float alpha = 1.0f);

/// Draws src centred on (cx, cy), scaled and tinted.
void drawCentred(Image& dst, const Image& src, float cx, float cy, float scale = 1.0f,
                 Rgba tint = {255, 255, 255, 255}, float alpha = 1.0f);

}  // namespace assets
