// Reading sprite sheets.
#include "engine/format/sprite_sheet.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"

namespace eng {
namespace {

// A string with too few numbers leaves the rest at 0, so a missing rectangle has no size and
// readSpriteSheet drops the frame.
Rect rectFrom(const Value& v) {
    float n[4];
    parseSheetNumbers(v.stringRef(), n, 4);
    return Rect(n[0], n[1], n[2], n[3]);
}

Vec2 pointFrom(const Value& v) {
    float n[2];
    parseSheetNumbers(v.stringRef(), n, 2);
    return Vec2(n[0], n[1]);
}

Size sizeFrom(const Value& v) {
    float n[2];
    parseSheetNumbers(v.stringRef(), n, 2);
    return Size(n[0], n[1]);
}

// Covers the eight numbers taken from text; the name and the rotated flag need no test.
bool finite(const SpriteSheetFrame& f) {
    for (const float v : {f.rect.origin.x, f.rect.origin.y, f.rect.size.width, f.rect.size.height, f.offset.x,
                          f.offset.y, f.originalSize.width, f.originalSize.height}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

}  // namespace

// Braces, commas and spaces are only separators, so nesting does not matter: "{{2,2},{48,64}}"
// gives 2, 2, 48, 64. The caller's array must hold count floats; numbers after the first count are
// ignored.
void parseSheetNumbers(std::string_view text, float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = 0.0f;
    // A string_view need not end in a zero byte, which strtof and the loop below rely on to stop.
    const std::string copy(text);
    const char* p = copy.c_str();
    int found = 0;
    while (*p && found < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            // After a sign strtof also accepts "inf" and "nan", so overflow is not the sole source
            // of a number that is not finite.
            const float value = std::strtof(p, &end);
            // A lone sign or dot is no number: strtof consumes nothing, and without this step the
            // loop would stay on it for good.
            if (end == p) {
                ++p;
                continue;
            }
            out[found++] = value;
            p = end;
        } else {
            ++p;
        }
    }
}

SpriteSheet readSpriteSheet(const ValueMap& sheet) {
    SpriteSheet out;
    const ValueMap& metadata = valueAt(sheet, "metadata").asValueMap();
    out.format = valueAt(metadata, "format").asInt();
    out.premultiplyAlpha = valueAt(metadata, "premultiplyAlpha").asBool();
    out.textureFileName = valueAt(metadata, "textureFileName").asString();
    if (out.textureFileName.empty())
        out.textureFileName = valueAt(metadata, "realTextureFileName").asString();
    for (const auto& [name, entry] : valueAt(sheet, "frames").asValueMap()) {
        const ValueMap& f = entry.asValueMap();
        SpriteSheetFrame frame;
        frame.name = name;
        // Format 3 renames the four keys; any other format value is read with the older names.
        if (out.format == 3) {
            frame.rect = rectFrom(valueAt(f, "textureRect"));
            frame.offset = pointFrom(valueAt(f, "spriteOffset"));
            frame.originalSize = sizeFrom(valueAt(f, "spriteSourceSize"));
            frame.rotated = valueAt(f, "textureRotated").asBool();
        } else {
            frame.rect = rectFrom(valueAt(f, "frame"));
            frame.offset = pointFrom(valueAt(f, "offset"));
            frame.originalSize = sizeFrom(valueAt(f, "sourceSize"));
            frame.rotated = valueAt(f, "rotated").asBool();
        }
        if (frame.rect.size.isEmpty()) {
            log(LogLevel::kWarning, "sprite frame %s has no size; skipped", name.c_str());
            continue;
        }
        // "1e39" reads as infinity: such a frame has no place on a texture, and its sizes would
        // make nonsense of every sprite that shows it.
        if (!finite(frame)) {
            log(LogLevel::kWarning, "sprite frame %s has a number out of range; skipped", name.c_str());
            continue;
        }
        // The frame is moved from last, after both checks; the warnings above use the map's own
        // key.
        out.frames.push_back(std::move(frame));
    }
    return out;
}

}  // namespace eng
