// Colour PNGs decoded straight by libpng give what SDL_image's decode gave, kind by kind.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/image.h"

namespace eng {
namespace {

// Builds small PNGs in memory, then compares Image's decode with a reference decode byte by byte.
// Each entry in a table of kinds goes through writePng, and the resulting bytes go both to
// decodeWithSdlImage and to Image::initWithImageData. Both sides must end as tightly packed 8-bit
// RGBA rows, so size, alpha flag and pixels can be compared directly. A second test damages one
// such PNG and expects Image to refuse it and stay empty.
struct PngKind {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    // Adds a tRNS chunk: an alpha for each palette entry in a palette picture, otherwise a single
    // colour key.
    bool transparentColour;
};

// A 13 x 7 picture of the kind, every sample different, written by libpng into memory.
std::vector<uint8_t> writePng(const PngKind& kind) {
    constexpr int kWidth = 13, kHeight = 7;
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a failed write ends as an empty vector, which
    // the caller can test for.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    png_byte paletteAlpha[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = png_color{static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                               static_cast<png_byte>(i * 5)};
        // Entry 3 is fully transparent and the others fall from 255 to 150 at entry 15, so partial
        // alpha is covered too.
        paletteAlpha[i] = static_cast<png_byte>(i == 3 ? 0 : 255 - i * 7);
    }
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 16);
    png_color_16 key{};
    // The 16-bit key repeats the 8-bit value in both bytes: 30 is 0x1E, giving 0x1E1E.
    key.red = key.gray = static_cast<png_uint_16>(kind.bitDepth == 16 ? 0x1E1E : 30);
    key.green = static_cast<png_uint_16>(kind.bitDepth == 16 ? 0x3232 : 50);
    key.blue = static_cast<png_uint_16>(kind.bitDepth == 16 ? 0x4646 : 70);
    if (kind.transparentColour)
        png_set_tRNS(png, info, kind.colorType == PNG_COLOR_TYPE_PALETTE ? paletteAlpha : nullptr, 16, &key);
    png_write_info(png, info);
    const int channels = kind.colorType == PNG_COLOR_TYPE_RGB          ? 3
                         : kind.colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : kind.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
    const int sampleBytes = kind.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(kHeight, std::vector<png_byte>(kWidth * channels * sampleBytes));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The remainder keeps the sum in a byte: x = 12, y = 6, c = 3 gives 663, stored as
                // 151.
                int value = (x * 19 + y * 37 + c * 71) % 256;
                if (kind.colorType == PNG_COLOR_TYPE_PALETTE) value %= 16;
                // One pixel of the transparent colour.
                if (kind.transparentColour && x == 2 && y == 1 && channels == 3)
                    value = (c == 0 ? 30 : c == 1 ? 50 : 70);
                // PNG stores 16-bit samples high byte first, so at[0] is the high one. In 16-bit
                // RGB, x = 2 and c = 1 land at byte 14.
                png_byte* at = &rows[y][(x * channels + c) * sampleBytes];
                at[0] = static_cast<png_byte>(value);
                if (sampleBytes == 2)
                    at[1] = static_cast<png_byte>(255 - value);  // a low byte that rounding would see
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Red of pixel (2, 1) was stored as 30 and 225, or 0x1EE1, which differs from the key 0x1E1E.
    // The row pointers are already taken, but this edits the rows in place, so they see the
    // change.
    if (kind.bitDepth == 16 && kind.transparentColour) {
        // The transparent pixel's low bytes match the key's too.
        for (int c = 0; c < 3; ++c) rows[1][(2 * 3 + c) * 2 + 1] = rows[1][(2 * 3 + c) * 2];
    }
    // Takes the whole picture at once because libpng then runs the Adam7 passes itself for
    // interlaced kinds.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What SDL_image makes of the bytes, as 8-bit RGBA rows.
std::vector<uint8_t> decodeWithSdlImage(const std::vector<uint8_t>& bytes, bool* hasAlpha) {
    // IMG_LoadPNG_RW leaves the source open: it is closed here.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    // On failure hasAlpha keeps the caller's value, and the empty result fails the caller's size
    // check.
    if (!surface) return {};
    *hasAlpha = surface->format->Amask != 0 || surface->format->palette || SDL_HasColorKey(surface);
    // The alpha test above has to come first, since it looks at the surface as loaded: a palette
    // counts as alpha even if every entry is opaque. The conversion then turns a colour key into
    // alpha 0.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    std::vector<uint8_t> pixels;
    // Copied row by row because pitch may exceed the 13 * 4 = 52 bytes of pixels in a row.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        pixels.insert(pixels.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

TEST(PngDecode, EveryKindMatchesSdlImage) {
    const PngKind kinds[] = {
        {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"rgb 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false},
        {"rgb 16 with a transparent colour", PNG_COLOR_TYPE_RGB, 16, false, true},
        {"rgba 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
        {"rgb 8 interlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
        {"palette 4 with alpha", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
    };
    for (const PngKind& kind : kinds) {
        // Names the kind in any failure message; an ASSERT that fails ends the whole test, so
        // later kinds are not tried.
        SCOPED_TRACE(kind.name);
        const std::vector<uint8_t> bytes = writePng(kind);
        ASSERT_FALSE(bytes.empty());
        bool expectedAlpha = false;
        const std::vector<uint8_t> expected = decodeWithSdlImage(bytes, &expectedAlpha);
        ASSERT_EQ(expected.size(), 13u * 7u * 4u);
        RefPtr<Image> image = Image::create();
        ASSERT_TRUE(image->initWithImageData(bytes.data(), bytes.size()));
        EXPECT_EQ(image->getWidth(), 13);
        EXPECT_EQ(image->getHeight(), 7);
        EXPECT_EQ(image->hasAlpha(), expectedAlpha);
        // Must stop on a mismatch, since std::equal below reads expected.size() bytes from the
        // image.
        ASSERT_EQ(image->getDataLen(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image->getData()));
    }
}

TEST(PngDecode, DamagedColourPicturesAreRefused) {
    const std::vector<uint8_t> whole = writePng({"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false});
    RefPtr<Image> image = Image::create();
    // Cut inside the pixel data, and one byte of that data changed (its checksum no longer holds).
    EXPECT_FALSE(image->initWithImageData(whole.data(), whole.size() - 30));
    std::vector<uint8_t> changed = whole;
    // The file ends with the 12-byte IEND chunk, after the 4-byte CRC of the pixel data, so 20
    // from the end is still inside that data. The cut of 30 above likewise removes 14 bytes of it.
    changed[changed.size() - 20] ^= 0x40;
    EXPECT_FALSE(image->initWithImageData(changed.data(), changed.size()));
    // A refused decode leaves no half picture behind.
    EXPECT_EQ(image->getWidth(), 0);
    EXPECT_EQ(image->getDataLen(), 0u);
}

}  // namespace
}  // namespace eng
