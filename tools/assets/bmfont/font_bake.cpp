// Glyph baking with FreeType: coverage, a dilated outline, an offset shadow and a gradient fill.
#include "tools/assets/bmfont/font_bake.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "tools/assets/common/sheet_pack.h"

namespace assets {

namespace {

// Coverage from 0 to 1, one float per pixel, row by row.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> v;
    Mask(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, 0.0f) {}
    // Reads outside the mask give 0, so dilate and the shifted shadow lookup need no edge checks
    // of their own. ref has no such check, and its callers must stay inside.
    float at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : v[y * w + x]; }
    float& ref(int x, int y) { return v[y * w + x]; }
};

// Grows the coverage by a disc of the radius, with a soft one-pixel edge.
Mask dilate(const Mask& m, int radius) {
    // Without this return a radius of 0 would weight each pixel's own coverage by 0.5 and halve
    // the glyph.
    if (radius <= 0) return m;
    Mask out(m.w, m.h);
    const int reach = radius + 1;
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            float best = 0.0f;
            // Stops at full coverage, since no further pixel can raise it.
            for (int dy = -reach; dy <= reach && best < 1.0f; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    const float c = m.at(x + dx, y + dy);
                    // The weight is at most 1, so a pixel no stronger than the best so far can't
                    // win, and the square root is saved.
                    if (c <= best) continue;
                    // For radius 2 the weight is 1 at distance 1, 0.5 at distance 2 and 0 at
                    // distance 3, which makes the soft edge.
                    const float weight = std::clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                    best = std::max(best, c * weight);
                }
            }
            out.ref(x, y) = best;
        }
    }
    return out;
}

// One "source over" step in float straight-alpha RGBA.
void over(float* dst, Rgba c, float alpha) {
    const float sa = c.a / 255.0f * alpha;
    // Also keeps the division below valid: past this point oa is at least sa and so above 0.
    if (sa <= 0.0f) return;
    const float da = dst[3];
    const float oa = sa + da * (1.0f - sa);
    for (int k = 0; k < 3; ++k) {
        const float sc = (k == 0 ? c.r : k == 1 ? c.g : c.b) / 255.0f;
        // Colours are stored unmultiplied, so each is weighted by its alpha and the sum divided by
        // the new alpha. Half-opaque over half-opaque gives 0.75, with the new colour making up
        // two thirds.
        dst[k] = (sc * sa + dst[k] * da * (1.0f - sa)) / oa;
    }
    dst[3] = oa;
}

Rgba mix(Rgba a, Rgba b, float t) {
    // Rows above the capitals or below the baseline give a t outside 0 to 1. Clamping keeps them
    // at the end colours and the result within 8 bits.
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// An empty image marks a glyph with an advance but no pixels; it is left out of the sheet but
// still gets its entry in the font.
struct Baked {
    BmGlyph glyph;
    Image image;
};

}  // namespace

// Renders every character first, then packs the images and copies their places into the glyphs.
// Both outputs are reset at the start; on false the page stays empty, but font may already hold
// its metrics.
bool bakeFont(const FontRecipe& recipe, const std::string& fontPath, const std::string& pageFile, BmFont& font,
              Image& page) {
    font = BmFont();
    page = Image();
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0) {
        eng::log(eng::LogLevel::kError, "cannot open the font %s", fontPath.c_str());
        FT_Done_FreeType(lib);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, recipe.size);
    // FreeType measures in 64ths of a pixel and gives the descender as negative below the
    // baseline, hence the division and the sign change.
    const int ascender = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
    const int descender = static_cast<int>(std::lround(-face->size->metrics.descender / 64.0));
    const int pad = recipe.outline;  // room for the outline on every side of the line
    const int shadowDown = std::max(0, recipe.shadowY);
    font.face = std::string(face->family_name ? face->family_name : "") +
                (face->style_name ? std::string(" ") + face->style_name : "");
    font.size = recipe.size;
    font.outline = recipe.outline;
    font.base = ascender + pad;
    // Ascender 30, descender 8, outline 2 and shadowY 3 give a base of 32 and a height of 45. An
    // upward shadow adds nothing.
    font.lineHeight = ascender + descender + 2 * pad + shadowDown;
    font.pages = {pageFile};

    // The fill gradient runs from the capital height to the baseline, the same for every glyph.
    int capTop = ascender / 4;
    // horiBearingY is the top of the H above the baseline; subtracting it from the base turns it
    // into a row counted from the top of the line.
    if (FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) == 0)
        capTop = font.base - static_cast<int>(std::lround(face->glyph->metrics.horiBearingY / 64.0));

    int digitAdvance = 0;
    if (recipe.monoDigits) {
        for (char32_t c = '0'; c <= '9'; ++c)
            if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
                digitAdvance = std::max(digitAdvance, static_cast<int>(face->glyph->advance.x >> 6));
    }

    std::vector<Baked> baked;
    bool ok = true;
    for (char32_t c : recipe.chars) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 is the font's missing glyph. One such character fails the whole bake, by break
        // rather than return so that the face and library are still released.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
            eng::log(eng::LogLevel::kError, "the font %s has no glyph U+%04X", fontPath.c_str(), unsigned(c));
            ok = false;
            break;
        }
        // The face has one slot, which the next load overwrites, so the pixels have to be copied
        // out within this pass.
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Baked b;
        b.glyph.id = static_cast<int>(c);
        b.glyph.xadvance = static_cast<int>(slot->advance.x >> 6) + recipe.spacing;
        int centring = 0;
        if (recipe.monoDigits && c >= '0' && c <= '9') {
            // If the widest digit advances 12 and this one 7, it moves 2 to the right and advances
            // 12 like the rest.
            centring = (digitAdvance - static_cast<int>(slot->advance.x >> 6)) / 2;
            b.glyph.xadvance = digitAdvance + recipe.spacing;
        }
        if (bm.width == 0 || bm.rows == 0) {
            baked.push_back(std::move(b));  // a space: advance only
            continue;
        }
        // Room for the outline, the larger shadow shift and 2 spare pixels: outline 2 with a
        // shadow of (1, 3) gives 7 on each side.
        const int margin = recipe.outline + std::max(std::abs(recipe.shadowX), std::abs(recipe.shadowY)) + 2;
        const int w = static_cast<int>(bm.width) + 2 * margin;
        const int h = static_cast<int>(bm.rows) + 2 * margin;
        Mask cover(w, h);
        // Rows are pitch bytes apart, which can be more than the width.
        for (unsigned y = 0; y < bm.rows; ++y)
            for (unsigned x = 0; x < bm.width; ++x)
                cover.ref(x + margin, y + margin) = bm.buffer[y * bm.pitch + x] / 255.0f;
        const Mask outline = dilate(cover, recipe.outline);
        // Line coordinates of the canvas' top-left pixel.
        const int left = slot->bitmap_left - margin + centring;
        // bitmap_top counts upwards from the baseline and line rows count downwards, so it is
        // subtracted: base 32, bitmap_top 20 and margin 7 give 5.
        const int top = font.base - slot->bitmap_top - margin;
        std::vector<float> px(static_cast<size_t>(w) * h * 4, 0.0f);
        for (int y = 0; y < h; ++y) {
            const float t = float(top + y - capTop) / float(std::max(1, font.base - capTop));
            const Rgba fill = mix(recipe.fillTop, recipe.fillBottom, t);
            for (int x = 0; x < w; ++x) {
                float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                // Drawn from back to front: shadow, outline, fill. The shadow uses the dilated
                // mask, so it matches the outlined shape, and reading at x - shadowX moves it
                // right for a positive shift.
                if (recipe.shadowColor.a > 0) over(p, recipe.shadowColor, outline.at(x - recipe.shadowX, y - recipe.shadowY));
                if (recipe.outline > 0) over(p, recipe.outlineColor, outline.at(x, y));
                over(p, fill, cover.at(x, y));
            }
        }
        Image canvas(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); };
                canvas.set(x, y, {to8(p[0]), to8(p[1]), to8(p[2]), to8(p[3])});
            }
        }
        // Keep the opaque part and one transparent pixel around it, so scaled glyphs fade out.
        int bx, by, bw, bh;
        opaqueBounds(canvas, bx, by, bw, bh);
        b.image = crop(canvas, bx - 1, by - 1, bw + 2, bh + 2);
        // The crop starts one pixel before the opaque part, so the offsets move by the same amount
        // and the glyph stays in place on the line.
        b.glyph.xoffset = left + bx - 1;
        b.glyph.yoffset = top + by - 1;
        b.glyph.width = b.image.width;
        b.glyph.height = b.image.height;
        baked.push_back(std::move(b));
    }
    if (ok && FT_HAS_KERNING(face)) {
        // Goes through ordered pairs, as the kerning of "AV" and "VA" can differ; pairs that come
        // to 0 whole pixels aren't stored.
        for (char32_t a : recipe.chars) {
            for (char32_t c : recipe.chars) {
                FT_Vector k;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, c), FT_KERNING_DEFAULT,
                                   &k) == 0 &&
                    (k.x >> 6) != 0)
                    font.kernings[{static_cast<int>(a), static_cast<int>(c)}] = static_cast<int>(k.x >> 6);
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    if (!ok) return false;

    std::vector<SourceFrame> frames;
    for (const Baked& b : baked) {
        if (b.image.empty()) continue;
        char name[16];
        // The code point in hex names the frame, so 'A' becomes 00000041. The loop after packing
        // must build the name the same way to find it again.
        std::snprintf(name, sizeof name, "%08X", unsigned(b.glyph.id));
        frames.push_back({name, b.image});
    }
    Sheet sheet;
    PackOptions options;
    // Only x and y are taken over from the placement, so a turned or trimmed frame would no longer
    // match the width, height and offsets set above.
    options.allowRotation = false;
    options.trim = false;
    if (!frames.empty() && !packSheet(std::move(frames), options, sheet)) return false;
    std::map<std::string, const PackedFrame*> placed;
    // These pointers lead into sheet.frames, which mustn't change until the loop below is done.
    for (const PackedFrame& f : sheet.frames) placed[f.name] = &f;
    for (Baked& b : baked) {
        char name[16];
        std::snprintf(name, sizeof name, "%08X", unsigned(b.glyph.id));
        // A glyph without an image has no frame and keeps its default position.
        if (const auto it = placed.find(name); it != placed.end()) {
            b.glyph.x = it->second->x;
            b.glyph.y = it->second->y;
        }
        font.glyphs[b.glyph.id] = b.glyph;
    }
    // If no character has pixels, a blank 16 by 16 page stands in, so the font's scale isn't 0.
    page = sheet.texture.empty() ? Image(16, 16) : sheet.texture;
    font.scaleW = page.width;
    font.scaleH = page.height;
    return true;
}

}  // namespace assets
