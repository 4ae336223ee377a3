// Resampling, mirroring and nine-slice drawing for the contact sheet's previews.
#include "tools/assets/contact/image_ops.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// Resamples and places pictures for the previews. resized does the pixel work: it reads source
// pixels through premulAt, averages or interpolates them in this form, with colour 0 to 255
// already multiplied by an alpha of 0 to 1, and converts back to straight alpha. drawNineSlice and
// drawCentred bring their pieces to the target size with it and then blend them through drawOver
// at scale 1. No state is kept between calls.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul premulAt(const Image& src, int x, int y) {
    // Positions outside the image repeat the edge pixel, which resized relies on when it asks for
    // neighbours at -1 or at the width. The image must not be empty.
    x = std::clamp(x, 0, src.width - 1);
    y = std::clamp(y, 0, src.height - 1);
    const Rgba p = src.at(x, y);
    const float a = p.a / 255.0f;
    return {p.r * a, p.g * a, p.b * a, a};
}

}  // namespace

Image resized(const Image& src, int w, int h) {
    Image out(std::max(0, w), std::max(0, h));
    // Returning here also keeps the divisions below away from a zero w or h.
    if (src.empty() || out.empty()) return out;
    const float sx = float(src.width) / w, sy = float(src.height) / h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Shrinking averages a box of source pixels; growing interpolates between four.
            const float fx0 = x * sx, fy0 = y * sy;
            Premul sum;
            int n = 0;
            // If either axis shrinks, both use the box average.
            if (sx > 1.0f || sy > 1.0f) {
                // The box covers every source pixel it touches, each with equal weight. Going from
                // 10 to 4 pixels, sx is 2.5 and x = 1 averages pixels 2, 3 and 4. The max
                // guarantees at least one pixel.
                const int x0 = int(fx0), x1 = std::max(x0 + 1, int(std::ceil(fx0 + sx)));
                const int y0 = int(fy0), y1 = std::max(y0 + 1, int(std::ceil(fy0 + sy)));
                for (int j = y0; j < y1; ++j)
                    for (int i = x0; i < x1; ++i) {
                        const Premul p = premulAt(src, i, j);
                        sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                        ++n;
                    }
            } else {
                // Maps pixel centres onto each other. Going from 2 to 4 pixels, x = 0 lands at
                // -0.25, so ix is -1 and tx is 0.75. floor is needed there, as a cast would give 0
                // and a negative weight.
                const float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
                const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                const float tx = fx - ix, ty = fy - iy;
                const Premul p00 = premulAt(src, ix, iy), p10 = premulAt(src, ix + 1, iy);
                const Premul p01 = premulAt(src, ix, iy + 1), p11 = premulAt(src, ix + 1, iy + 1);
                auto mix = [&](float a, float b, float c, float d) {
                    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
                };
                sum = {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g),
                       mix(p00.b, p10.b, p01.b, p11.b), mix(p00.a, p10.a, p01.a, p11.a)};
                n = 1;
            }
            const float a = sum.a / n;
            Rgba c{0, 0, 0, static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255))};
            if (a > 0) {
                auto un = [&](float v) {
                    // Dividing the mean by its alpha restores the colour: opaque red 255 averaged
                    // with a transparent pixel gives 127.5 at alpha 0.5, which is 255 again and
                    // not a darker red.
                    return static_cast<uint8_t>(std::lround(std::clamp(v / n / a, 0.0f, 255.0f)));
                };
                c.r = un(sum.r), c.g = un(sum.g), c.b = un(sum.b);
            }
            out.set(x, y, c);
        }
    }
    return out;
}

Image mirrored(const Image& src, bool horizontal, bool vertical) {
    Image out(src.width, src.height);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            out.set(horizontal ? src.width - 1 - x : x, vertical ? src.height - 1 - y : y, src.at(x, y));
    return out;
}

void drawNineSlice(Image& dst, const Image& frame, const Insets& in, int x, int y, int w, int h, Rgba tint,
                   float alpha) {
    if (frame.empty() || w <= 0 || h <= 0) return;
    const int srcCols[4] = {0, in.x, in.x + in.w, frame.width};
    const int srcRows[4] = {0, in.y, in.y + in.h, frame.height};
    // Target borders, shrunk in proportion when the size cannot hold both.
    auto split = [](int size, int first, int last, int* out) {
        float a = float(first), b = float(last);
        // Borders of 20 and 30 in a size of 25 are scaled by 0.5 to 10 and 15, which leaves no
        // centre. In a size of 100 they stay whole, with cuts at 0, 20, 70 and 100.
        if (a + b > size) {
            const float k = size / (a + b);
            a *= k, b *= k;
        }
        out[0] = 0, out[1] = int(std::lround(a)), out[2] = size - int(std::lround(b)), out[3] = size;
    };
    int dstCols[4], dstRows[4];
    split(w, srcCols[1], frame.width - srcCols[2], dstCols);
    split(h, srcRows[1], frame.height - srcRows[2], dstRows);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int sw = srcCols[i + 1] - srcCols[i], sh = srcRows[j + 1] - srcRows[j];
            const int tw = dstCols[i + 1] - dstCols[i], th = dstRows[j + 1] - dstRows[j];
            // Skips pieces without area, such as those of a zero border, or a centre that
            // shrinking and rounding have reduced to nothing or below.
            if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) continue;
            // Cropping before resizing makes the edge clamp work per piece, so colours do not mix
            // across the cuts.
            const Image piece = resized(crop(frame, srcCols[i], srcRows[j], sw, sh), tw, th);
            drawOver(dst, piece, float(x + dstCols[i]), float(y + dstRows[j]), 1.0f, tint, alpha);
        }
}

void drawCentred(Image& dst, const Image& src, float cx, float cy, float scale, Rgba tint, float alpha) {
    if (src.empty()) return;
    // At scale 1 the pixels are used without resampling. Rounding the corner keeps odd sizes on
    // whole pixels.
    if (scale == 1.0f) {
        drawOver(dst, src, std::round(cx - src.width / 2.0f), std::round(cy - src.height / 2.0f), 1.0f, tint,
                 alpha);
        return;
    }
    // Keeps at least one pixel per side, so a very small scale does not make the picture vanish.
    const Image s = resized(src, std::max(1, int(std::lround(src.width * scale))),
                            std::max(1, int(std::lround(src.height * scale))));
    drawOver(dst, s, std::round(cx - s.width / 2.0f), std::round(cy - s.height / 2.0f), 1.0f, tint, alpha);
}

}  // namespace assets
