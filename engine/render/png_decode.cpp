// Colour PNGs through libpng into the image's own buffer: the one picture decode on the way to
// the first screen, where a sheet of 2048 x 1024 went through three full-size copies before.
#include "engine/render/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace eng::PngDecode {
namespace {

struct Source {
    const uint8_t* data;
    size_t length;
    size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->length - source->at) png_error(png, "truncated");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// Damaged data is a result, not a message on standard error.
void quietWarning(png_structp, png_const_charp) {}

void failed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Where the decoded rows go, sized once the header is known.
struct Target {
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    int width = 0, height = 0;
    bool alpha = false;

    bool prepare(int w, int h, bool withAlpha) {
        if (w <= 0 || h <= 0) return false;
        pixels.resize(static_cast<size_t>(w) * h * 4);
        rows.resize(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * w * 4;
        width = w;
        height = h;
        alpha = withAlpha;
        return true;
    }
};

// The part that libpng may leave by longjmp: no C++ object lives in this frame or in the
// frames libpng leaves, so nothing is skipped; the target is the caller's.
bool readAll(png_structp png, png_infop info, Source* source, Target* target) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, readFromMemory);
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    if (colorType != PNG_COLOR_TYPE_RGB && colorType != PNG_COLOR_TYPE_RGB_ALPHA) return false;
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_strip_16(png);
    if (transparentColour) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_RGB && !transparentColour) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return false;
    if (!target->prepare(width, height, colorType == PNG_COLOR_TYPE_RGB_ALPHA || transparentColour))
        return false;
    png_read_image(png, target->rows.data());
    png_read_end(png, nullptr);
    return true;
}

bool isColourPng(const uint8_t* data, size_t length) {
    // The header chunk's colour type: bit 1 set, bit 0 clear (RGB 2, RGBA 6).
    constexpr size_t kColourTypeAt = 8 + 8 + 9;
    return length > kColourTypeAt &&
           (data[kColourTypeAt] == PNG_COLOR_TYPE_RGB || data[kColourTypeAt] == PNG_COLOR_TYPE_RGB_ALPHA);
}

}  // namespace

Result decode(const uint8_t* data, size_t length, std::vector<uint8_t>& pixels, int& width, int& height,
              bool& hasAlpha) {
    if (!data || length < 8 || png_sig_cmp(data, 0, 8) != 0) return Result::kFailed;
    if (!isColourPng(data, length)) return Result::kNotHandled;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failed, quietWarning);
    if (!png) return Result::kFailed;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Result::kFailed;
    }
    Target target;
    Source source{data, length, 0};
    const bool ok = readAll(png, info, &source, &target);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return Result::kFailed;
    pixels = std::move(target.pixels);
    width = target.width;
    height = target.height;
    hasAlpha = target.alpha;
    return Result::kDecoded;
}

}  // namespace eng::PngDecode
