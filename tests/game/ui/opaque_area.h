// Checks a declared opaque area against the built art: every pixel of it opaque in its sheet.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/ref.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/sprite/sprite_frame.h"

namespace cx::testing {

/// Whether every pixel of `area` (the untrimmed frame's pixels, y down, whole pixels) is opaque in
/// the sheet picture the frame comes from, wherever the sheet put it (trimmed, turned). What an
/// opaque area covers is not drawn, so a pixel that is not would show a hole.
inline ::testing::AssertionResult isOpaqueInItsSheet(const eng::SpriteFrame* frame, const eng::Rect& area) {
    if (!frame || area.size.isEmpty()) return ::testing::AssertionFailure() << "no frame or no area";
    const eng::Rect trimmed = frame->getTrimmedRect();
    if (trimmed.getMinX() > area.getMinX() || trimmed.getMaxX() < area.getMaxX() ||
        trimmed.getMinY() > area.getMinY() || trimmed.getMaxY() < area.getMaxY()) {
        return ::testing::AssertionFailure() << "the area reaches into the trimmed margin (transparent)";
    }
    const eng::Texture* texture = frame->getTexture();
    eng::RefPtr<eng::Image> sheet = eng::Image::create();
    if (!sheet->initWithImageFile(texture->getCacheKey()))
        return ::testing::AssertionFailure() << "sheet not read: " << texture->getCacheKey();
    const auto w = static_cast<float>(texture->getPixelsWide()),
               h = static_cast<float>(texture->getPixelsHigh());
    for (auto y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
        for (auto x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
            const eng::Vec2 uv =
                frame->textureCoordsAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const eng::Color4B pixel =
                sheet->getPixel(static_cast<int>(uv.x * w), static_cast<int>(uv.y * h));
            if (pixel.a != 255) {
                return ::testing::AssertionFailure()
                       << "the frame's pixel " << x << ", " << y << " has alpha " << int(pixel.a);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace cx::testing
