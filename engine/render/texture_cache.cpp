// The texture cache.
#include "engine/render/texture_cache.h"

#include "engine/core/file_utils.h"
#include "engine/render/image.h"
#include "engine/render/image_prefetch.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"

namespace eng {

// Keeps one shared texture per image file or caller's key, so repeated requests cost a map lookup
// instead of a decode and upload. Each entry owns the reference its texture was created with;
// callers get a plain pointer and must retain it to keep it past removal. The instance is made on
// first use and never deleted, so the purge hook can hold on to it.
TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

TextureCache::TextureCache() {
    // Textures die with their device: forget them, so a new device reloads from the files.
    RenderDevice::addPurgeHook([this] { removeAllTextures(); });
}

// An exact key wins over a path lookup, so caller-chosen keys are found first. A name that
// resolves to no file is returned unchanged and simply misses.
std::string TextureCache::keyFor(std::string_view key) const {
    if (textures_.contains(key)) return std::string(key);
    const std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    return full.empty() ? std::string(key) : full;
}

Texture* TextureCache::addImage(std::string_view path) {
    if (path.empty()) return nullptr;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) return nullptr;
    // Looked up by full path, so different spellings that resolve to one file share a texture.
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    Image image;
    // A picture decoded ahead is taken as it is; any other goes through the file.
    std::optional<ImagePrefetch::Picture> prefetched = ImagePrefetch::take(full);
    const bool ready = prefetched && image.initWithPrefetched(std::move(*prefetched), full);
    if (!ready && !image.initWithImageFile(full)) return nullptr;
    auto* texture = new Texture();
    if (!texture->initWithImage(&image)) {
        texture->release();
        return nullptr;
    }
    texture->setCacheKey(full);
    textures_[full] = texture;
    return texture;
}

Texture* TextureCache::addImage(const Image* image, std::string_view key) {
    // The key is used as given, with no path lookup. An existing entry wins even when another
    // image, or none, is passed.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (!image) return nullptr;
    auto* texture = new Texture();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->setCacheKey(std::string(key));
    textures_[std::string(key)] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(std::string_view key) const {
    auto it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        // Searches by pointer; a texture that is not in the cache is left alone, without a
        // release.
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(std::string_view key) {
    auto it = textures_.find(keyFor(key));
    if (it == textures_.end()) return;
    Texture* texture = it->second;
    textures_.erase(it);
    texture->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only the cache still holds the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the first release, so no entry points to a texture already freed.
    auto all = std::move(textures_);
    textures_.clear();
    for (auto& [key, texture] : all) texture->release();
}

}  // namespace eng
