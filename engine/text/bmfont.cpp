// Bitmap fonts.
#include "engine/text/bmfont.h"

#include <cstdlib>
#include <memory>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace eng {
namespace {

// Never destroyed, like the texture cache: its textures must not outlive the renderer at exit.
std::map<std::string, std::unique_ptr<BMFont>, std::less<>>& fonts() {
    static auto* loaded = new std::map<std::string, std::unique_ptr<BMFont>, std::less<>>();
    return *loaded;
}

}  // namespace

// Fonts are kept by full path, so names that resolve to one file share one font. A failed load is
// not stored, and the next call tries again. The map owns the result, which stays valid until
// purge().
const BMFont* BMFont::get(std::string_view fntPath) {
    // A static initialiser runs once, so a single purge hook is registered however many fonts are
    // asked for.
    static const bool hooked = [] {
        RenderDevice::addPurgeHook([] { purge(); });
        return true;
    }();
    (void)hooked;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(fntPath);
    if (full.empty()) {
        log(LogLevel::kWarning, "bitmap font not found: %.*s", static_cast<int>(fntPath.size()),
            fntPath.data());
        return nullptr;
    }
    auto& loaded = fonts();
    if (auto it = loaded.find(full); it != loaded.end()) return it->second.get();
    auto font = std::make_unique<BMFont>();
    if (!font->config_.parse(FileUtils::getInstance()->getStringFromFile(full))) {
        log(LogLevel::kWarning, "not a bitmap font: %s", full.c_str());
        return nullptr;
    }
    const size_t slash = full.find_last_of('/');
    // Page names are relative to the font file: page "a_0.png" of "fonts/a.fnt" is loaded from
    // "fonts/a_0.png".
    const std::string folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    for (const std::string& page : font->config_.pages) {
        Texture* texture = TextureCache::getInstance()->addImage(folder + page);
        if (!texture) {
            log(LogLevel::kWarning, "page %s of bitmap font %s not loaded", page.c_str(), full.c_str());
            // Returning here destroys `font`, whose destructor releases the pages retained so far.
            return nullptr;
        }
        texture->retain();
        font->pages_.push_back(texture);
    }
    // Taken before the move below, which leaves `font` null.
    const BMFont* result = font.get();
    loaded.emplace(full, std::move(font));
    return result;
}

void BMFont::purge() {
    fonts().clear();
}

BMFont::~BMFont() {
    for (Texture* t : pages_) t->release();
}

Texture* BMFont::page(int index) const {
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    return index >= 0 && static_cast<size_t>(index) < pages_.size() ? pages_[static_cast<size_t>(index)]
                                                                    : nullptr;
}

}  // namespace eng
