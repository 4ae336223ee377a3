// TrueType fonts through SDL2_ttf.
#include "engine/text/ttf_font.h"

#include <SDL_ttf.h>

#include <map>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

// Never destroyed: fonts stay open until the process ends, when nothing draws any more.
std::map<std::pair<std::string, int>, TTF_Font*>& openFonts() {
    static auto* fonts = new std::map<std::pair<std::string, int>, TTF_Font*>();
    return *fonts;
}

}  // namespace

TTF_Font* getTrueTypeFont(const std::string& fullPath, int pixelSize) {
    if (fullPath.empty() || pixelSize <= 0) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log(LogLevel::kError, "SDL_ttf not started: %s", TTF_GetError());
        return nullptr;
    }
    auto& fonts = openFonts();
    const auto key = std::make_pair(fullPath, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fullPath.c_str(), pixelSize);
    if (!font) {
        log(LogLevel::kWarning, "font %s not opened: %s", fullPath.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts[key] = font;
    return font;
}

void closeTrueTypeFonts() {
    for (auto& [key, font] : openFonts()) TTF_CloseFont(font);
    openFonts().clear();
}

}  // namespace eng
