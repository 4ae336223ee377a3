// The clipboard over SDL.
#include "framework/app/share/clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace ccx {

bool CCxClipboard::setText(const std::string& text) {
    // c_str() hands SDL a NUL-terminated string, so a text with an inner NUL would be cut there
    // without an error.
    if (text.find('\0') != std::string::npos) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        eng::log(eng::LogLevel::kWarning, "clipboard: %s", SDL_GetError());
        return false;
    }
    return true;
}

std::string CCxClipboard::getText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::string();
    char* text = SDL_GetClipboardText();
    if (!text) return std::string();
    std::string copy(text);
    // SDL allocated this buffer, so SDL_free must release it, once the copy is made.
    SDL_free(text);
    return copy;
}

}  // namespace ccx
