// Previews of the interface art as the screens put it together (see usage_preview.h).
#include "tools/assets/contact/usage_preview.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "game/match/maho_area.h"
#include "game/match/maho_room.h"
#include "tools/assets/contact/image_ops.h"
#include "tools/assets/contact/nine_slices.h"

namespace fs = std::filesystem;

namespace assets {

namespace {

// Puts the interface frames together into three preview sheets: buttons with their icons,
// nine-slice frames stretched to sample sizes, and whole mock screens. Frames are looked up by
// name through frameOf, and Screen places them in window units with y up from the bottom edge.
// Within a picture, later drawing covers earlier drawing, so the order of the calls is part of the
// layout. The sheets first gather their tiles or count them, then size the canvas, then copy the
// tiles in with captions.
const Rgba kBack{43, 40, 48, 255};
const Rgba kInk{236, 232, 240, 255};
const Rgba kDim{160, 150, 170, 255};
const Rgba kHouse{140, 0, 80, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};
constexpr int kMargin = 30;
// kBand is the height of the strip at the bottom of the window that adBand fills. Screens centre
// their content in what remains above it: (100 + 1024) / 2 = 562.
constexpr int kWinW = 640, kWinH = 1024, kBand = 100;

const Image& frameOf(const FrameSet& frames, const std::string& name) {
    // A missing frame comes back as one shared empty image, so callers can hold a reference either
    // way and test it with empty(). A reference to a found frame lasts as long as its entry in the
    // set.
    static const Image none;
    const auto it = frames.find(name);
    return it == frames.end() ? none : it->second;
}

Image canvas(int w, int h, Rgba c) {
    Image img(w, h);
    fillRect(img, 0, 0, w, h, c);
    return img;
}

// Pieces of the screens are placed in the window's own coordinates (design units, y up from the
// bottom edge); a screen picture is the window with y turned downwards.
struct Screen {
    Image img = Image(kWinW, kWinH);
    // This measures from kWinH even when img has been swapped for a smaller tile. On such a tile,
    // a point 59 pixels below the top must be given as kWinH - 59.
    float sy(float y) const { return float(kWinH) - y; }
    // A sprite with its anchor at (x, y).
    void put(const Image& f, float x, float y, float ax = 0.5f, float ay = 0.5f, Rgba tint = kWhite,
             float alpha = 1, float scale = 1) {
        // The anchor is a fraction of the sprite, with ay = 0 at its bottom and 1 at its top. A
        // sprite 40 high put at y = 100 with ay = 0 has its top row at 924 - 40 = 884 and so
        // stands on y = 100.
        if (f.empty()) return;
        drawOver(img, f, x - ax * f.width * scale, sy(y) - (1 - ay) * f.height * scale, scale, tint, alpha);
    }
    void nine(const Image& f, const Insets& in, float x, float y, int w, int h, float ax, float ay,
              Rgba tint = kWhite) {
        // The anchor works as in put, but on the target size w by h instead of the frame's own
        // size.
        drawNineSlice(img, f, in, int(x - ax * w), int(sy(y) - (1 - ay) * h), w, h, tint);
    }
};

void drawButton(Screen& s, const FrameSet& frames, const std::string& back, const std::string& icon, float x,
                float y, Rgba tint = kHouse) {
    s.put(frameOf(frames, back), x, y, 0.5f, 0.5f, tint);
    const Image& i = frameOf(frames, icon);
    // The icon is laid corner to corner on the back: its lower left meets the back's lower left,
    // so it is not centred by its own size. It is drawn second and keeps its own colours, as the
    // tint goes to the back alone.
    if (!i.empty())
        s.put(i, x - frameOf(frames, back).width / 2.0f, y - frameOf(frames, back).height / 2.0f, 0, 0);
}

// The first entry wins. gu_label_frame9_edge.png is listed twice, and this lookup gives {24, 24,
// 32, 32} for it. A frame that is not listed gets default insets.
Insets insetsOf(const std::string& frame) {
    for (const NineSliceUse& u : kNineSliceUses)
        if (frame == u.frame) return u.insets;
    return {};
}

}  // namespace

Image buttonPreview(TextDraw& text, const FrameSet& frames, int width) {
    std::vector<std::string> icons;
    // A match at position 0 means the name starts with the prefix.
    for (const auto& [name, img] : frames)
        if (name.rfind("gu_btn_icon_", 0) == 0) icons.push_back(name);
    // At width 1000, 940 / 118 gives 7 tiles a row, and 20 icons take (20 + 6) / 7 = 3 rows,
    // rounded up. The width must be at least 178, or perRow is 0 and the division below fails.
    const int tile = 118, perRow = (width - 2 * kMargin) / tile;
    const int rows = (int(icons.size()) + perRow - 1) / perRow;
    // Two blocks of rows, one for each button back, and then 170 for the strip of 150 below them
    // with 10 above and 10 beneath.
    Image img = canvas(width, 2 * rows * 140 + 170, kBack);
    for (int pass = 0; pass < 2; ++pass) {
        const std::string back = pass == 0 ? "gu_btn_back.png" : "gu_btn_back_s.png";
        for (size_t k = 0; k < icons.size(); ++k) {
            // With 7 a row, icon 9 of the first pass lands in column 2 of row 1, at x = 266 and y
            // = 150. The second pass starts rows further down.
            const int x = kMargin + int(k % perRow) * tile, y = 10 + (pass * rows + int(k / perRow)) * 140;
            fillRect(img, x, y, tile - 8, 118, {236, 228, 214, 255});
            Screen tmp;
            tmp.img = canvas(110, 118, {236, 228, 214, 255});
            // (55, 59) from the top left is the middle of the tile of 110 by 118.
            drawButton(tmp, frames, back, icons[k], 55, float(kWinH) - 59);
            copyInto(img, tmp.img, x, y);
            // Cuts the 12 characters of the prefix and the 4 of the extension, so
            // gu_btn_icon_ok.png is captioned "ok". An icon name has to end in an extension of
            // that length.
            std::string label = icons[k].substr(12);
            label.resize(label.size() - 4);
            text.draw(img, label, x, y + 132, 13, kInk, tile - 10);
        }
    }
    // The wide caption button and the star glow that rolls behind a waiting button.
    const int y = 10 + 2 * rows * 140;
    fillRect(img, kMargin, y, 400, 150, {236, 228, 214, 255});
    Screen tmp;
    tmp.img = canvas(400, 150, {236, 228, 214, 255});
    // The glow goes in before the button at the same centre, so that it shows around the button
    // and not over it.
    tmp.put(frameOf(frames, "gu_btn_back_star_fx.png"), 250, float(kWinH) - 75, 0.5f, 0.5f,
            {255, 220, 120, 255});
    drawButton(tmp, frames, "gu_btn_back.png", "gu_btn_icon_ok.png", 250, float(kWinH) - 75,
               {170, 0, 80, 255});
    tmp.put(frameOf(frames, "gu_btn_back_b.png"), 90, float(kWinH) - 75, 0.5f, 0.5f, kHouse);
    // Text is placed directly in picture pixels, with y down, unlike the sprites around it.
    text.draw(tmp.img, "Back", 70, 82, 20, kWhite);
    copyInto(img, tmp.img, kMargin, y);
    text.draw(img, "caption button, and the star glow behind a waiting OK", kMargin + 420, y + 80, 16, kDim);
    return img;
}

Image nineSlicePreview(TextDraw& text, const FrameSet& frames, int width) {
    // How each frame is stretched on screen: size, tint, a sample text and its colour, backdrop.
    struct Sample {
        const char* frame;
        int w, h;
        Rgba tint, ink, backdrop;
        const char* text;
        bool rotate;
    };
    const Rgba paper{251, 247, 240, 255}, room{20, 100, 100, 255};
    const Sample samples[] = {
        {"gu_label_frame9.png", 200, 40, kHouse, kWhite, paper, "Player 3", false},
        {"gu_label_frame9.png", 150, 36, {67, 160, 40, 255}, kWhite, paper, "Rival", false},
        {"gu_label_frame9_2.png", 220, 90, {255, 0, 114, 255}, kWhite, room, "", false},
        {"gu_label_frame9_4.png", 110, 34, kWhite, kHouse, paper, "2/5", false},
        {"gu_label_frame9_4.png", 360, 40, {160, 0, 100, 255}, kWhite, paper, "Touch a koma to see", false},
        {"gu_label_frame9_edge.png", 250, 44, kHouse, kWhite, room, "Three Generals  300", false},
        {"gu_label_frame9_edge.png", 170, 56, {160, 0, 120, 255}, kWhite, room, "exp. 120", false},
        {"gu_label_frame9_edge2.png", 160, 74, {255, 0, 255, 255}, kWhite, room, "1250", false},
        {"gu_ribbon_frame9_1.png", 360, 80, {160, 0, 100, 255}, kWhite, room, "Koma score", false},
        {"gu_ribbon_frame9_2.png", 360, 76, {170, 0, 80, 255}, kWhite, room, "Put it in your box", false},
        {"gu_time_frame9.png", 180, 92, kWhite, kWhite, room, "01:05", false},
        {"gu_menu_panel2.png", 180, 150, kWhite, kBlack, room, "", false},
        {"gu_menu_panel2.png", 280, 135, kWhite, kBlack, room, "", true},
        {"cu_deco_frame9_1.png", 420, 230, kWhite, kBlack, {32, 32, 32, 255}, "LV.12", false},
        {"cu_bar_base.png", 220, 30, kWhite, kWhite, paper, "", false},
        {"cu_bar_inner.png", 110, 30, kWhite, kWhite, paper, "", false},
        {"cu_bar_inner.png", 14, 30, kWhite, kWhite, paper, "", false},
        {"gu_menu_panel.png", 800, 140, kWhite, kBlack, room, "", false},
        {"cu_ad_back.png", 800, 100, kWhite, kWhite, room, "", false},
        {"tu_panel_bottom_l.png", 260, 279, kWhite, kWhite, room, "", false},
        {"tu_panel_bottom_r.png", 260, 279, kWhite, kWhite, room, "", false},
    };
    // Lay the samples out in rows: first the frame at its own size with its centre outlined, then
    // the stretched sample.
    std::vector<std::pair<Image, std::string>> tiles;
    for (const Sample& s : samples) {
        const Image& f = frameOf(frames, s.frame);
        // A sample whose frame is missing gets no tile, so tiles can be shorter than samples and
        // the two must not be indexed together.
        if (f.empty()) continue;
        const Insets in = insetsOf(s.frame);
        // A rotated sample takes its place with the sides swapped: 280 by 135 fills 135 by 280.
        const int sw = s.rotate ? s.h : s.w, sh = s.rotate ? s.w : s.h;
        // The frame stands at x = 10 and the sample at f.width + 40, which leaves 20 to the right
        // of it. The height follows the taller of the two, with 10 above and 10 below.
        const int tw = f.width + sw + 60, th = std::max(f.height, sh) + 20;
        Image t = canvas(tw, th, s.backdrop);
        // A grey plate reaching 5 pixels past the frame on each side, so that its outer edge can
        // be seen on any backdrop.
        copyInto(t, canvas(f.width + 10, f.height + 10, {110, 110, 118, 255}), 5, 5);
        drawOver(t, f, 10, 10);
        // The centre the code stretches, outlined in cyan.
        const Rgba cyan{0, 230, 255, 255};
        // The lines run on the first and last pixels inside the centre. For insets {16, 16, 32,
        // 32} they lie at 26 and 57 of the tile in both directions.
        fillRect(t, 10 + in.x, 10 + in.y, in.w, 1, cyan);
        fillRect(t, 10 + in.x, 10 + in.y + in.h - 1, in.w, 1, cyan);
        fillRect(t, 10 + in.x, 10 + in.y, 1, in.h, cyan);
        fillRect(t, 10 + in.x + in.w - 1, 10 + in.y, 1, in.h, cyan);
        Image stretched(s.w, s.h);
        // The sample is built on a picture of its own, so that frame and text can be turned
        // together below.
        drawNineSlice(stretched, f, in, 0, 0, s.w, s.h, s.tint);
        if (s.text[0]) {
            // The text size follows the height up to a limit: a sample 40 high gets 24, one 90
            // high would get 49 and is held at 28. The baseline sits a little less than half the
            // text size below the middle, at 30 for the height of 40.
            const int px = std::min(28, s.h / 2 + 4);
            const int w = text.measure(s.text, px);
            text.draw(stretched, s.text, (s.w - w) / 2, s.h / 2 + px / 2 - 2, px, s.ink);
        }
        if (s.rotate) stretched = rotateClockwise(stretched);
        drawOver(t, stretched, float(f.width + 40), 10);
        tiles.emplace_back(std::move(t),
                           std::string(s.frame) + "  " + std::to_string(s.w) + "x" + std::to_string(s.h));
    }
    // Positions are worked out before anything is drawn, because the canvas needs the final
    // height.
    int x = kMargin, y = 10, rowH = 0, total = 10;
    std::vector<std::pair<int, int>> at;
    for (const auto& [t, label] : tiles) {
        // The commas keep all three assignments under the one condition. At width 1000 a tile 700
        // wide is followed by x = 746, so one 400 wide would end past 970 and starts a new row.
        // The 34 between rows holds the caption, whose baseline is 18 below its tile.
        if (x + t.width > width - kMargin) x = kMargin, y += rowH + 34, rowH = 0;
        at.emplace_back(x, y);
        x += t.width + 16;
        rowH = std::max(rowH, t.height);
        total = y + rowH + 34;
    }
    Image img = canvas(width, total + 10, kBack);
    for (size_t k = 0; k < tiles.size(); ++k) {
        copyInto(img, tiles[k].first, at[k].first, at[k].second);
        text.draw(img, tiles[k].second, at[k].first, at[k].second + tiles[k].first.height + 18, 13, kInk);
    }
    return img;
}

namespace {

// The parts every meta screen shares: the dark swaying frame and the advertisement band.
void overDecor(Screen& s, const FrameSet& frames, float opacity) {
    const Image& f = frameOf(frames, "gu_back01_frame.png");
    // The frame is stretched to the whole window whatever its proportions. Where a screen calls
    // this decides what it darkens: at the end it lies over everything drawn so far, early on just
    // over the background.
    if (!f.empty()) drawOver(s.img, resized(f, kWinW, kWinH), 0, 0, 1, kBlack, opacity);
}

void adBand(Screen& s, const FrameSet& frames) {
    // Anchored at its bottom middle and given the window's width, so it fills the lowest 100 units
    // from edge to edge.
    s.nine(frameOf(frames, "cu_ad_back.png"), insetsOf("cu_ad_back.png"), kWinW / 2.0f, 0, kWinW, kBand, 0.5f,
           0);
    s.put(frameOf(frames, "cu_ad_back_label.png"), kWinW / 2.0f, kBand / 2.0f, 0.5f, 0);
    const Image& icon = frameOf(frames, "cu_ad_back_icon.png");
    s.put(icon, kWinW / 2.0f - 250, kBand / 2.0f, 0.5f, 0);
    // The same icon turned left to right, as far from the middle as the first one.
    s.put(mirrored(icon, true, false), kWinW / 2.0f + 250, kBand / 2.0f, 0.5f, 0);
}

void corners(Screen& s, const FrameSet& frames, Rgba tint, float bottom, float top) {
    const Image& q = frameOf(frames, "gu_back02_quad.png");
    // One corner picture serves all four corners through mirroring, and the anchors make each copy
    // reach inwards. bottom and top may lie off the window: the title screen passes a top of kWinH
    // + 80, which pushes the upper pair partly out of view.
    s.put(q, 0, bottom, 0, 0, tint);
    s.put(mirrored(q, true, false), kWinW, bottom, 1, 0, tint);
    s.put(mirrored(q, false, true), 0, top, 0, 1, tint);
    s.put(mirrored(q, true, true), kWinW, top, 1, 1, tint);
}

void statusPanel(Screen& s, TextDraw& text, const FrameSet& frames, float cx, float bottom,
                 const char* area) {
    const Image& p = frameOf(frames, "cu_panel_status.png");
    // The contents are placed from the panel's width, so without the panel nothing is drawn.
    if (p.empty()) return;
    const float x0 = cx - p.width / 2.0f;
    s.put(p, cx, bottom, 0.5f, 0);
    // Turns a point measured from the panel's lower left corner into picture pixels.
    auto at = [&](float x, float y) { return std::pair(int(x0 + x), int(s.sy(bottom + y))); };
    auto label = [&](const std::string& t, float x, float y, int px, Rgba c, float ax) {
        // ax is the part of the text that lies left of x: 0 starts there, 0.5 centres and 1 ends
        // there. y marks the middle of the line, so size 20 puts the baseline 10 - 2 = 8 pixels
        // lower.
        const int w = text.measure(t, px);
        const auto [lx, ly] = at(x, y);
        text.draw(s.img, t, lx - int(ax * w), ly + px / 2 - 2, px, c);
    };
    label(area, 157, 152, 20, {160, 160, 160, 255}, 0.5f);
    s.put(frameOf(frames, "gu_coin_32.png"), x0 + 128, bottom + 112, 1, 0.5f);
    label("1,234", 138, 112, 26, kWhite, 0);
    s.put(frameOf(frames, "gu_btally_20.png"), x0 + 98, bottom + 78, 1, 0.5f);
    label("3", 106, 78, 20, kWhite, 0);
    s.put(frameOf(frames, "gu_ticket_20.png"), x0 + 178, bottom + 78, 1, 0.5f);
    label("12", 186, 78, 20, kWhite, 0);
    s.nine(frameOf(frames, "cu_bar_base.png"), insetsOf("cu_bar_base.png"), x0 + 50, bottom + 30, 220, 30, 0,
           0.5f);
    // The fill shares the left edge and height of the base and lies over it, 140 of its 220 units
    // long.
    s.nine(frameOf(frames, "cu_bar_inner.png"), insetsOf("cu_bar_inner.png"), x0 + 50, bottom + 30, 140, 30,
           0, 0.5f);
    label("LV.7", 160, 30, 22, kWhite, 0.5f);
    label("120", 280, 55, 18, kBlack, 1);
}

Image titleScreen(TextDraw& text, const FrameSet& frames, const std::string& resourcesDir,
                  const CxMahoArea::Area& area) {
    Screen s;
    const Rgba color{area.color.r, area.color.g, area.color.b, 255};
    const Rgba color2{area.color2.r, area.color2.g, area.color2.b, 255};
    fillRect(s.img, 0, 0, kWinW, kWinH, color);
    const Image& back = frameOf(frames, "tu_back01.png");
    // One pixel is cut from each side before the picture is enlarged, so its outermost pixels are
    // not spread along the window's edges.
    if (!back.empty())
        drawOver(s.img, resized(crop(back, 1, 1, back.width - 2, back.height - 2), kWinW, kWinH), 0, 0, 1,
                 color);
    corners(s, frames, color2, kBand, kWinH + 80);
    // The map, centred 20 below the middle of the active area, tinted and scaled as the area says.
    Image map;
    const float cx = kWinW / 2.0f, cy = (kBand + kWinH) / 2.0f - 20, sc = area.mapScale;
    if (readPng((fs::path(resourcesDir) / area.getMapImageName()).string(), map)) {
        const Rgba tint{area.mapTint.r, area.mapTint.g, area.mapTint.b, 255};
        const Image scaled = resized(map, int(map.width * sc), int(map.height * sc));
        // The area's tint alpha is passed as the opacity of the whole map, while the tint colour
        // itself stays opaque.
        s.put(scaled, cx, cy, 0.5f, 0.5f, tint, area.mapTint.a / 255.0f);
    }
    // The lower left corner of the scaled map in window units, the origin for the positions below.
    const float x0 = cx - sc * map.width / 2.0f, y0 = cy - sc * map.height / 2.0f;
    // Positions in the area are map pixels counted down from the top. At scale 0.5 on a map 1000
    // high, y = 200 ends 400 units above the map's lower edge.
    auto place = [&](float x, float y) { return std::pair(x0 + sc * x, y0 + sc * (map.height - y)); };
    for (const auto& r : area.rooms) {
        // A negative id ends the list.
        if (r.roomId < 0) break;
        const CxMahoRoom::Room* room = CxMahoRoom::getWithId(uint32_t(r.roomId));
        // An id with no room behind it also ends the list, so the entries after it are not drawn
        // either.
        if (!room) break;
        const auto [x, y] = place(r.x, r.y);
        drawButton(s, frames, "gu_btn_back.png", room->getIconName(), x, y);
        // The offsets add up to 16 up and 20 down, which puts the baseline 4 pixels below the
        // button's centre.
        text.draw(s.img, room->key, int(x + 52), int(s.sy(y + 8 - 48 + 56)) + 20, 24, kWhite);
        const Image& star = frameOf(frames, "gu_star_20.png");
        // One star per step of difficulty, 20 apart: a difficulty of 3 puts them at x + 60, x + 80
        // and x + 100.
        for (int k = 0; k < room->difficulty; ++k) s.put(star, x + 60 + 20 * k, y - 8, 0, 0.5f);
    }
    for (const auto& g : area.gates) {
        if (g.areaId < 0) break;
        const auto [x, y] = place(g.x, g.y);
        drawButton(s, frames, "gu_btn_back_s.png", "gu_btn_icon_gate.png", x, y);
        // A gate with level 0 or less gets no level caption.
        if (g.level > 0)
            text.draw(s.img, "LV." + std::to_string(g.level), int(x + 47), int(s.sy(y - 3)) + 8, 18, kWhite);
    }
    for (const auto& b : area.bonuses) {
        if (b.kind < 0) break;
        const auto [x, y] = place(b.x, b.y);
        drawButton(s, frames, "gu_btn_back_s.png", b.icon, x, y);
    }
    // The menu frame: title plate, corner panels with their buttons, the status panel, the band.
    const Image& top = frameOf(frames, "tu_panel_title.png");
    // The frame pieces come after the map and its buttons, so they cover any that reach under the
    // borders.
    s.put(top, kWinW / 2.0f, kWinH - 10, 0.5f, 1);
    s.put(frameOf(frames, "tu_panel_top_l.png"), -1, kWinH + 1, 0, 1);
    s.put(frameOf(frames, "tu_panel_top_r.png"), kWinW + 1, kWinH + 1, 1, 1);
    // (640 - 280 + 6) / 2 = 183. The left panel spans -1 to 182 and the right one 458 to 641, and
    // the status panel drawn later stands in the middle between them.
    const int bw = (kWinW - 280 + 6) / 2;
    s.nine(frameOf(frames, "tu_panel_bottom_l.png"), insetsOf("tu_panel_bottom_l.png"), -1, kBand - 1, bw,
           279, 0, 0);
    s.nine(frameOf(frames, "tu_panel_bottom_r.png"), insetsOf("tu_panel_bottom_r.png"), kWinW + 1, kBand - 1,
           bw, 279, 1, 0);
    drawButton(s, frames, "gu_btn_back.png", "gu_btn_icon_record.png", 75, kBand + 85);
    drawButton(s, frames, "gu_btn_back.png", "gu_btn_icon_howto.png", kWinW - 75, kBand + 85);
    text.draw(s.img, "Record", 48, int(s.sy(kBand + 85 - 48)) + 22, 20, kWhite);
    text.draw(s.img, "Help", kWinW - 96, int(s.sy(kBand + 85 - 48)) + 22, 20, kWhite);
    drawButton(s, frames, "gu_btn_back_s.png", "gu_btn_icon_config.png", 135, kWinH - 65);
    drawButton(s, frames, "gu_btn_back_s.png", "gu_btn_icon_info.png", 50, kWinH - 100);
    drawButton(s, frames, "gu_btn_back_s.png", "gu_btn_icon_ranking.png", kWinW - 135, kWinH - 65);
    drawButton(s, frames, "gu_btn_back_s.png", "gu_btn_icon_close.png", kWinW - 50, kWinH - 100);
    statusPanel(s, text, frames, kWinW / 2.0f, kBand, area.key.c_str());
    adBand(s, frames);
    // Called last here, so the buttons and the band are shaded too.
    overDecor(s, frames, 0.4f);
    // img is a member, not a local variable, so a plain return would copy the whole picture.
    return std::move(s.img);
}

Image awardScreen(TextDraw& text, const FrameSet& frames) {
    Screen s;
    fillRect(s.img, 0, 0, kWinW, kWinH, kWhite);
    corners(s, frames, kHouse, kBand - 80, kWinH);
    adBand(s, frames);
    // The window: content 413 x 720 plus the strip of 110 for the buttons, inside the margins.
    const int cw = 413, chh = 720, strip = 110;
    // The borders are 5 left, 11 right, 42 at the top for the title and 11 at the bottom. This
    // gives 429 by 883, with the lower left corner at (105.5, 120.5).
    const int ww = cw + 5 + 11, wh = chh + strip + 42 + 11;
    const float wx = kWinW / 2.0f - ww / 2.0f, wy = (kBand + kWinH) / 2.0f - wh / 2.0f;
    s.nine(frameOf(frames, "gu_popup2_inner_frame9.png"), insetsOf("gu_popup2_inner_frame9.png"), wx, wy, ww,
           wh, 0, 0);
    // The left and top edges of the content inside those borders. The rows count down from ctop.
    const float cx0 = wx + 5, ctop = wy + wh - 42;
    const char* names[] = {"Player", "Rival 1", "Rival 2", "Rival 3"};
    const Rgba tints[] = {{170, 40, 120, 255}, {40, 130, 170, 255}, {150, 110, 20, 255}, {90, 90, 140, 255}};
    const Rgba crowns[] = {{255, 200, 5, 255}, {224, 224, 248, 255}, {226, 128, 90, 255}};
    for (int r = 0; r < 4; ++r) {
        // Rows are 170 apart and start 28 below the top, so four of them end at 708, inside the
        // content height of 720.
        const float y = ctop - 28 - 170 * r;
        const Rgba rowTint = r == 0 ? Rgba{255, 210, 235, 255} : kWhite;
        s.put(frameOf(frames, "gu_res_line_back_l.png"), cx0 + 3 + 120, y - 80, 0.5f, 0.5f, rowTint);
        s.put(mirrored(frameOf(frames, "gu_res_line_back_l.png"), true, true), cx0 + 3 + 290, y - 85, 0.5f,
              0.5f, rowTint);
        // The plate is 16 wider than the name. It starts at cx0 + 19 and the text at cx0 + 27, so
        // 8 is left on either side.
        const int nw = text.measure(names[r], 24) + 16;
        s.nine(frameOf(frames, "gu_label_frame9.png"), insetsOf("gu_label_frame9.png"), cx0 + 19, y, nw, 34,
               0, 1, tints[r]);
        text.draw(s.img, names[r], int(cx0 + 27), int(s.sy(y)) + 26, 24, kWhite);
        // crowns has three entries, so the fourth row must not index it.
        if (r < 3) s.put(frameOf(frames, "gu_res_crown.png"), cx0 + 3 + nw + 40, y + 6, 0, 1, crowns[r]);
        text.draw(s.img, std::to_string(6200 - 900 * r), int(cx0 + 60), int(s.sy(y - 85)) + 14, 40, kBlack);
        text.draw(s.img, "opes", int(cx0 + 150), int(s.sy(y - 132)) + 8, 18, {197, 127, 167, 255});
        text.draw(s.img, std::to_string(r + 1), int(cx0 + 280), int(s.sy(y - 70)) + 24, 64, kBlack);
        if (r < 2) {
            s.put(frameOf(frames, "gu_coin_32.png"), cx0 + 250, y - 125, 0, 0.5f);
            // Integer division gives 40 for the first row and 20 for the second.
            text.draw(s.img, "+" + std::to_string(40 / (r + 1)), int(cx0 + 286), int(s.sy(y - 125)) + 9, 22,
                      kBlack);
            if (r == 0) s.put(frameOf(frames, "gu_ticket_40.png"), cx0 + 330, y - 125, 0, 0.5f);
        }
    }
    // The outer frame uses the same rectangle as the inner one but comes after the rows, so its
    // border covers whatever reaches under it.
    s.nine(frameOf(frames, "gu_popup2_frame9.png"), insetsOf("gu_popup2_frame9.png"), wx, wy, ww, wh, 0, 0,
           kHouse);
    text.draw(s.img, "The Pub", int(kWinW / 2.0f) - 40, int(s.sy(wy + wh - 22)) + 9, 24,
              {255, 220, 240, 255});
    // The buttons stand in a span of 360 centred in the content, at 60 and 180 from its left end.
    // 55 is half the strip's 110, so they sit midway up it.
    drawButton(s, frames, "gu_btn_back_s.png", "gu_btn_icon_share.png", cx0 + (cw - 360) / 2.0f + 60,
               wy + 11 + 55);
    drawButton(s, frames, "gu_btn_back.png", "gu_btn_icon_ok.png", cx0 + (cw - 360) / 2.0f + 180,
               wy + 11 + 55);
    const Image& unicorn = frameOf(frames, "aw_unicorn.png");
    // The two figures come after the window and so overlap its edges.
    s.put(unicorn, kWinW / 2.0f - 220, (kBand + kWinH) / 2.0f + 250, 0.5f, 0.5f, kHouse);
    s.put(mirrored(unicorn, true, false), kWinW / 2.0f + 215, (kBand + kWinH) / 2.0f + 120, 0.5f, 0.5f,
          kHouse);
    overDecor(s, frames, 0.4f);
    return std::move(s.img);
}

Image matchScreen(TextDraw& text, const FrameSet& frames) {
    Screen s;
    const Rgba room{70, 20, 140, 255};
    fillRect(s.img, 0, 0, kWinW, kWinH, room);
    const Image& tile = frameOf(frames, "gu_back03.png");
    // The steps are at least 1, because a missing tile has no size and the loops would never
    // advance.
    for (int y = 0; y < kWinH; y += std::max(1, tile.height))
        for (int x = 0; x < kWinW; x += std::max(1, tile.width))
            drawOver(s.img, tile, x, y, 1, kBlack, 16 / 255.0f);
    // Drawn before the pieces, so it shades the background and leaves the pieces at full
    // brightness.
    overDecor(s, frames, 0.6f);
    const float acx = kWinW / 2.0f, acy = (kBand + kWinH) / 2.0f;
    // Seat 0's box of koma and the three opponents at half size with their portraits.
    auto box = [&](float cx, float cy, float scale, int seed, bool open) {
        for (int k = 0; k < 9; ++k) {
            const int col = k % 3, row = k / 3;
            // A grid of three by three with a step of 130. At scale 1 the columns start at cx -
            // 190, cx - 60 and cx + 70, and at half scale each of these offsets is halved. Row 0
            // is the top one, hence 2 - row with y up.
            const float x = cx + (130 * col - 130 - 60) * scale,
                        bottom = s.sy(cy + (130 * (2 - row) - 130 - 60) * scale);
            if (open)
                composeKoma(s.img, frames, (k + seed) % 5, (k * 3 + seed) % 4, (k * 5 + seed) % 9, 0, x,
                            bottom, scale);
            else
                composeKoma(s.img, frames, 255, 255, 255, 2, x, bottom, scale);
        }
    };
    // Seat 0's box stands 50 right of the middle, which leaves the left edge to the dish.
    box(acx + 50, acy - 60, 1.0f, 1, true);
    const Rgba seatTints[] = {{40, 130, 170, 255}, {150, 110, 20, 255}, {60, 150, 80, 255}};
    const float seats[3][2] = {{-210, 260}, {0, 280}, {210, 260}};
    for (int k = 0; k < 3; ++k) {
        const float x = acx + seats[k][0], y = acy + seats[k][1];
        box(x, y, 0.5f, k, false);
        const float ly = y + 130;
        // The portrait is drawn first and its foot is at ly - 6. The name plate spans ly - 15 to
        // ly + 15, so it covers the lowest 21 units.
        s.put(frameOf(frames, "gu_human01.png"), x, ly - 6, 0.5f, 0, seatTints[k], 1, 0.5f);
        s.nine(frameOf(frames, "gu_label_frame9.png"), insetsOf("gu_label_frame9.png"), x, ly, 110, 30, 0.5f,
               0.5f, seatTints[k]);
        text.draw(s.img, "Rival " + std::to_string(k + 1), int(x - 34), int(s.sy(ly)) + 8, 18, kWhite);
    }
    s.put(frameOf(frames, "gu_icon_master.png"), acx + seats[1][0] - 40, acy + seats[1][1] + 150, 0.5f, 0,
          seatTints[1], 1, 0.75f);
    // The hand list and the score beside seat 0, the clock, the dish and the declare bar.
    s.nine(frameOf(frames, "gu_label_frame9_edge.png"), insetsOf("gu_label_frame9_edge.png"), acx + 50,
           acy - 295, 250, 44, 0.5f, 0.5f, kHouse);
    text.draw(s.img, "Three Generals 300", int(acx - 60), int(s.sy(acy - 295)) + 8, 22, kWhite);
    s.nine(frameOf(frames, "gu_label_frame9_edge2.png"), insetsOf("gu_label_frame9_edge2.png"), acx + 250,
           acy - 295, 130, 70, 0.5f, 0.5f, {200, 0, 170, 255});
    text.draw(s.img, "420", int(acx + 222), int(s.sy(acy - 295)) + 12, 34, kWhite);
    s.nine(frameOf(frames, "gu_time_frame9.png"), insetsOf("gu_time_frame9.png"), acx + 50, acy + 220, 180,
           92, 0.5f, 0.5f);
    text.draw(s.img, "01:05", int(acx + 5), int(s.sy(acy + 220)) + 14, 38, kWhite);
    Image dish(280, 135);
    drawNineSlice(dish, frameOf(frames, "gu_menu_panel2.png"), insetsOf("gu_menu_panel2.png"), 0, 0, 280,
                  135);
    // Turned, the dish is 135 wide and 280 high. It is anchored by its left side to the window's
    // edge.
    s.put(rotateClockwise(dish), 0, acy + 10, 0.5f, 0.5f);
    drawButton(s, frames, "gu_btn_back_s.png", "gu_btn_icon_trash.png", 55, acy + 10 + 85);
    text.draw(s.img, "96", 36, int(s.sy(acy + 10 - 100)) + 12, 30, kWhite);
    // The bar starts one unit below the top of the band. The band is drawn last and covers that
    // unit, so no gap shows between them.
    s.nine(frameOf(frames, "gu_menu_panel.png"), insetsOf("gu_menu_panel.png"), kWinW / 2.0f, kBand - 1,
           kWinW, 140, 0.5f, 0);
    drawButton(s, frames, "gu_btn_back.png", "gu_btn_icon_euphoria.png", 165, kBand + 60, {220, 0, 20, 255});
    drawButton(s, frames, "gu_btn_back.png", "gu_btn_icon_clausa.png", 55, kBand + 60);
    drawButton(s, frames, "gu_btn_back.png", "gu_btn_icon_howto.png", kWinW - 60, kBand + 60);
    adBand(s, frames);
    return std::move(s.img);
}

// The gate splash closed over the window, its two leaves fitted to cover it.
Image splashScreen(const FrameSet& frames) {
    Screen s;
    fillRect(s.img, 0, 0, kWinW, kWinH, kBlack);
    for (const char* leaf : {"ui_splash_above.png", "ui_splash_below.png"}) {
        const Image& f = frameOf(frames, leaf);
        if (f.empty()) continue;
        // The larger of the two ratios covers the window in both directions. A leaf of 320 by 480
        // has ratios 2 and 2.13, becomes 683 by 1024, and loses about 21 pixels at each side.
        // Adding 0.5 rounds the size instead of cutting it.
        const float k = std::max(float(kWinW) / f.width, float(kWinH) / f.height);
        // Both leaves are centred on the window, so the second lies over the first and shows it
        // just where it is transparent.
        s.put(resized(f, int(f.width * k + 0.5f), int(f.height * k + 0.5f)), kWinW / 2.0f, kWinH / 2.0f);
    }
    return std::move(s.img);
}

// The level-up plaque over its darkened layer, and the room-unlocked banner below it.
Image announcementScreen(TextDraw& text, const FrameSet& frames) {
    Screen s;
    fillRect(s.img, 0, 0, kWinW, kWinH, {32, 32, 32, 255});
    const Image& deco = frameOf(frames, "cu_deco_frame9_1.png");
    const Insets in = insetsOf("cu_deco_frame9_1.png");
    const float acx = kWinW / 2.0f, acy = (kBand + kWinH) / 2.0f;
    // Level up: the text at size 72 inside the margin (40, 34, 140, 130).
    const int tw = text.measure("LV.12", 72);
    // The plaque grows with the measured text, so a longer level needs no other change here.
    s.nine(deco, in, acx, acy + 250, tw + 270, 72 + 74 + 20, 0.5f, 0.5f);
    text.draw(s.img, "LV.12", int(acx - tw / 2.0f), int(s.sy(acy + 250)) + 26, 72, kBlack);
    // Room unlocked: the room name (its medallion and name) plus (300, 160), and the caption.
    const Image& base = frameOf(frames, "cu_icon_base.png");
    // The name block is the medallion, a gap of 20 and the text. The banner's size below is built
    // on it.
    const int nameW = base.width + 20 + text.measure("The Pub", 32), nameH = base.height;
    const int w = nameW + 300, h = nameH + 160;
    const float cy = acy - 120;
    s.nine(deco, in, acx, cy, w, h, 0.5f, 0.5f);
    // The halves of w and h cancel out, leaving the block centred 20 left of and 20 above the
    // banner's middle. A block 300 wide starts at 320 - 20 - 150 = 150.
    const float left = acx - w / 2.0f + w / 2.0f - 20 - nameW / 2.0f, mid = cy - h / 2.0f + h / 2.0f + 20;
    s.put(base, left, mid, 0, 0.5f, kHouse);
    // The centre of the effect is 55 in from the left and 55 down from the top of the medallion.
    s.put(frameOf(frames, "cu_icon_base_fx.png"), left + 55, mid + base.height / 2.0f - 55, 0.5f, 0.5f,
          kHouse);
    s.put(frameOf(frames, "gu_btn_icon_room_pub.png"), left + 7, mid - base.height / 2.0f + 6, 0, 0);
    text.draw(s.img, "The Pub", int(left + base.width + 20), int(s.sy(mid)) + 11, 32, kBlack);
    const int cw = text.measure("A new room is open", 24);
    text.draw(s.img, "A new room is open", int(acx - cw / 2.0f), int(s.sy(cy - 60)) + 8, 24, kBlack);
    // The declaration panels as they rise at the lower left.
    for (int k = 0; k < 2; ++k) {
        const float px = 110 + 200 * k, py = kBand + 20;
        s.nine(frameOf(frames, "gu_menu_panel2.png"), insetsOf("gu_menu_panel2.png"), px, py, 180, 150, 0.5f,
               0);
        const Image& icon = frameOf(frames, k == 0 ? "gu_icon_euphoria.png" : "gu_icon_clausa.png");
        // The ring belongs to the second panel and goes in before the icon, so that the icon stays
        // on top.
        if (k == 1)
            s.put(frameOf(frames, "gu_icon_ring_120.png"), px, py + 65, 0.5f, 0.5f, kHouse, 0.6f, 1.1f);
        s.put(icon, px, py + 65, 0.5f, 0.5f, kHouse);
    }
    return std::move(s.img);
}

// A tutorial page over the match: the light backdrop, a ribbon of text, two pointing arrows and
// the OK button with its rolling star glow behind it.
Image tutorialScreen(TextDraw& text, const FrameSet& frames) {
    Screen s;
    // The whole match picture becomes the background, so a change to matchScreen shows on this
    // page as well.
    s.img = matchScreen(text, frames);
    Image veil(kWinW, kWinH);
    fillRect(veil, 0, 0, kWinW, kWinH, {247, 251, 255, 255});
    // About a quarter of the veil's colour is mixed in, which pales the match and lets the guide
    // stand out.
    drawOver(s.img, veil, 0, 0, 1, kWhite, 64 / 255.0f);
    const float acx = kWinW / 2.0f, acy = (kBand + kWinH) / 2.0f;
    const Rgba guide{170, 0, 80, 255};
    const char* line = "Drag the koma into your box";
    const int tw = text.measure(line, 28);
    // The ribbon is 56 wider than the text, 24 on the left and 32 on the right. A text of 340
    // gives a ribbon of 396 starting at 162, with the text at 186. Both sums must change together.
    s.nine(frameOf(frames, "gu_ribbon_frame9_2.png"), insetsOf("gu_ribbon_frame9_2.png"), acx + 40, acy + 200,
           tw + 24 + 32, 40 + 32, 0.5f, 0.5f, guide);
    text.draw(s.img, line, int(acx + 40 - (tw + 56) / 2.0f + 24), int(s.sy(acy + 200)) + 8, 28, kWhite);
    const Image& arrow = frameOf(frames, "gu_guide_arrow.png");
    // A quarter turn of the one arrow picture gives the first pointer, and a second quarter turn
    // gives the other.
    const Image right = rotateClockwise(arrow), down = rotateClockwise(right);
    s.put(right, acx - 220, acy + 80, 0.5f, 0.5f, guide);
    s.put(down, acx - 230, acy - 60, 0.5f, 0.5f, guide);
    const float bx = acx + 35, by = acy + 200 - 80 - 36;
    // Enlarged and drawn before the button, so the glow shows around it.
    s.put(frameOf(frames, "gu_btn_back_star_fx.png"), bx - 3, by - 1, 0.5f, 0.5f, kWhite, 1, 1.2f);
    drawButton(s, frames, "gu_btn_back.png", "gu_btn_icon_ok.png", bx, by, guide);
    text.draw(s.img, "OK", int(bx - 14), int(s.sy(by - 48)) + 24, 22, guide);
    return std::move(s.img);
}

}  // namespace

Image screenPreview(TextDraw& text, const FrameSet& frames, const std::string& resourcesDir, int width) {
    std::vector<std::pair<Image, std::string>> screens;
    for (int i = 0; i < CxMahoArea::getCount(); ++i) {
        // The pointer is used without a test, so getWithIndex must give an area for each index
        // below getCount.
        const CxMahoArea::Area* area = CxMahoArea::getWithIndex(uint32_t(i));
        screens.emplace_back(titleScreen(text, frames, resourcesDir, *area), "title, area " + area->key);
    }
    screens.emplace_back(awardScreen(text, frames), "award");
    screens.emplace_back(matchScreen(text, frames), "match");
    screens.emplace_back(tutorialScreen(text, frames), "tutorial page");
    screens.emplace_back(announcementScreen(text, frames), "level up, room unlocked, declarations");
    screens.emplace_back(splashScreen(frames), "gate splash, closed");
    // At least one column, however narrow the sheet. A width of 2100 gives 2070 / 670 = 3 columns.
    const int perRow = std::max(1, (width - kMargin) / (kWinW + kMargin));
    const int rows = (int(screens.size()) + perRow - 1) / perRow;
    Image img = canvas(width, rows * (kWinH + 50) + 10, kBack);
    for (size_t k = 0; k < screens.size(); ++k) {
        // Each row takes the window's height and 50 more, and the caption's baseline is 30 into
        // that gap.
        const int x = kMargin + int(k % perRow) * (kWinW + kMargin), y = 10 + int(k / perRow) * (kWinH + 50);
        copyInto(img, screens[k].first, x, y);
        text.draw(img, screens[k].second, x, y + kWinH + 30, 18, kInk);
    }
    return img;
}

}  // namespace assets
