// Images in memory, through SDL_image.
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// Keeps SDL_image's decoders loaded for the whole run.
void ensureImageLibrary() {
    static const bool ready = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)ready;
}

std::string lowerExtension(const std::string& path) {
    return FileUtils::getFileExtension(path);
}

}  // namespace

bool Image::initWithSurface(SDL_Surface* surface) {
    if (!surface) return false;
    hasAlpha_ =
        surface->format->Amask != 0 || surface->format->palette != nullptr || SDL_HasColorKey(surface);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    width_ = rgba->w;
    height_ = rgba->h;
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * width_ * 4,
                    src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(width_) * 4);
    }
    SDL_FreeSurface(rgba);
    premultiplied_ = false;
    return true;
}

bool Image::initWithImageFile(std::string_view path) {
    ensureImageLibrary();
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(path, &bytes) || bytes.empty()) {
        log(LogLevel::kWarning, "image not found: %.*s", static_cast<int>(path.size()), path.data());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log(LogLevel::kWarning, "image cannot be decoded: %.*s", static_cast<int>(path.size()), path.data());
        return false;
    }
    filePath_ = FileUtils::getInstance()->fullPathForFilename(path);
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    ensureImageLibrary();
    if (!data || length == 0) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(length));
    if (!rw) return false;
    return initWithSurface(IMG_Load_RW(rw, 1));
}

bool Image::initWithRawData(const uint8_t* data, size_t length, int width, int height, int bitsPerComponent,
                            bool premultiplied) {
    if (!data || width <= 0 || height <= 0 || bitsPerComponent != 8) return false;
    const size_t needed = static_cast<size_t>(width) * height * 4;
    if (length < needed) return false;
    pixels_.assign(data, data + needed);
    width_ = width;
    height_ = height;
    hasAlpha_ = true;
    premultiplied_ = premultiplied;
    return true;
}

bool Image::initWithColor(int width, int height, const Color4B& color) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    hasAlpha_ = true;
    premultiplied_ = false;
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    ensureImageLibrary();
    if (pixels_.empty()) return false;
    Image straight;
    const Image* source = this;
    if (premultiplied_) {
        straight.initWithRawData(getData(), getDataLen(), width_, height_, 8, true);
        straight.unpremultiply();
        source = &straight;
    }
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(source->getData()), width_,
                                                           height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) return false;
    SDL_Surface* out = rgba;
    if (isToRGB) {
        out = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(rgba);
        if (!out) return false;
    }
    const std::string ext = lowerExtension(path);
    const int status = (ext == ".jpg" || ext == ".jpeg") ? IMG_SaveJPG(out, path.c_str(), 90)
                                                         : IMG_SavePNG(out, path.c_str());
    SDL_FreeSurface(out);
    if (status != 0) {
        log(LogLevel::kWarning, "image not saved to %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

void Image::unpremultiply() {
    if (!premultiplied_) return;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const unsigned a = pixels_[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            const unsigned v = (pixels_[i + c] * 255u + a / 2) / a;
            pixels_[i + c] = static_cast<uint8_t>(v > 255u ? 255u : v);
        }
    }
    premultiplied_ = false;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B::TRANSPARENT_BLACK;
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

}  // namespace eng
