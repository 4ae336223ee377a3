// Fuzzes the bitmap-font reader: any text must be read or refused without a fault. What is read
// must hold together (every character a code point on a page that exists, every number within
// bounds), and written out again as a .fnt file it must read back to the same font.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/format/bmfont_config.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool writable(const std::string& value) {
    return value.find('"') == std::string::npos;
}

// The font as a .fnt file of our own writing (names quoted, so they may hold spaces).
std::string written(const eng::BMFontConfiguration& font) {
    std::string out = "info face=\"" + font.face + "\" size=" + std::to_string(font.size) + "\n";
    out += "common lineHeight=" + std::to_string(font.lineHeight) + " base=" + std::to_string(font.base) +
           " scaleW=" + std::to_string(font.scaleW) + " scaleH=" + std::to_string(font.scaleH) +
           " pages=" + std::to_string(font.pages.size()) + "\n";
    for (size_t i = 0; i < font.pages.size(); ++i)
        out += "page id=" + std::to_string(i) + " file=\"" + font.pages[i] + "\"\n";
    out += "chars count=" + std::to_string(font.glyphs.size()) + "\n";
    for (const auto& [id, g] : font.glyphs) {
        out += "char id=" + std::to_string(id) + " x=" + std::to_string(g.x) + " y=" + std::to_string(g.y) +
               " width=" + std::to_string(g.width) + " height=" + std::to_string(g.height) +
               " xoffset=" + std::to_string(g.xOffset) + " yoffset=" + std::to_string(g.yOffset) +
               " xadvance=" + std::to_string(g.xAdvance) + " page=" + std::to_string(g.page) + "\n";
    }
    for (const auto& [pair, amount] : font.kernings) {
        out += "kerning first=" + std::to_string(pair.first) + " second=" + std::to_string(pair.second) +
               " amount=" + std::to_string(amount) + "\n";
    }
    return out;
}

bool sameGlyph(const eng::BMFontGlyph& a, const eng::BMFontGlyph& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.xOffset == b.xOffset &&
           a.yOffset == b.yOffset && a.xAdvance == b.xAdvance && a.page == b.page;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSilenced(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::BMFontConfiguration font;
    if (!font.parse(text)) return 0;

    check(!font.pages.empty());
    for (const std::string& page : font.pages) check(!page.empty());
    // Within these bounds no sum a label forms of a glyph's numbers can overflow.
    auto bounded = [](int v) { return v >= -eng::kMaxBMFontNumber && v <= eng::kMaxBMFontNumber; };
    for (const auto& [id, g] : font.glyphs) {
        check(id <= 0x10FFFF);
        check(g.width >= 0 && g.height >= 0);
        for (int v : {g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.xAdvance}) check(bounded(v));
        check(g.page >= 0 && static_cast<size_t>(g.page) < font.pages.size());
        check(font.glyph(id) == &g);
    }
    for (const auto& [pair, amount] : font.kernings) {
        check(bounded(amount) && pair.first <= 0x10FFFF && pair.second <= 0x10FFFF);
        check(font.kerning(pair.first, pair.second) == amount);
    }
    for (int v : {font.size, font.lineHeight, font.base, font.scaleW, font.scaleH}) check(bounded(v));

    bool roundTrips = writable(font.face);
    for (const std::string& page : font.pages) roundTrips = roundTrips && writable(page);
    if (roundTrips) {
        eng::BMFontConfiguration again;
        check(again.parse(written(font)));
        check(again.face == font.face && again.size == font.size && again.lineHeight == font.lineHeight &&
              again.base == font.base && again.scaleW == font.scaleW && again.scaleH == font.scaleH);
        check(again.pages == font.pages && again.kernings == font.kernings);
        check(again.glyphs.size() == font.glyphs.size());
        for (const auto& [id, g] : font.glyphs) {
            const eng::BMFontGlyph* back = again.glyph(id);
            check(back && sameGlyph(*back, g));
        }
    }
    return 0;
}
