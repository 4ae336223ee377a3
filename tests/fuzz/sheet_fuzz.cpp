// Fuzzes the sprite-sheet reader: any property list must give a sheet or none without a fault,
// and every frame it gives must have a size and finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/format/sprite_sheet.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSilenced(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The number reader alone, on the raw text.
    float numbers[4];
    eng::parseSheetNumbers(text, numbers, 4);

    const eng::Value root = eng::readPlistValueString(text);
    if (!root.isMap()) return 0;
    const eng::SpriteSheet sheet = eng::readSpriteSheet(root.asValueMap());
    for (const eng::SpriteSheetFrame& frame : sheet.frames) {
        check(frame.rect.size.width > 0.0f && frame.rect.size.height > 0.0f);
        check(finite(frame.rect.origin.x) && finite(frame.rect.origin.y));
        check(finite(frame.rect.size.width) && finite(frame.rect.size.height));
        check(finite(frame.offset.x) && finite(frame.offset.y));
        check(finite(frame.originalSize.width) && finite(frame.originalSize.height));
    }
    return 0;
}
