// Previews of the art as the screens use it: tinted buttons with their icons, stretched frames,
// and mock-ups of the title (one per area map), award and match screens.
#pragma once

#include <string>

#include "tools/assets/common/koma_compose.h"
#include "tools/assets/contact/text_draw.h"

namespace assets {

/// Every button icon on the standard and the small button, tinted with the house colour.
Image buttonPreview(TextDraw& text, const FrameSet& frames, int width);

/// Every nine-slice frame at its own size with its centre marked, and stretched as a screen uses it.
Image nineSlicePreview(TextDraw& text, const FrameSet& frames, int width);

/// The title screen of each area (its map, buttons, panels and status), the award screen and a
/// match screen, side by side at full size; maps are read from resourcesDir.
Image screenPreview(TextDraw& text, const FrameSet& frames, const std::string& resourcesDir, int width);

}  // namespace assets
