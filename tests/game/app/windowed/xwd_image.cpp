// Reading xwd's window dumps.
#include "tests/game/app/windowed/xwd_image.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace windowed_test {
namespace {

constexpr int kHeaderFields = 25;  // CARD32 each, big-endian
// Indexes into the array of header words, not byte offsets: field n starts at byte 4 * n. The
// numbers left out are words that load() does not use.
enum Field {
    kHeaderSize = 0,
    kVersion = 1,
    kFormat = 2,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kVisualClass = 13,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColours = 19,
};
constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kTrueColor = 4;
constexpr uint32_t kDirectColor = 5;  // what Xvfb gives an OpenGL window: the masks hold
constexpr size_t kColourEntry = 12;   // one XWDColor

// Built by shifts, so the result does not depend on the byte order of the machine that runs the
// test.
uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Moves the masked bits down and scales them to 0..255. With mask 0xFF00 and pixel 0x12AB34 the
// shift is 8 and the value 0xAB stays 171; in a five-bit mask 31 becomes 255 and 16 becomes 131.
uint8_t channel(uint32_t pixel, uint32_t mask) {
    // A zero mask has no set bit to end the loop below, and would make the divisor zero.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const uint32_t value = (pixel & mask) >> shift;
    const uint32_t top = mask >> shift;
    return static_cast<uint8_t>(value * 255u / top);
}

}  // namespace

bool XwdImage::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    // A file that could not be opened gives no bytes and ends here too. The 100 header bytes must
    // be there before the words are read.
    if (data.size() < kHeaderFields * 4) {
        error = path + ": too short for a window dump";
        return false;
    }
    uint32_t h[kHeaderFields];
    for (int i = 0; i < kHeaderFields; ++i) h[i] = bigEndian(&data[i * 4]);
    if (h[kVersion] != 7 || h[kFormat] != kZPixmap ||
        (h[kVisualClass] != kTrueColor && h[kVisualClass] != kDirectColor) ||
        (h[kBitsPerPixel] != 32 && h[kBitsPerPixel] != 24)) {
        error = path + ": not a true- or direct-colour Z-pixmap dump of 24 or 32 bits";
        return false;
    }
    const size_t bytes = h[kBitsPerPixel] / 8;
    // The header size covers the window's name after the fixed words, and the colour table follows
    // it. A header of 107 bytes with 256 colours puts the first pixel at 107 + 256 * 12 = 3179.
    const size_t start = size_t(h[kHeaderSize]) + size_t(h[kColours]) * kColourEntry;
    const size_t line = h[kBytesPerLine];
    width_ = static_cast<int>(h[kWidth]);
    height_ = static_cast<int>(h[kHeight]);
    // The loops below index the data without checks and rely on this test. The signs come first,
    // because a negative size would turn into a huge unsigned number in the comparisons after
    // them. A line may be longer than its pixels, since rows can be padded.
    if (width_ <= 0 || height_ <= 0 || line < width_ * bytes || start + line * height_ > data.size()) {
        error = path + ": the pixels do not fit the file";
        return false;
    }
    const bool msbFirst = h[kByteOrder] == 1;
    pixels_.assign(static_cast<size_t>(width_) * height_, Rgb{});
    for (int y = 0; y < height_; ++y) {
        const unsigned char* row = &data[start + line * y];
        for (int x = 0; x < width_; ++x) {
            const unsigned char* p = row + x * bytes;
            // Least significant byte first, 33 22 11 00 gives 0x00112233; most significant first,
            // 00 11 22 33 gives the same value.
            uint32_t pixel = 0;
            for (size_t b = 0; b < bytes; ++b)
                pixel |= uint32_t(p[b]) << (8 * (msbFirst ? bytes - 1 - b : b));
            pixels_[static_cast<size_t>(y) * width_ + x] =
                Rgb{channel(pixel, h[kRedMask]), channel(pixel, h[kGreenMask]), channel(pixel, h[kBlueMask])};
        }
    }
    return true;
}

int XwdImage::distinctColours(int x, int y, int w, int h, int limit) const {
    std::set<uint32_t> seen;
    // Clipping leaves no pixels to visit for a rectangle wholly outside the picture, and the count
    // is then 0.
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) {
            const Rgb c = at(xx, yy);
            seen.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
            // Ends the scan early, so a result equal to the limit means at least that many
            // colours.
            if (static_cast<int>(seen.size()) >= limit) return limit;
        }
    }
    return static_cast<int>(seen.size());
}

bool XwdImage::isUniform(int x, int y, int w, int h, const Rgb& colour) const {
    for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) {
            if (!(at(xx, yy) == colour)) return false;
        }
    }
    return true;
}

bool XwdImage::savePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width_ << " " << height_ << "\n255\n";
    for (const Rgb& c : pixels_) {
        const char rgb[3] = {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
        out.write(rgb, 3);
    }
    // A file that could not be opened leaves the stream failed and the writes without effect,
    // which is reported here.
    return static_cast<bool>(out);
}

}  // namespace windowed_test
