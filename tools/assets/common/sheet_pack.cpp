// Sheet packing with stb_rect_pack: trimming, rotation of tall frames, edge extrusion, plist text.
#include "tools/assets/common/sheet_pack.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/log.h"

namespace assets {

// Packs named pictures into one texture and writes the plist that locates them. Frames are sorted,
// trimmed to their visible pixels and tried against growing texture sizes; the first fit fixes
// their positions, after which pixels are copied and their edges spread into the padding. The
// frame records carry trimmed, unrotated sizes throughout, and only the stored pixels are turned.
// The text step reads the finished sheet, so packing must have succeeded first.
void opaqueBounds(const Image& image, int& x, int& y, int& w, int& h) {
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int j = 0; j < image.height; ++j) {
        for (int i = 0; i < image.width; ++i) {
            if (image.at(i, j).a == 0) continue;
            minX = std::min(minX, i);
            maxX = std::max(maxX, i);
            minY = std::min(minY, j);
            maxY = std::max(maxY, j);
        }
    }
    // maxX still holds its start value of -1 only if no pixel had alpha above zero.
    if (maxX < 0) {
        x = y = 0;
        w = h = 1;
        return;
    }
    x = minX;
    y = minY;
    w = maxX - minX + 1;
    h = maxY - minY + 1;
}

namespace {

// Keeps a frame's record beside its pixels while sizes are tried; the pixels are turned only when
// they are copied to the texture.
struct Piece {
    PackedFrame frame;
    Image pixels;  // trimmed, not rotated
};

// Tries one texture size; fills the frames' positions on success.
bool tryPack(std::vector<Piece>& pieces, int texW, int texH, bool rotateTall, int padding) {
    std::vector<stbrp_rect> rects(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        const PackedFrame& f = pieces[i].frame;
        const bool turn = rotateTall && f.h > f.w;
        rects[i].id = static_cast<int>(i);
        // Padding is reserved on both sides: a 10 x 30 frame with padding 2 asks for 14 x 34
        // upright or 34 x 14 turned.
        rects[i].w = (turn ? f.h : f.w) + 2 * padding;
        rects[i].h = (turn ? f.w : f.h) + 2 * padding;
    }
    // One node per texture column lets the packer use exact x positions instead of rounding widths
    // up.
    std::vector<stbrp_node> nodes(texW);
    stbrp_context context;
    stbrp_init_target(&context, texW, texH, nodes.data(), static_cast<int>(nodes.size()));
    // A failed attempt returns before a piece is touched, so the same pieces can go to the next
    // size.
    if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) return false;
    for (const stbrp_rect& r : rects) {
        PackedFrame& f = pieces[r.id].frame;
        // Must be the same test as for the request above, or the recorded orientation would not
        // match the reserved space. w and h are not swapped.
        f.rotated = rotateTall && f.h > f.w;
        // Steps over the padding, so x and y point at the frame's own pixels.
        f.x = r.x + padding;
        f.y = r.y + padding;
    }
    return true;
}

// Candidate texture sizes: smallest area first, then the squarer, then the wider.
std::vector<std::pair<int, int>> candidateSizes(int maxSize) {
    std::vector<std::pair<int, int>> sizes;
    // Sides are powers of two from 16, so a maxSize of 100 stops at 64 and one below 16 gives no
    // candidates.
    for (int w = 16; w <= maxSize; w *= 2)
        for (int h = 16; h <= maxSize; h *= 2) sizes.emplace_back(w, h);
    // The order decides which texture wins: 32 x 32 comes before 64 x 16 at equal area, and 32 x
    // 16 before 16 x 32.
    std::stable_sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
        const long aa = static_cast<long>(a.first) * a.second, bb = static_cast<long>(b.first) * b.second;
        if (aa != bb) return aa < bb;
        const int sideA = std::max(a.first, a.second), sideB = std::max(b.first, b.second);
        if (sideA != sideB) return sideA < sideB;
        return a.first > b.first;
    });
    return sizes;
}

// Repeats the pixels along a frame's edges into its padding, so filtering never reaches a neighbour.
void extrude(Image& tex, int x, int y, int w, int h, int padding) {
    for (int j = y - padding; j < y + h + padding; ++j) {
        for (int i = x - padding; i < x + w + padding; ++i) {
            if (i >= x && i < x + w && j >= y && j < y + h) continue;
            // Clamping picks the nearest pixel inside the frame. With x = 10, w = 4 and padding 2,
            // columns 8 and 9 copy column 10, and 14 and 15 copy 13; corners repeat the corner
            // pixel.
            const int si = std::clamp(i, x, x + w - 1);
            const int sj = std::clamp(j, y, y + h - 1);
            tex.set(i, j, tex.at(si, sj));
        }
    }
}

// %g drops trailing zeros, so an offset of 3.0 prints as 3 and a half pixel as 0.5.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

bool packSheet(std::vector<SourceFrame> frames, const PackOptions& options, Sheet& out) {
    out = Sheet();
    // Sorting by name makes packing independent of input order and leaves the sheet's frames
    // sorted. The vector is a copy, so the caller's order is unchanged.
    std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::vector<Piece> pieces;
    std::set<std::string> seen;
    for (SourceFrame& s : frames) {
        if (s.image.empty() || !seen.insert(s.name).second) {
            eng::log(eng::LogLevel::kError, "frame %s is empty or named twice", s.name.c_str());
            return false;
        }
        Piece p;
        p.frame.name = s.name;
        p.frame.sourceW = s.image.width;
        p.frame.sourceH = s.image.height;
        // Without trimming, trimX and trimY stay 0 and the full picture is used.
        if (options.trim) {
            opaqueBounds(s.image, p.frame.trimX, p.frame.trimY, p.frame.w, p.frame.h);
        } else {
            p.frame.w = s.image.width;
            p.frame.h = s.image.height;
        }
        p.pixels = crop(s.image, p.frame.trimX, p.frame.trimY, p.frame.w, p.frame.h);
        pieces.push_back(std::move(p));
    }
    if (pieces.empty()) return false;
    bool packed = false;
    int texW = 0, texH = 0;
    for (const auto& [w, h] : candidateSizes(options.maxSize)) {
        // Upright packing is tried first at each size, so frames turn only when that fails. A
        // turned fit in a smaller texture still beats an upright fit in a larger one.
        if (tryPack(pieces, w, h, false, options.padding) ||
            (options.allowRotation && tryPack(pieces, w, h, true, options.padding))) {
            texW = w;
            texH = h;
            packed = true;
            break;
        }
    }
    if (!packed) {
        eng::log(eng::LogLevel::kError, "the frames do not fit a %dx%d texture", options.maxSize, options.maxSize);
        return false;
    }
    out.texture = Image(texW, texH);
    for (Piece& p : pieces) {
        const Image stored = p.frame.rotated ? rotateClockwise(p.pixels) : p.pixels;
        copyInto(out.texture, stored, p.frame.x, p.frame.y);
        // Works on the texture, so it must follow the copy. It needs the stored size: a turned 10
        // x 30 frame covers 30 x 10 here.
        extrude(out.texture, p.frame.x, p.frame.y, stored.width, stored.height, options.padding);
        out.frames.push_back(p.frame);
    }
    return true;
}

std::string xmlEscape(const std::string& text) {
    std::string out;
    // Each source character is handled once, so the '&' of an inserted entity is not escaped
    // again.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string sheetPlistText(const Sheet& sheet, const std::string& textureFileName) {
    std::ostringstream t;
    // Writes the value as given; callers must escape free text such as file names first.
    auto str = [&t](const char* key, const std::string& value, const char* indent) {
        t << indent << "<key>" << key << "</key>\n" << indent << "<string>" << value << "</string>\n";
    };
    auto rect = [](int x, int y, int w, int h) {
        std::ostringstream r;
        r << "{{" << x << "," << y << "},{" << w << "," << h << "}}";
        return r.str();
    };
    auto size = [](int w, int h) {
        std::ostringstream r;
        r << "{" << w << "," << h << "}";
        return r.str();
    };
    t << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    t << "    <key>frames</key>\n    <dict>\n";
    const char* in = "            ";
    for (const PackedFrame& f : sheet.frames) {
        t << "        <key>" << xmlEscape(f.name) << "</key>\n        <dict>\n";
        // The size is the upright one even for a rotated frame, so a reader must swap w and h to
        // find the texture area.
        str("frame", rect(f.x, f.y, f.w, f.h), in);
        // For a 20 x 10 source trimmed to 10 x 6 at (2, 1), the offset is 2 + 5 - 10 = -3 and 5 -
        // (1 + 3) = 1: left of and above the centre.
        t << in << "<key>offset</key>\n" << in << "<string>{" << number(f.offsetX()) << "," << number(f.offsetY())
          << "}</string>\n";
        t << in << "<key>rotated</key>\n" << in << (f.rotated ? "<true/>\n" : "<false/>\n");
        str("sourceColorRect", rect(f.trimX, f.trimY, f.w, f.h), in);
        str("sourceSize", size(f.sourceW, f.sourceH), in);
        t << "        </dict>\n";
    }
    t << "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    const char* mi = "        ";
    t << mi << "<key>format</key>\n" << mi << "<integer>2</integer>\n";
    t << mi << "<key>premultiplyAlpha</key>\n" << mi << "<false/>\n";
    str("size", size(sheet.texture.width, sheet.texture.height), mi);
    str("textureFileName", xmlEscape(textureFileName), mi);
    t << "    </dict>\n</dict>\n</plist>\n";
    return t.str();
}

}  // namespace assets
