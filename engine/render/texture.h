// Textures: images uploaded to the renderer, and render targets.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/ref.h"

struct SDL_Texture;

namespace eng {

class Image;
class RenderDevice;

/// A picture on the renderer (ARGB8888, the window's format). One texture pixel is one design
/// unit at scale 1. Textures need a render device (a view); without one they cannot be made.
class Texture : public Ref {
  public:
    enum class Filter { kNearest, kLinear };

    Texture();
    ~Texture() override;

    /// Uploads an image (straight or premultiplied alpha, as the image says).
    bool initWithImage(const Image* image);
    /// Uploads RGBA pixels, rows from the top.
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultiplied);
    /// An empty texture that can be drawn into (content starts transparent).
    bool initAsRenderTarget(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }
    bool isRenderTarget() const { return target_; }

    /// Smooth (linear) sampling when scaled: the default.
    void setAntiAliasTexParameters() { setFilter(Filter::kLinear); }
    /// Sharp (nearest) sampling, for pixel art.
    void setAliasTexParameters() { setFilter(Filter::kNearest); }
    void setFilter(Filter filter);
    Filter getFilter() const { return filter_; }

    /// The key the texture cache knows it by (its file path or the key it was added with).
    const std::string& getCacheKey() const { return cacheKey_; }
    void setCacheKey(const std::string& key) { cacheKey_ = key; }

    /// The renderer's texture; none once the render device that made it is gone.
    SDL_Texture* getSDLTexture() const { return texture_; }

  private:
    friend class RenderDevice;
    void destroy();

    SDL_Texture* texture_ = nullptr;
    RenderDevice* device_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    bool target_ = false;
    Filter filter_ = Filter::kLinear;
    std::string cacheKey_;
};

}  // namespace eng
