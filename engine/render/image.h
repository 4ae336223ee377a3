// Images in memory: RGBA pixels loaded from PNG (or JPEG) files or bytes, made from pixels, saved as PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/core/ref.h"
#include "engine/render/image_prefetch.h"

struct SDL_Surface;

namespace eng {

/// RGBA pixels, 8 bits per channel, rows from the top. Straight alpha unless marked premultiplied.
class Image : public Ref {
  public:
    static Image* create() { return createAutoreleased<Image>(); }
    bool init() { return true; }
    /// Loads a PNG or JPEG resource (found along the search paths). False when it is missing or
    /// cannot be decoded.
    bool initWithImageFile(std::string_view path);
    /// Decodes PNG or JPEG bytes. The size the header claims is checked before decoding: an
    /// image wider or taller than the largest texture (the current renderer's, else 8192 x 8192)
    /// or of more than 256 MiB of pixels is refused with one log line.
    bool initWithImageData(const uint8_t* data, size_t length);
    /// Takes a picture that `ImagePrefetch` decoded from the file at `fullPath`. False, with the
    /// picture dropped, when it is larger than the current renderer takes: the ordinary load of
    /// the file then reports it.
    bool initWithPrefetched(ImagePrefetch::Picture&& picture, const std::string& fullPath);
    /// Copies RGBA pixels (8 bits per component only; `length` must be width x height x 4).
    bool initWithRawData(const uint8_t* data, size_t length, int width, int height, int bitsPerComponent = 8,
                         bool premultiplied = false);
    /// A width x height image filled with one colour.
    bool initWithColor(int width, int height, const Color4B& color);

    /// Writes a PNG (or a JPEG for a ".jpg"/".jpeg" name): with `isToRGB` the alpha channel is
    /// dropped. The folder must exist. False when nothing was written.
    bool saveToFile(const std::string& path, bool isToRGB = true) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getData() { return pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    /// Whether the source had an alpha channel (images made from pixels always have one).
    bool hasAlpha() const { return hasAlpha_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }
    /// Divides colours by alpha, making a premultiplied image straight.
    void unpremultiply();
    /// The pixel at (x, y), y from the top; transparent black outside the image.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& color);
    /// The file the image came from, if any.
    const std::string& getFilePath() const { return filePath_; }

  private:
    enum class DecodeResult { kDecoded, kTooLarge, kFailed };
    DecodeResult decode(const uint8_t* data, size_t length, std::string_view source);
    bool initWithSurface(SDL_Surface* surface);

    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = true;
    bool premultiplied_ = false;
    std::string filePath_;
};

}  // namespace eng
