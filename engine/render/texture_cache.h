// The texture cache: one texture per image file or key, shared by everything that draws it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace eng {

class Image;
class Texture;

/// Textures by the full path of their image file, or by a key of the caller's choice. The cache
/// holds one reference; `removeUnusedTextures` drops the textures nobody else holds.
class TextureCache {
  public:
    static TextureCache* getInstance();

    /// The texture of an image file (found along the search paths), loaded on first use; none
    /// when the file is missing or cannot be decoded, or there is no render device.
    Texture* addImage(std::string_view path);
    /// A texture made from an image, kept under a key (an existing one under that key is returned).
    Texture* addImage(const Image* image, std::string_view key);
    /// By the key given to addImage (a path as given, its full path, or the image key).
    Texture* getTextureForKey(std::string_view key) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(std::string_view key);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }

  private:
    TextureCache();
    std::string keyFor(std::string_view key) const;

    std::map<std::string, Texture*, std::less<>> textures_;  // retained
};

}  // namespace eng
