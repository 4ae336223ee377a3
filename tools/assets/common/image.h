// RGBA images with straight alpha, their PNG files and the few pixel operations the asset tools share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

/// Straight-alpha RGBA pixel.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

/// A width x height picture, rows top to bottom, 4 bytes per pixel, straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba c);
};

/// Reads a PNG file of any colour type into RGBA; false (and an empty image) when it cannot be decoded.
bool readPng(const std::string& path, Image& out);

/// Writes RGBA as a PNG without time or text chunks, so the same pixels always give the same bytes.
bool writePng(const std::string& path, const Image& image);

/// Copies src into dst with its top-left corner at (x, y), replacing pixels (clipped to dst).
void copyInto(Image& dst, const Image& src, int x, int y);

/// Draws src over dst ("source over"), src multiplied by tint and scaled in opacity by alpha (0..1).
/// The sprite's top-left corner lands at (x, y); scale resamples src with a box filter.
void drawOver(Image& dst, const Image& src, float x, float y, float scale = 1.0f, Rgba tint = {255, 255, 255, 255},
              float alpha = 1.0f);

/// Fills a rectangle with one colour (replacing pixels).
void fillRect(Image& dst, int x, int y, int w, int h, Rgba c);

/// The picture turned 90 degrees clockwise: the top row becomes the right column.
Image rotateClockwise(const Image& src);

/// The picture turned 90 degrees counter-clockwise (undoes rotateClockwise).
Image rotateCounterClockwise(const Image& src);

/// A w x h piece of src whose top-left corner is (x, y); pixels outside src are transparent.
Image crop(const Image& src, int x, int y, int w, int h);

}  // namespace assets
