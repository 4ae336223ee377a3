// TrueType fonts through SDL2_ttf, opened per file and pixel size, the most recently used kept open.
#include "engine/text/ttf_font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

// Keeps a bounded cache of open SDL_ttf fonts, keyed by path and pixel size. Each request stamps
// its entry from a shared counter, and the lowest stamp marks the font to close when the cache is
// full. Closing all fonts invalidates the pointers handed out; a later request opens them again.
struct OpenFont {
    TTF_Font* font = nullptr;
    uint64_t lastAsked = 0;
};

// The clock counts requests, not time, so no two entries share a stamp.
struct OpenFonts {
    std::map<std::pair<std::string, int>, OpenFont> fonts;
    uint64_t clock = 0;
};

// Never destroyed: fonts stay open until the process ends, when nothing draws any more.
OpenFonts& openFonts() {
    static auto* fonts = new OpenFonts();
    return *fonts;
}

}  // namespace

TTF_Font* getTrueTypeFont(const std::string& fullPath, int pixelSize) {
    if (fullPath.empty() || pixelSize <= 0) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log(LogLevel::kError, "SDL_ttf not started: %s", TTF_GetError());
        return nullptr;
    }
    OpenFonts& open = openFonts();
    const auto key = std::make_pair(fullPath, pixelSize);
    if (auto it = open.fonts.find(key); it != open.fonts.end()) {
        it->second.lastAsked = ++open.clock;
        return it->second.font;
    }
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), pixelSize);
    // Failures are not cached: the next request tries the file again.
    if (!font) {
        log(LogLevel::kWarning, "font %s not opened: %s", fullPath.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Making room only after a successful open means a bad path evicts nothing, and the new font
    // cannot be the one chosen.
    if (open.fonts.size() >= kMaxOpenTrueTypeFonts) {
        const auto oldest = std::min_element(
            open.fonts.begin(), open.fonts.end(),
            [](const auto& a, const auto& b) { return a.second.lastAsked < b.second.lastAsked; });
        TTF_CloseFont(oldest->second.font);
        open.fonts.erase(oldest);
    }
    open.fonts[key] = OpenFont{font, ++open.clock};
    return font;
}

size_t getOpenTrueTypeFontCount() {
    return openFonts().fonts.size();
}

void closeTrueTypeFonts() {
    // The map holds plain pointers, so clearing it alone would not close the fonts.
    for (auto& [key, open] : openFonts().fonts) TTF_CloseFont(open.font);
    openFonts().fonts.clear();
}

}  // namespace eng
