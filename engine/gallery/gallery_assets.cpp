// The gallery's pictures and fonts, drawn in code.
#include "engine/gallery/gallery_assets.h"

#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/text/font_locator.h"
#include "engine/text/ttf_font.h"

namespace gallery {
namespace {

using eng::Color4B;
using eng::Image;
using Picture = eng::RefPtr<Image>;

// The tribe-like colours of the sample tiles.
const Color4B kTileColors[5] = {
    {67, 236, 0, 255}, {255, 0, 114, 255}, {200, 9, 255, 255}, {248, 204, 0, 255}, {0, 223, 255, 255}};

// Starts fully transparent. The drawing functions simply skip pixels outside their shape and count
// on this to leave them see-through.
Picture blank(int w, int h) {
    Picture image = Image::create();
    image->initWithColor(w, h, Color4B::TRANSPARENT_BLACK);
    return image;
}

// A tile: a light rounded plate with a coloured border and a coloured disc in the middle.
Picture tile(const Color4B& color, int w, int h) {
    Picture image = blank(w, h);
    const float r = 8.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // (cx, cy) is the point nearest the pixel's centre in the plate shrunk by r on each
            // side, so d is 0 inside and grows towards the edge. In a 48-wide tile, pixel (0, 0)
            // has d of about 10.6 and stays clear, while (0, 30) has 7.5 and is drawn.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, r, w - r);
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, r, h - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > r) continue;
            // On straight edges both kinds of test agree: x = 2 gives d = 5.5, above the limit of
            // 5, and x = 3 gives 4.5. The distance test is what carries the 3-pixel border around
            // the corners.
            const bool border = d > r - 3.0f || x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            const float dx = x + 0.5f - w / 2.0f, dy = y + 0.5f - h / 2.0f;
            // The disc's radius is a quarter of the width, 12 pixels for a 48-wide tile; comparing
            // squares saves the root.
            const bool disc = dx * dx + dy * dy < (w / 4.0f) * (w / 4.0f);
            image->setPixel(x, y, border || disc ? color : Color4B(250, 246, 236, 255));
        }
    }
    return image;
}

// A 48 x 48 nine-slice frame: 16-unit rounded corners, a 4-unit house-coloured rim.
Picture frame9() {
    Picture image = blank(48, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            // The same distance test as in tile, from the middle square 16 .. 32. Halfway down the
            // left side, x = 3 gives 12.5 and is rim, x = 4 gives 11.5 and is fill. That middle
            // square is the part a nine-slice can stretch without bending the corners.
            const float cx = std::clamp(x + 0.5f, 16.0f, 32.0f), cy = std::clamp(y + 0.5f, 16.0f, 32.0f);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > 16.0f) continue;
            image->setPixel(x, y, d > 12.0f ? Color4B(140, 0, 80, 255) : Color4B(255, 240, 248, 230));
        }
    }
    return image;
}

// Overwrites the target's pixels, alpha included, without blending. (x0, y0) is the top left of
// the area written, which when turned is the source's height wide and its width tall; the caller
// leaves room for it.
void blit(const Picture& dst, const Picture& src, int x0, int y0, bool turn) {
    for (int y = 0; y < src->getHeight(); ++y) {
        for (int x = 0; x < src->getWidth(); ++x) {
            // Turned clockwise: (x, y) goes to (height - 1 - y, x).
            const int tx = turn ? x0 + src->getHeight() - 1 - y : x0 + x;
            // For the 40 x 96 banner at (270, 2), source pixel (0, 0) lands on (365, 2) and (39,
            // 95) on (270, 41).
            const int ty = turn ? y0 + x : y0 + y;
            dst->setPixel(tx, ty, src->getPixel(x, y));
        }
    }
}

// Writes one frame in the key names readSpriteSheet uses for formats other than 3. w and h are the
// size as shown, even for a turned frame, and sw and sh the untrimmed size. The name goes into the
// XML as it is, so it must hold no markup characters. readSpriteSheet does not read
// sourceColorRect.
std::string frameEntry(const std::string& name, int x, int y, int w, int h, bool rotated, float ox, float oy,
                       int sw, int sh) {
    std::ostringstream s;
    s << "<key>" << name << "</key><dict><key>frame</key><string>{{" << x << "," << y << "},{" << w << ","
      << h << "}}</string><key>offset</key><string>{" << ox << "," << oy << "}</string><key>rotated</key>"
      << (rotated ? "<true/>" : "<false/>") << "<key>sourceColorRect</key><string>{{0,0},{" << w << "," << h
      << "}}</string><key>sourceSize</key><string>{" << sw << "," << sh << "}</string></dict>\n";
    return s.str();
}

// Tiles in a row, a tall frame stored turned, and a disc trimmed out of a larger square.
std::string makeSheet(const std::string& folder) {
    // The pieces share one row without touching: tiles from x = 2 to 258, the turned banner from
    // 270 to 366 and the disc from 380 to 404. The size must match the one written in the metadata
    // below.
    Picture texture = blank(512, 128);
    std::string frames;
    for (int i = 0; i < 5; ++i) {
        // A step of 52 is the 48-pixel tile and a 4-pixel gap. The position here and in the frame
        // entry must stay the same.
        blit(texture, tile(kTileColors[i], 48, 64), 2 + i * 52, 2, false);
        frames +=
            frameEntry("tile_" + std::to_string(i) + ".png", 2 + i * 52, 2, 48, 64, false, 0, 0, 48, 64);
    }
    // A 40 x 96 banner, stored as 96 x 40.
    Picture banner = blank(40, 96);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Bands of 12 rows alternate, and the topmost one gets its own colour, so the banner's
            // top can be told from its bottom once it is turned back.
            const bool stripe = ((y / 12) % 2) == 0;
            banner->setPixel(x, y,
                             y < 12 ? Color4B(140, 0, 80, 255)
                                    : (stripe ? Color4B(255, 255, 255, 255) : Color4B(60, 60, 60, 255)));
        }
    }
    // The texture receives 96 x 40 pixels, yet the entry says 40 x 96 with the rotated flag set.
    blit(texture, banner, 270, 2, true);
    frames += frameEntry("banner.png", 270, 2, 40, 96, true, 0, 0, 40, 96);
    // A 24 x 24 disc from a 64 x 64 frame, 10 right of and 10 above its centre.
    Picture disc = blank(24, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            // 11.5 is the middle of the indices 0 .. 23, which keeps the disc symmetric and
            // touching all four sides.
            if (std::hypot(x - 11.5f, y - 11.5f) < 12.0f) disc->setPixel(x, y, Color4B(255, 128, 0, 255));
        }
    }
    blit(texture, disc, 380, 2, false);
    frames += frameEntry("dot.png", 380, 2, 24, 24, false, 10, 10, 64, 64);
    // The image goes first: without it the property list would name a texture that does not exist,
    // so the sheet counts as not made.
    if (!texture->saveToFile(folder + "gallery_sheet.png", false)) return "";
    std::ofstream out(folder + "gallery_sheet.plist");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>\n"
        << frames
        << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
           "<string>gallery_sheet.png</string><key>size</key><string>{512,128}</string></dict></dict></"
           "plist>\n";
    return out ? folder + "gallery_sheet.plist" : "";
}

// Renders the printable ASCII characters of a TrueType font into a page and describes them.
std::string makeBitmapFont(const std::string& folder, const std::string& ttf) {
    TTF_Font* font = eng::getTrueTypeFont(ttf, 36);
    if (!font) return "";
    const int pageW = 512, pageH = 512;
    Picture page = blank(pageW, pageH);
    // The character lines are gathered apart because their count has to be written ahead of them.
    std::ostringstream chars;
    int x = 2, y = 2, count = 0;
    const int lineSkip = TTF_FontHeight(font);
    for (char32_t c = 32; c < 127; ++c) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        // A space has no pixels to render, but it still gets an entry with zero width and its
        // advance, so words keep their gaps.
        SDL_Surface* glyph =
            c == U' ' ? nullptr : TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
        // A fixed pixel format puts alpha in the top byte of each 32-bit value, where the copy
        // loop takes it from.
        SDL_Surface* argb = glyph ? SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        const int w = argb ? argb->w : 0, h = argb ? argb->h : 0;
        // Starts a new row when the glyph and its 2-pixel gap do not fit: x = 490 with w = 21
        // would need 513 of 512 pixels.
        if (x + w + 2 > pageW) {
            x = 2;
            y += lineSkip + 2;
        }
        if (y + h + 2 > pageH) break;  // the page is full
        for (int gy = 0; gy < h && y + gy < pageH; ++gy) {
            // The pitch counts bytes and may include padding, so rows are stepped in bytes before
            // the cast to pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                gy * argb->pitch);
            for (int gx = 0; gx < w; ++gx) {
                page->setPixel(x + gx, y + gy, Color4B(255, 255, 255, static_cast<uint8_t>(row[gx] >> 24)));
            }
        }
        // The surface is a whole line high with the pen at its left (shifted by a negative bearing).
        chars << "char id=" << static_cast<int>(c) << " x=" << x << " y=" << y << " width=" << w
              << " height=" << h << " xoffset=" << std::min(0, minx) << " yoffset=0 xadvance=" << advance
              << " page=0 chnl=15\n";
        ++count;
        x += w + 2;
        // The conversion made a second surface, so both are released.
        if (argb) SDL_FreeSurface(argb);
        if (glyph) SDL_FreeSurface(glyph);
    }
    if (!page->saveToFile(folder + "gallery_font.png", false)) return "";
    std::ofstream out(folder + "gallery_font.fnt");
    out << "info face=\"gallery\" size=36 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1\n"
        << "common lineHeight=" << TTF_FontLineSkip(font) << " base=" << TTF_FontAscent(font)
        << " scaleW=" << pageW << " scaleH=" << pageH << " pages=1 packed=0\n"
        << "page id=0 file=\"gallery_font.png\"\n"
        << "chars count=" << count << "\n"
        << chars.str() << "kernings count=0\n";
    return out ? folder + "gallery_font.fnt" : "";
}

}  // namespace

// Each piece is made on its own, and a failure leaves just its path empty. The bitmap font comes
// after the TrueType search because it is rendered from the font found there.
Assets makeAssets() {
    Assets assets;
    std::error_code ec;
    // The process id keeps galleries running side by side out of each other's folder. The calls
    // taking an error code do not throw; a folder that could not be made shows up later as failed
    // writes.
    const auto folder =
        std::filesystem::temp_directory_path(ec) / ("engine-gallery-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder, ec);
    // The trailing slash matters: file names are appended by plain string joining.
    assets.folder = folder.string() + "/";
    assets.sheet = makeSheet(assets.folder);
    Picture nine = frame9();
    if (nine->saveToFile(assets.folder + "gallery_frame9.png", false))
        assets.frame9 = assets.folder + "gallery_frame9.png";
    assets.ttf = eng::findSystemFontFile("Mplus1-Medium");
    if (assets.ttf.empty()) assets.ttf = eng::findSystemFontFile("");
    if (!assets.ttf.empty()) assets.bitmapFont = makeBitmapFont(assets.folder, assets.ttf);
    if (assets.ttf.empty())
        eng::log(eng::LogLevel::kWarning, "no TrueType font installed: the gallery shows no text");
    return assets;
}

// Deletes the folder with everything in it, including files the pages add, such as the sound
// board's tones. An empty folder name does nothing, and errors are ignored.
void removeAssets(const Assets& assets) {
    std::error_code ec;
    if (!assets.folder.empty()) std::filesystem::remove_all(assets.folder, ec);
}

}  // namespace gallery
