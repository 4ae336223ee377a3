// Composes a koma from its sheet frames the way the match screen stacks its sprites.
#pragma once

#include <string>

#include "tools/assets/common/image.h"
#include "tools/assets/common/sheet_reader.h"

namespace assets {

/// The word of each tribe, vocation and the rear key of each room, in table order.
extern const char* const kTribeWords[5];
extern const char* const kVocationWords[4];
extern const char* const kRearKeys[10];

/// Draws one koma lying flat and face up (or face down with the rear when tribe is 255) with its
/// lower-left corner at (x, bottom) of dst, y growing downwards in dst. The face stack is: side (grey
/// 232, 8 up), inner, vocation (black, centred at (60, 50)), base, grade (black, centred at (22, 24)),
/// hollow at opacity 88. Missing frames are skipped; returns false when any was missing.
bool composeKoma(Image& dst, const FrameSet& frames, int tribe, int vocation, int grade, int rearIndex,
                 float x, float bottom, float scale);

}  // namespace assets
