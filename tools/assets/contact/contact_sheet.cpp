// Contact sheet layout: koma, one section per sprite sheet, the art as the screens use it, the plain
// images, the particle systems and one section per bitmap font.
#include "tools/assets/contact/contact_sheet.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/core/log.h"
#include "tools/assets/common/bmfont.h"
#include "tools/assets/common/koma_compose.h"
#include "tools/assets/common/sheet_reader.h"
#include "tools/assets/contact/image_ops.h"
#include "tools/assets/contact/particle_preview.h"
#include "tools/assets/contact/text_draw.h"
#include "tools/assets/contact/usage_preview.h"

namespace fs = std::filesystem;

namespace assets {

namespace {

// Builds one tall picture of a resource tree. drawContactSheet reads the sheets into frame sets,
// has each section drawn as its own image of this width, and collects these in a list of blocks.
// The blocks are stacked only at the end, when every height is known. The TextDraw opened at the
// start is passed to the sections for their captions, so its font must load first. Frames travel
// both per sheet and merged by name, because the button, nine-slice and screen previews take the
// merged set.
constexpr int kWidth = 2400;
constexpr int kMargin = 30;
const Rgba kBack{43, 40, 48, 255};
const Rgba kInk{236, 232, 240, 255};
const Rgba kDim{160, 150, 170, 255};

Image blank(int w, int h, Rgba c) {
    Image img(w, h);
    fillRect(img, 0, 0, w, h, c);
    return img;
}

void checker(Image& img, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // The squares are 10 pixels wide and counted from (x, y), so each checker starts with
            // a dark square wherever it is placed.
            const bool dark = ((i / 10) + (j / 10)) % 2 == 0;
            img.set(x + i, y + j, dark ? Rgba{92, 92, 100, 255} : Rgba{120, 120, 128, 255});
        }
}

Image header(TextDraw& text, const std::string& title, const std::string& note) {
    Image img = blank(kWidth, 70, kBack);
    const int w = text.draw(img, title, kMargin, 48, 32, kInk);
    // The note starts 24 pixels after the title, using the width that the first draw returned.
    text.draw(img, note, kMargin + w + 24, 48, 18, kDim);
    fillRect(img, kMargin, 62, kWidth - 2 * kMargin, 2, {90, 80, 100, 255});
    return img;
}

Image komaSection(TextDraw& text, const FrameSet& frames) {
    // Five rows of 36 at half size (every tribe x vocation x grade), then the ten rears and a row
    // of full-size koma.
    const int half = 65, rowH = 80;
    // The height is the sum of the steps below: 400 for the five rows, 40 before the rears, 210
    // for the rears and 190 for the full-size row. Changing an offset further down means changing
    // this sum too.
    Image img = blank(kWidth, 5 * rowH + 40 + 210 + 190, kBack);
    for (int t = 0; t < 5; ++t) {
        for (int v = 0; v < 4; ++v)
            for (int g = 0; g < 9; ++g) {
                // Vocation and grade share one axis of 4 * 9 = 36 columns, and 36 * 65 = 2340
                // fills exactly the space between the margins. Vocation 2 with grade 3 is column
                // 21, at x = 30 + 21 * 65 = 1395.
                const int col = v * 9 + g;
                composeKoma(img, frames, t, v, g, 0, kMargin + col * half, 10 + t * rowH + 70, 0.5f);
            }
    }
    int y = 5 * rowH + 40;
    text.draw(img, "face down, one rear per room", kMargin, y - 8, 18, kDim);
    for (int r = 0; r < 10; ++r) {
        // 255 stands in the places of tribe, vocation and grade for a face-down koma, and r picks
        // the rear. r also indexes kRearKeys, so the loop must not run past that table.
        composeKoma(img, frames, 255, 255, 255, r, kMargin + r * 150, y + 140, 1.0f);
        text.draw(img, kRearKeys[r], kMargin + r * 150, y + 165, 16, kInk);
    }
    y += 210;
    text.draw(img, "full size, as on the player's box", kMargin, y - 8, 18, kDim);
    for (int k = 0; k < 15; ++k) {
        // Mixes the three properties so that 15 koma show a spread: k = 7 gives tribe 2, vocation
        // (1 + 7) % 4 = 0 and grade 28 % 9 = 1. Multiplying by 4 reaches all nine grades, as 4 and
        // 9 share no factor.
        composeKoma(img, frames, k % 5, (k / 5 + k) % 4, (k * 4) % 9, 0, kMargin + k * 150, y + 150, 1.0f);
    }
    return img;
}

Image sheetSection(TextDraw& text, const FrameSet& frames) {
    const int tile = 180, picture = 150;
    const int perRow = (kWidth - 2 * kMargin) / tile;
    // Rounds up to whole rows: with 13 tiles per row, 14 frames give (14 + 12) / 13 = 2.
    const int rows = (static_cast<int>(frames.size()) + perRow - 1) / perRow;
    // The 34 pixels under each picture hold the name and size lines. An empty sheet still gets the
    // height of one row.
    Image img = blank(kWidth, std::max(1, rows) * (picture + 34) + 10, kBack);
    int k = 0;
    for (const auto& [name, frame] : frames) {
        const int x = kMargin + (k % perRow) * tile, y = 5 + (k / perRow) * (picture + 34);
        checker(img, x, y, picture, picture);
        // Large frames shrink to fit and small ones are never enlarged: 300x100 gets 0.5 and is
        // drawn at 150x50, centred in its tile.
        const float s = std::min(1.0f, std::min(float(picture) / frame.width, float(picture) / frame.height));
        const float fw = frame.width * s, fh = frame.height * s;
        drawOver(img, frame, x + (picture - fw) / 2, y + (picture - fh) / 2, s);
        std::string label = name;
        if (label.size() > 4) label.resize(label.size() - 4);  // the ".png" is implied
        text.draw(img, label, x, y + picture + 16, 13, kInk, tile - 6);
        char size[32];
        std::snprintf(size, sizeof size, "%dx%d", frame.width, frame.height);
        text.draw(img, size, x, y + picture + 30, 12, kDim, tile - 6);
        ++k;
    }
    return img;
}

// Draws text with the bitmap font's metrics; returns the pen position after it.
int drawBm(Image& dst, const BmFont& font, const Image& page, const std::string& s, int x, int top, Rgba tint,
           int right = 1 << 30) {
    int pen = x;
    // -1 matches no character, so the first glyph normally finds no kerning pair.
    int prev = -1;
    // The unsigned type keeps bytes above 127 from becoming negative ids. Each byte is looked up
    // as a glyph id by itself, with no UTF-8 decoding.
    for (unsigned char c : s) {
        const auto it = font.glyphs.find(c);
        // A character without a glyph takes no space and leaves prev alone, so kerning applies
        // between its two neighbours.
        if (it == font.glyphs.end()) continue;
        if (const auto k = font.kernings.find({prev, int(c)}); k != font.kernings.end()) pen += k->second;
        const BmGlyph& g = it->second;
        if (pen + g.xadvance > right) break;  // samples stop at the edge of their panel
        // Glyphs without pixels, such as a space, still move the pen.
        if (g.width > 0 && g.height > 0) {
            const Image glyph = crop(page, g.x, g.y, g.width, g.height);
            drawOver(dst, glyph, pen + g.xoffset, top + g.yoffset, 1.0f, tint);
        }
        pen += g.xadvance;
        prev = c;
    }
    return pen;
}

Image fontSection(TextDraw& text, const BmFont& font, const Image& page) {
    std::string all;
    // Keeps the printable ASCII characters without the space, 33 to 126; other glyphs are not
    // shown.
    for (const auto& [id, g] : font.glyphs)
        if (id > 32 && id < 127) all += static_cast<char>(id);
    // Wrap the character set into lines that fit.
    std::vector<std::string> lines(1);
    int pen = 0;
    for (char c : all) {
        // at() cannot miss, because each character of all came from this font's glyphs. The cast
        // matches the one in drawBm.
        const int adv = font.glyphs.at(static_cast<unsigned char>(c)).xadvance;
        // Lines break at 2300 pixels, 40 short of the right margin. Only advances are added up
        // here, while drawBm also applies kerning.
        if (pen + adv > kWidth - 2 * kMargin - 40) {
            lines.emplace_back();
            pen = 0;
        }
        lines.back() += c;
        pen += adv;
    }
    // A font without an 'A' is taken as a number font and gets a sample of digits and signs, since
    // drawBm would drop most letters of the other one.
    const bool digitsOnly = all.find('A') == std::string::npos;
    const std::string sample =
        digitsOnly ? "12:05  +1,250  -300  x3  4/4  =96%" : "Player 3  LV.12  5000 opes  score";
    const int lh = font.lineHeight + 10;
    Image img = blank(kWidth, lh * (static_cast<int>(lines.size()) + 2) + 20, kBack);
    int y = 5;
    for (const std::string& line : lines) {
        drawBm(img, font, page, line, kMargin, y, {255, 255, 255, 255});
        y += lh;
    }
    // The same sample white on the house colour, black on white, and tinted like a caption.
    const int w = kWidth / 3 - kMargin;
    // The three panels are 2400 / 3 - 30 = 770 wide and start at x = 30, 820 and 1610. Each sample
    // gets its own panel's right edge as the limit, so long text cannot run into the next panel.
    fillRect(img, kMargin, y, w, lh, {140, 0, 80, 255});
    drawBm(img, font, page, sample, kMargin + 10, y + 5, {255, 255, 255, 255}, kMargin + w);
    fillRect(img, kMargin + w + 20, y, w, lh, {250, 250, 250, 255});
    drawBm(img, font, page, sample, kMargin + w + 30, y + 5, {0, 0, 0, 255}, kMargin + 2 * w + 20);
    fillRect(img, kMargin + 2 * w + 40, y, w, lh, {235, 225, 230, 255});
    drawBm(img, font, page, sample, kMargin + 2 * w + 50, y + 5, {197, 127, 167, 255}, kMargin + 3 * w + 40);
    (void)text;
    return img;
}

// Every PNG the game loads as a file (maps, particle textures, tiles): all PNGs under the resource
// tree except sheet textures and font pages, each at its size (large ones halved) on a checker.
Image imageSection(TextDraw& text, const fs::path& root, const std::vector<std::string>& textures) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a root that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        if (e.path().extension() != ".png") continue;
        // The path is relative and uses forward slashes, so it can be compared with the texture
        // names. Those are bare names for sheets at the top level, so a file of the same name in a
        // subfolder is still shown.
        const std::string rel = fs::relative(e.path(), root).generic_string();
        if (rel.rfind("fonts/", 0) == 0 || std::find(textures.begin(), textures.end(), rel) != textures.end())
            continue;
        files.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the layout the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<Image, std::string>> tiles;
    for (const fs::path& f : files) {
        Image img;
        // A picture that does not decode is left out here, while an unreadable sheet or font ends
        // the whole drawing.
        if (!readPng(f.string(), img)) continue;
        // One side above 600 is enough to halve both: 800x300 is drawn at 400x150, but its caption
        // gives the original size.
        const float s = img.width > 600 || img.height > 600 ? 0.5f : 1.0f;
        // Narrow pictures get a tile at least 200 wide and are centred in it.
        const int w = std::max(200, int(img.width * s)), h = int(img.height * s);
        Image t(w, h);
        checker(t, 0, 0, w, h);
        drawOver(t, img, (w - img.width * s) / 2, 0, s);
        char size[32];
        std::snprintf(size, sizeof size, "  %dx%d", img.width, img.height);
        tiles.emplace_back(std::move(t), fs::relative(f, root).generic_string() + size);
    }
    int x = kMargin, y = 5, rowH = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto& [t, name] : tiles) {
        // This first pass only finds positions, as the image can be created only once the total
        // height is known. A tile takes the width of its picture or caption, whichever is larger.
        // On a wrap, y must move by rowH before rowH is reset.
        if (x + std::max(t.width, text.measure(name, 13)) > kWidth - kMargin)
            x = kMargin, y += rowH + 30, rowH = 0;
        at.emplace_back(x, y);
        x += std::max(t.width, text.measure(name, 13)) + 24;
        rowH = std::max(rowH, t.height);
    }
    Image img = blank(kWidth, y + rowH + 40, kBack);
    // at[k] is the position found for tiles[k]; both lists have the same order and length.
    for (size_t k = 0; k < tiles.size(); ++k) {
        copyInto(img, tiles[k].first, at[k].first, at[k].second);
        text.draw(img, tiles[k].second, at[k].first, at[k].second + tiles[k].first.height + 18, 13, kInk);
    }
    return img;
}

}  // namespace

bool drawContactSheet(const std::string& resourcesDir, Image& out) {
    const fs::path root = resourcesDir;
    TextDraw text;
    if (!text.open((root / "fonts" / "mplus-1p-medium.ttf").string())) {
        eng::log(eng::LogLevel::kError, "no fonts/mplus-1p-medium.ttf under %s", resourcesDir.c_str());
        return false;
    }
    std::vector<fs::path> sheets, fonts;
    std::error_code ec;
    // config_app.plist is skipped by name because every other top-level plist is read as a sheet,
    // and one that fails to parse ends the run.
    for (const auto& e : fs::directory_iterator(root, ec))
        if (e.path().extension() == ".plist" && e.path().filename() != "config_app.plist")
            sheets.push_back(e.path());
    for (const auto& e : fs::directory_iterator(root / "fonts", ec))
        if (e.path().extension() == ".fnt") fonts.push_back(e.path());
    std::sort(sheets.begin(), sheets.end());
    std::sort(fonts.begin(), fonts.end());

    std::vector<Image> blocks;
    FrameSet game, all;
    std::vector<std::string> textures;
    std::vector<std::pair<std::string, FrameSet>> sheetFrames;
    for (const fs::path& p : sheets) {
        FrameSet frames;
        std::string error, texture;
        if (!readSheetFrames(p.string(), frames, texture, error)) {
            eng::log(eng::LogLevel::kError, "%s: %s", p.string().c_str(), error.c_str());
            return false;
        }
        // The koma section takes its frames from ui_game alone. This copy and the insert below
        // must come before frames is moved into sheetFrames.
        if (p.stem() == "ui_game") game = frames;
        // insert keeps the existing entry, so when two sheets share a frame name the one earlier
        // in path order wins.
        all.insert(frames.begin(), frames.end());
        textures.push_back(texture);
        sheetFrames.emplace_back(p.filename().string(), std::move(frames));
    }
    blocks.push_back(
        header(text, "koma", "all 180 as the match screen stacks them (half size), the rears, full size"));
    blocks.push_back(komaSection(text, game));
    for (const auto& [name, frames] : sheetFrames) {
        blocks.push_back(
            header(text, name, std::to_string(frames.size()) + " frames, on a checker where transparent"));
        blocks.push_back(sheetSection(text, frames));
    }
    blocks.push_back(header(text, "buttons",
                            "every icon on the standard and the small button, tinted with the house colour"));
    blocks.push_back(buttonPreview(text, all, kWidth));
    blocks.push_back(
        header(text, "nine-slices",
               "each frame with its stretched centre outlined, and stretched as a screen uses it"));
    blocks.push_back(nineSlicePreview(text, all, kWidth));
    blocks.push_back(header(text, "screens",
                            "the title of each area, the award and a match, put together from the frames"));
    blocks.push_back(screenPreview(text, all, resourcesDir, kWidth));
    blocks.push_back(header(text, "images", "the pictures loaded as files, on a checker where transparent"));
    blocks.push_back(imageSection(text, root, textures));
    Image particles;
    // The preview is drawn before its header is added because it can fail. out is still untouched
    // at that point.
    if (!particlePreview(text, resourcesDir, kWidth, particles)) return false;
    blocks.push_back(header(text, "particles",
                            "each system's texture, then the system 0.3, 1, 2.5 and 6 s after it starts"));
    blocks.push_back(std::move(particles));
    for (const fs::path& p : fonts) {
        BmFont font;
        std::string error;
        Image page;
        // The order protects pages[0], which is read only after the list is known not to be empty.
        // Only this first page is loaded and drawn from.
        if (!readBmFontFile(p.string(), font, error) || font.pages.empty() ||
            !readPng((p.parent_path() / font.pages[0]).string(), page)) {
            eng::log(eng::LogLevel::kError, "%s: %s", p.string().c_str(),
                     error.empty() ? "no page" : error.c_str());
            return false;
        }
        blocks.push_back(header(
            text, "fonts/" + p.filename().string(),
            font.face + ", size " + std::to_string(font.size) + ", line " + std::to_string(font.lineHeight)));
        blocks.push_back(fontSection(text, font, page));
    }
    // Starts with the top margin; the bottom one is added when out is created.
    int height = kMargin;
    for (const Image& b : blocks) height += b.height;
    out = blank(kWidth, height + kMargin, kBack);
    int y = kMargin;
    for (const Image& b : blocks) {
        // Blocks are placed at x = 0 because the sections apply the side margins themselves.
        copyInto(out, b, 0, y);
        y += b.height;
    }
    return true;
}

}  // namespace assets
