// Draws the pictures of the documents with the match screen's own koma art.
#pragma once

#include "tools/assets/common/image.h"
#include "tools/assets/common/sheet_reader.h"
#include "tools/assets/docbuild/picture_list.h"

namespace assets {

/// The scale of the koma in the documents' pictures (a face of 120 units shows 60 pixels wide).
inline constexpr float kDocKomaScale = 0.5f;
/// How strongly a cell outside a hand's cells shows (0..1).
inline constexpr float kFadedAlpha = 0.3f;

/// A box as the match screen lays it out (faces 120 units on cells 130 apart) or a row of koma at
/// the same pitch, each stacked as the match screen stacks it, scaled by kDocKomaScale; cells not
/// marked are faded. False when a koma frame is missing from frames (the picture is still made).
bool drawPicture(const FrameSet& frames, const PicturePlan& plan, Image& out);

}  // namespace assets
