// PNG reading and deterministic writing through libpng, and simple compositing for previews.
#include "tools/assets/common/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/log.h"

namespace assets {

// Gives bounds-checked access to RGBA pixels and builds PNG input and output, blitting, blending,
// filling, rotation and cropping on it. Reads outside a picture yield transparent black and writes
// outside are dropped, so crop needs no clipping of its own. Both PNG functions follow libpng's
// setjmp protocol: an error inside the library jumps back to a branch that frees its structures
// and returns false. Pixels stay in straight alpha between calls; drawOver alone works in
// premultiplied values and divides the alpha out again before storing.
Rgba Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // The cast makes the index arithmetic size_t before it can overflow int. With width 10, pixel
    // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

namespace {
// Closes the file on whichever return is taken, so the error branches only have to free libpng's
// structures.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// libpng's own handlers print to stderr; a broken file is a result here, so it only jumps back.
[[noreturn]] void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}
}  // namespace

bool readPng(const std::string& path, Image& out) {
    // Cleared first, so each early return leaves an empty image instead of the caller's old one.
    out = Image();
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    png_byte sig[8];
    if (std::fread(sig, 1, 8, file.get()) != 8 || png_sig_cmp(sig, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // These containers are declared ahead of setjmp, because in C++ a longjmp that skips
    // destructors is undefined behaviour.
    Image image;
    std::vector<png_bytep> rows;
    // libpng reports a corrupt file by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file.get());
    // The signature check has already consumed 8 bytes; libpng must know, or it would look for the
    // signature again at the wrong place.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    // Checked before the pixels are allocated: the largest accepted picture, 16384 x 16384,
    // already needs 1 GiB at 4 bytes per pixel.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Together these bring palette, grey, 16-bit and alpha-less files to 8-bit RGBA, with missing
    // alpha set to opaque. The row pointers below assume exactly w * 4 bytes per row, so dropping
    // one step would break the layout. png_read_update_info must come after them to put them into
    // effect.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image = Image(static_cast<int>(w), static_cast<int>(h));
    rows.resize(h);
    // The pointers lead straight into image.pixels, so that vector must not be resized until
    // reading is done.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = &image.pixels[static_cast<size_t>(y) * w * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // The result is handed over only after the trailing chunks have been read too; an error there
    // still returns an empty image.
    out = std::move(image);
    return true;
}

bool writePng(const std::string& path, const Image& image) {
    // Tested before opening, so an empty image neither creates nor truncates a file.
    if (image.empty()) return false;
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        eng::log(eng::LogLevel::kError, "cannot write %s", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_const_bytep> rows(image.height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    // No row filters: the pictures are drawn art of flat colours, where unfiltered rows compress
    // smaller than adaptively filtered ones and decode in about half the time (the sheets are
    // decoded on the way to the first screen).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) rows[y] = &image.pixels[static_cast<size_t>(y) * image.width * 4];
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may first hit a full disk here; the closer ignores fclose's result, so this
    // flush is what reports it.
    return std::fflush(file.get()) == 0;
}

// Transparent source pixels are copied as well and erase what was in dst; use drawOver to blend.
void copyInto(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.height; ++j) {
        const int dy = y + j;
        if (dy < 0 || dy >= dst.height) continue;
        for (int i = 0; i < src.width; ++i) {
            const int dx = x + i;
            if (dx < 0 || dx >= dst.width) continue;
            dst.set(dx, dy, src.at(i, j));
        }
    }
}

void drawOver(Image& dst, const Image& src, float x, float y, float scale, Rgba tint, float alpha) {
    if (src.empty() || scale <= 0.0f) return;
    const int ox = static_cast<int>(std::lround(x));
    const int oy = static_cast<int>(std::lround(y));
    // At least one pixel is drawn however small the scale.
    const int w = std::max(1, static_cast<int>(std::lround(src.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(src.height * scale)));
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;
    const float ta = tint.a / 255.0f * alpha;
    for (int j = 0; j < h; ++j) {
        const int dy = oy + j;
        if (dy < 0 || dy >= dst.height) continue;
        // Destination row j covers source rows sy0 up to, but not including, sy1. At scale 0.5,
        // row 3 averages rows 6 and 7; at scale 2 it takes row 1 alone, so enlarging repeats
        // pixels. The max keeps the range from being empty.
        const int sy0 = static_cast<int>(j / scale);
        const int sy1 = std::max(sy0 + 1, std::min(src.height, static_cast<int>((j + 1) / scale)));
        for (int i = 0; i < w; ++i) {
            const int dx = ox + i;
            if (dx < 0 || dx >= dst.width) continue;
            const int sx0 = static_cast<int>(i / scale);
            const int sx1 = std::max(sx0 + 1, std::min(src.width, static_cast<int>((i + 1) / scale)));
            // Average in premultiplied space so transparent pixels do not darken the edges.
            float pr = 0, pg = 0, pb = 0, pa = 0;
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    const Rgba s = src.at(sx, sy);
                    const float a = s.a / 255.0f;
                    pr += s.r * a;
                    pg += s.g * a;
                    pb += s.b * a;
                    pa += a;
                    ++n;
                }
            }
            if (n == 0) continue;
            const float sa = pa / n * ta;
            // Skipping invisible pixels also keeps outA above zero for the divisions below.
            if (sa <= 0.0f) continue;
            const float cr = pr / n * tr * ta, cg = pg / n * tg * ta, cb = pb / n * tb * ta;
            const Rgba d = dst.at(dx, dy);
            const float da = d.a / 255.0f;
            // White at alpha 0.5 over opaque black gives outA = 0.5 + 1 * 0.5 = 1 and r = 127.5,
            // stored as 128.
            const float outA = sa + da * (1.0f - sa);
            const float r = cr + d.r * da * (1.0f - sa);
            const float g = cg + d.g * da * (1.0f - sa);
            const float b = cb + d.b * da * (1.0f - sa);
            auto to8 = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
            dst.set(dx, dy, {to8(r / outA), to8(g / outA), to8(b / outA), to8(outA * 255.0f)});
        }
    }
}

void fillRect(Image& dst, int x, int y, int w, int h, Rgba c) {
    for (int j = std::max(0, y); j < std::min(dst.height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(dst.width, x + w); ++i) dst.set(i, j, c);
}

// Pixel (x, y) moves to (height - 1 - y, x): in a 3 x 2 picture the top-left pixel lands at (1, 0)
// of the 2 x 3 result.
Image rotateClockwise(const Image& src) {
    Image out(src.height, src.width);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) out.set(src.height - 1 - y, x, src.at(x, y));
    return out;
}

Image rotateCounterClockwise(const Image& src) {
    Image out(src.height, src.width);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) out.set(y, src.width - 1 - x, src.at(x, y));
    return out;
}

Image crop(const Image& src, int x, int y, int w, int h) {
    // Negative sizes become 0 and give an empty image.
    Image out(std::max(0, w), std::max(0, h));
    for (int j = 0; j < out.height; ++j)
        for (int i = 0; i < out.width; ++i) out.set(i, j, src.at(x + i, y + j));
    return out;
}

}  // namespace assets
