// Snapshots of every particle file, simulated the way the engine's particle systems move.
#pragma once

#include <string>

#include "tools/assets/common/image.h"
#include "tools/assets/contact/text_draw.h"

namespace assets {

/// One row per particle file under resourcesDir/particle: the texture, then the system drawn at
/// a few moments after it starts, on the backdrop of the screen that shows it. False, with a
/// diagnostic, when a particle file cannot be read.
bool particlePreview(TextDraw& text, const std::string& resourcesDir, int width, Image& out);

}  // namespace assets
