// A window dump of the X server (xwd's file format) read into RGB pixels, and the plain facts a
// test checks on a picture: how varied it is and what colour a region holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace windowed_test {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

class XwdImage {
  public:
    /// Reads a dump of a TrueColor or DirectColor window at 24 or 32 bits a pixel (the colour masks
    /// give the channels); false (with `error`) otherwise.
    bool load(const std::string& path, std::string& error);
    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    /// The number of different colours in a rectangle (clipped to the picture), up to `limit`.
    int distinctColours(int x, int y, int w, int h, int limit = 4096) const;
    /// True when every pixel of the rectangle is `colour` (an empty rectangle is uniform).
    bool isUniform(int x, int y, int w, int h, const Rgb& colour) const;
    /// Writes the picture as a binary PPM, which any viewer opens.
    bool savePpm(const std::string& path) const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace windowed_test
