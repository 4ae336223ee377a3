// Images in memory, through SDL_image.
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/render/png_decode.h"
#include "engine/render/render_device.h"

namespace eng {
namespace {

// Keeps SDL_image's decoders loaded for the whole run.
void ensureImageLibrary() {
    // A function-local static is initialised once, even when two threads arrive together, so the
    // lambda runs on the first call and later calls only pass the check.
    static const bool ready = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)ready;
}

std::string lowerExtension(const std::string& path) {
    return FileUtils::getFileExtension(path);
}

// Without a renderer to ask, the side of the largest texture every device of ours takes.
constexpr uint32_t kDefaultMaxTextureSide = 8192;
// The most pixel bytes one image may take once decoded.
constexpr uint64_t kMaxPixelBytes = uint64_t{256} << 20;

enum class ImageKind { kUnknown, kPng, kJpeg };

// Puts the first byte highest: 0x04 0x00 with a count of 2 gives 4, then 4 << 8 | 0 = 1024. A
// count above 4 would push the first bytes out of the value, and the caller must have checked that
// `count` bytes are there.
uint32_t bigEndian(const uint8_t* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// The kind and the size an image's header claims, read before anything is decoded: the PNG
// header chunk, or the JPEG frame header that follows the markers before it.
ImageKind readImageHeader(const uint8_t* data, size_t length, uint32_t* width, uint32_t* height) {
    static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height.
    if (length >= 24 && std::memcmp(data, kPngSignature, 8) == 0) {
        if (std::memcmp(data + 12, "IHDR", 4) != 0) return ImageKind::kUnknown;
        *width = bigEndian(data + 16, 4);
        *height = bigEndian(data + 20, 4);
        return ImageKind::kPng;
    }
    if (length < 4 || data[0] != 0xFF || data[1] != 0xD8) return ImageKind::kUnknown;
    size_t at = 2;
    // Each turn reads a marker and perhaps its length, four bytes in all. Data that ends before a
    // frame header leaves the loop and counts as unknown.
    while (at + 4 <= length) {
        if (data[at] != 0xFF) return ImageKind::kUnknown;
        const uint8_t marker = data[at + 1];
        // Stepping by one byte makes the second 0xFF the possible start of the next marker.
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return ImageKind::kUnknown;  // scan data before a frame
        // 0xC0 to 0xCF start a frame, except three codes in that range: Huffman tables (0xC4), a
        // reserved code (0xC8) and arithmetic coding conditions (0xCC).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Nine bytes are the marker (2), segment length (2), sample precision (1), height (2)
            // and width (2). The height comes first, unlike in a PNG.
            if (at + 9 > length) return ImageKind::kUnknown;
            *height = bigEndian(data + at + 5, 2);
            *width = bigEndian(data + at + 7, 2);
            return ImageKind::kJpeg;
        }
        // The stored length counts its own two bytes but not the marker's: a segment at 2 with
        // length 16 ends at 20. Even a length of 0 moves on by 2, so the loop cannot stand still.
        at += 2 + bigEndian(data + at + 2, 2);
    }
    return ImageKind::kUnknown;
}

// The largest texture side of the current renderer, or the default without one.
void maxTextureSize(uint32_t* width, uint32_t* height) {
    *width = *height = kDefaultMaxTextureSide;
    const RenderDevice* device = RenderDevice::current();
    SDL_RendererInfo info{};
    // Each early way out leaves the defaults set above, so callers get a usable limit in any case.
    if (!device || !device->getRenderer() || SDL_GetRendererInfo(device->getRenderer(), &info) != 0) return;
    // A side the driver reports as 0 keeps the default.
    if (info.max_texture_width > 0) *width = static_cast<uint32_t>(info.max_texture_width);
    if (info.max_texture_height > 0) *height = static_cast<uint32_t>(info.max_texture_height);
}

}  // namespace

// Takes over `surface` and frees it whether or not the conversion works. Null is accepted, so
// decode() can hand over the result of a failed load as it is.
bool Image::initWithSurface(SDL_Surface* surface) {
    if (!surface) return false;
    // Must be read before the conversion, because RGBA32 has an alpha mask whatever the source
    // had. A palette counts as alpha without a look at its entries.
    hasAlpha_ =
        surface->format->Amask != 0 || surface->format->palette != nullptr || SDL_HasColorKey(surface);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return false;
    width_ = rgba->w;
    height_ = rgba->h;
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Rows are copied one at a time because the surface may pad each row up to its pitch, while
    // `pixels_` holds exactly width x 4 bytes per row.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(pixels_.data() + static_cast<size_t>(y) * width_ * 4,
                    src + static_cast<size_t>(y) * rgba->pitch, static_cast<size_t>(width_) * 4);
    }
    SDL_FreeSurface(rgba);
    premultiplied_ = false;
    return true;
}

// Reads the whole file, lets decode() fill the pixels and records the full path only after
// success. Each failure gives one log line: decode() writes the one for a size over the limits,
// this method the others.
bool Image::initWithImageFile(std::string_view path) {
    ensureImageLibrary();
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->getContents(path, &bytes) || bytes.empty()) {
        log(LogLevel::kWarning, "image not found: %.*s", static_cast<int>(path.size()), path.data());
        return false;
    }
    switch (decode(bytes.data(), bytes.size(), path)) {
        case DecodeResult::kDecoded:
            break;
        case DecodeResult::kTooLarge:
            return false;  // said already
        case DecodeResult::kFailed:
            log(LogLevel::kWarning, "image cannot be decoded: %.*s", static_cast<int>(path.size()),
                path.data());
            return false;
    }
    filePath_ = FileUtils::getInstance()->fullPathForFilename(path);
    return true;
}

// Checks the limits again on the main thread, since the worker compared only the sides with a
// fixed 8192 and had no renderer to ask. A picture of 8192 x 8192 takes exactly 256 MiB and still
// passes the byte limit. The buffer must match the size exactly, because getPixel() and setPixel()
// index it by width and height. Nothing in this image changes before all checks have passed.
bool Image::initWithPrefetched(ImagePrefetch::Picture&& picture, const std::string& fullPath) {
    uint32_t maxWidth = 0, maxHeight = 0;
    maxTextureSize(&maxWidth, &maxHeight);
    const auto width = static_cast<uint32_t>(picture.width), height = static_cast<uint32_t>(picture.height);
    if (picture.width <= 0 || picture.height <= 0 || width > maxWidth || height > maxHeight ||
        uint64_t{width} * height * 4 > kMaxPixelBytes ||
        picture.pixels.size() != uint64_t{width} * height * 4)
        return false;
    pixels_ = std::move(picture.pixels);
    width_ = picture.width;
    height_ = picture.height;
    hasAlpha_ = picture.hasAlpha;
    premultiplied_ = false;
    filePath_ = fullPath;
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    return decode(data, length, "image data") == DecodeResult::kDecoded;
}

// Works from cheap to costly: arguments, header, limits, then the pixels. A colour PNG is written
// straight into the members by PngDecode; a JPEG or another PNG goes through an SDL surface and
// initWithSurface(). `source` serves only the log line.
Image::DecodeResult Image::decode(const uint8_t* data, size_t length, std::string_view source) {
    ensureImageLibrary();
    // SDL_RWFromConstMem below takes the length as an int, so anything longer is refused here.
    if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) return DecodeResult::kFailed;
    // The decoder allocates what the header claims before it finds the data missing: a 69-byte
    // file claiming 65535 x 65535 pixels would take 17 GB. The claim is checked first.
    uint32_t width = 0, height = 0;
    const ImageKind kind = readImageHeader(data, length, &width, &height);
    if (kind == ImageKind::kUnknown) return DecodeResult::kFailed;
    uint32_t maxWidth = 0, maxHeight = 0;
    maxTextureSize(&maxWidth, &maxHeight);
    // The product is taken in 64 bits: 65535 x 65535 x 4 is about 17 thousand million and would
    // wrap in 32. The byte limit matters on its own too: 16384 x 16384 may fit the renderer's
    // sides but needs 1 GiB.
    if (width > maxWidth || height > maxHeight || uint64_t{width} * height * 4 > kMaxPixelBytes) {
        log(LogLevel::kWarning,
            "%.*s: the header claims %u x %u pixels, more than the largest texture (%u x %u) or "
            "%llu MiB; not decoded",
            static_cast<int>(source.size()), source.data(), width, height, maxWidth, maxHeight,
            static_cast<unsigned long long>(kMaxPixelBytes >> 20));
        return DecodeResult::kTooLarge;
    }
    if (kind == ImageKind::kPng) {
        // Colour pictures (every sheet) go straight into the pixels; grey and palette ones
        // through SDL_image below.
        switch (PngDecode::decode(data, length, pixels_, width_, height_, hasAlpha_)) {
            case PngDecode::Result::kDecoded:
                premultiplied_ = false;
                return DecodeResult::kDecoded;
            case PngDecode::Result::kFailed:
                return DecodeResult::kFailed;
            // Leaves only the switch, so the same bytes go on to SDL_image.
            case PngDecode::Result::kNotHandled:
                break;
        }
    }
    // The stream reads the caller's bytes in place, without a copy, so `data` must stay valid
    // until it is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(length));
    if (!rw) return DecodeResult::kFailed;
    // Only the decoder of the kind whose header was read.
    SDL_Surface* surface = kind == ImageKind::kPng ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // These loaders leave the stream open, so it is closed here whether or not a surface came
    // back.
    SDL_RWclose(rw);
    return initWithSurface(surface) ? DecodeResult::kDecoded : DecodeResult::kFailed;
}

// Accepts a buffer longer than needed and copies only the first width x height x 4 bytes.
// `premultiplied` just records what the pixels already are; no value is converted.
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

// Stores the colour as given and marks the image as straight alpha, so a translucent colour must
// not be multiplied by its alpha beforehand.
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
    // The files get straight alpha. The division is done on a copy, because this method is const
    // and the image must keep its own pixels.
    if (premultiplied_) {
        straight.initWithRawData(getData(), getDataLen(), width_, height_, 8, true);
        straight.unpremultiply();
        source = &straight;
    }
    // The surface borrows the pixels instead of copying them, so `source` must outlive it. The
    // const_cast only satisfies SDL's signature; the surface is just read from.
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(source->getData()), width_,
                                                           height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) return false;
    SDL_Surface* out = rgba;
    // After this step `out` is the one surface left to free, whether it is the converted copy or
    // `rgba` itself.
    if (isToRGB) {
        out = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(rgba);
        if (!out) return false;
    }
    const std::string ext = lowerExtension(path);
    // Names with any other extension, or none, are written as PNG.
    const int status = (ext == ".jpg" || ext == ".jpeg") ? IMG_SaveJPG(out, path.c_str(), 90)
                                                         : IMG_SavePNG(out, path.c_str());
    SDL_FreeSurface(out);
    if (status != 0) {
        log(LogLevel::kWarning, "image not saved to %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

// Adding a / 2 rounds to the nearest value: a stored 64 at alpha 128 gives (64 x 255 + 64) / 128 =
// 128. Clearing the flag at the end makes a second call do nothing.
void Image::unpremultiply() {
    if (!premultiplied_) return;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const unsigned a = pixels_[i + 3];
        // Alpha 0 would divide by zero, and at 255 the colour is already its straight value.
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            const unsigned v = (pixels_[i + c] * 255u + a / 2) / a;
            // A colour above its alpha is not valid premultiplied data and would overflow the
            // byte: 200 at alpha 100 gives 510, cut to 255.
            pixels_[i + c] = static_cast<uint8_t>(v > 255u ? 255u : v);
        }
    }
    premultiplied_ = false;
}

// Returns the bytes as stored, so the colour is premultiplied when the image is. In an image 4
// wide, (2, 1) is at byte (1 x 4 + 2) x 4 = 24.
Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B::TRANSPARENT_BLACK;
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Writes outside the image are ignored. The colour goes in unchanged, so it must already match the
// image's premultiplied state.
void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

}  // namespace eng
