// The contact sheet: one picture of every built sheet frame, bitmap font and composed koma.
#pragma once

#include <string>

#include "tools/assets/common/image.h"

namespace assets {

/// Draws the contact sheet of the resource tree at resourcesDir (sheets at its top level, fonts
/// under fonts/). False, with a diagnostic, when a sheet, font or texture present cannot be read.
bool drawContactSheet(const std::string& resourcesDir, Image& out);

}  // namespace assets
