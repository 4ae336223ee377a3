// FreeType text drawing for preview labels.
#include "tools/assets/contact/text_draw.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace assets {

// Renders labels glyph by glyph with FreeType and blends them into an image. open must succeed
// before draw or measure return anything but 0. It stores the library before it tries the font, so
// the destructor releases the library even after a failed open. The face goes first because it
// belongs to the library.
TextDraw::~TextDraw() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool TextDraw::open(const std::string& fontPath) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) return false;
    face_ = face;
    return true;
}

int TextDraw::measure(const std::string& text, int pixelSize) {
    Image none;
    // An empty picture makes draw skip the pixels and just add up the advances.
    return draw(none, text, 0, 0, pixelSize, {}, 0);
}

int TextDraw::draw(Image& dst, const std::string& text, int x, int baseline, int pixelSize, Rgba color,
                   int maxWidth) {
    FT_Face face = static_cast<FT_Face>(face_);
    if (!face) return 0;
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    int pen = 0;
    for (unsigned char c : text) {  // the labels are ASCII file names and captions
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        // FreeType gives advances in 64ths of a pixel: 640 becomes 10.
        const int advance = static_cast<int>(g->advance.x >> 6);
        if (maxWidth > 0 && pen + advance > maxWidth) break;
        if (!dst.empty()) {
            Image glyph(static_cast<int>(g->bitmap.width), static_cast<int>(g->bitmap.rows));
            for (unsigned y = 0; y < g->bitmap.rows; ++y)
                for (unsigned gx = 0; gx < g->bitmap.width; ++gx)
                    glyph.set(gx, y, {255, 255, 255, g->bitmap.buffer[y * g->bitmap.pitch + gx]});
            // The glyph is white with coverage as alpha, so the tint alone sets its colour.
            drawOver(dst, glyph, static_cast<float>(x + pen + g->bitmap_left), static_cast<float>(baseline - g->bitmap_top),
                     1.0f, color);
        }
        pen += advance;
    }
    return pen;
}

}  // namespace assets
