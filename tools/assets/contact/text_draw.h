// Plain anti-aliased text for the labels of preview pictures, drawn with FreeType.
#pragma once

#include <string>

#include "tools/assets/common/image.h"

namespace assets {

class TextDraw {
public:
    TextDraw() = default;
    ~TextDraw();
    TextDraw(const TextDraw&) = delete;
    TextDraw& operator=(const TextDraw&) = delete;

    /// Opens the outline font; false when it cannot be read.
    bool open(const std::string& fontPath);
    /// Draws UTF-8 text with its baseline at (x, baseline), clipped to maxWidth (0: no limit); returns its width.
    int draw(Image& dst, const std::string& text, int x, int baseline, int pixelSize, Rgba color, int maxWidth = 0);
    /// Width the text would take.
    int measure(const std::string& text, int pixelSize);

private:
    void* library_ = nullptr;
    void* face_ = nullptr;
};

}  // namespace assets
