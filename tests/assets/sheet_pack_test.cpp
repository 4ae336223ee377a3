// The sheet packer's output, read back: frames, rotation, trimming offsets, padding and determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/assets/temp_dir.h"
#include "tools/assets/common/sheet_pack.h"
#include "tools/assets/common/sheet_reader.h"
#include "tools/assets/common/svg_raster.h"

namespace {

using assets::Image;
using assets::Rgba;

// A w x h frame, transparent except a rectangle of a distinct colour gradient (so a misplaced,
// flipped or rotated copy cannot match).
Image frame(int w, int h, int ox, int oy, int iw, int ih, uint8_t seed) {
    Image img(w, h);
    // Alpha runs from 128 to 255, so each painted pixel is visible and trimming has to keep
    // exactly the iw x ih rectangle. With iw and ih at 0 the loops paint nothing and the frame
    // stays fully transparent.
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            img.set(ox + x, oy + y,
                    {static_cast<uint8_t>(seed + x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(seed ^ (x + y)),
                     static_cast<uint8_t>(128 + (x + 2 * y) % 128)});
    return img;
}

struct Case {
    const char* name;
    // The untrimmed size, then the painted rectangle's top-left corner and size, counted from the
    // top left with y down.
    int w, h, ox, oy, iw, ih;
    // For trimmed_left_top.png the trimmed centre is x = 10 + 30 / 2 = 25 against 50, giving -25,
    // and y = 20 + 40 / 2 = 40 against 40, giving 0. For tall_trimmed.png y is 58 against 60,
    // which is 2 higher, so +2 with y up. The single pixel kept of empty.png has its centre at
    // (0.5, 0.5) against (6, 6), giving (-5.5, 5.5).
    double offsetX, offsetY;  // the trimmed centre relative to the untrimmed centre, y up
};

// Wide, square, trimmed on one side, tall, fully transparent (kept as its top-left pixel).
const Case kCases[] = {
    {"wide.png", 90, 20, 0, 0, 90, 20, 0, 0},
    {"square.png", 64, 64, 0, 0, 64, 64, 0, 0},
    {"trimmed_left_top.png", 100, 80, 10, 20, 30, 40, -25, 0},
    {"tall_trimmed.png", 40, 120, 4, 8, 20, 100, -6, 2},
    {"empty.png", 12, 12, 0, 0, 0, 0, -5.5, 5.5},
};

// Keeps the order of kCases, because the read-back test pairs input[i] with kCases[i]. The seeds
// run 51, 91, 131, 171, 211, so no two frames share a gradient.
std::vector<assets::SourceFrame> sources() {
    std::vector<assets::SourceFrame> out;
    uint8_t seed = 11;
    for (const Case& c : kCases) out.push_back({c.name, frame(c.w, c.h, c.ox, c.oy, c.iw, c.ih, seed += 40)});
    return out;
}

// The sizes are compared as well, since equal pixel data alone would not tell a 2 x 8 image from a
// 4 x 4 one.
bool samePixels(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

TEST(SheetPackTest, FramesReadBackWithTheirRotationTrimAndOffset) {
    assets_test::TempDir dir;
    const auto input = sources();
    assets::Sheet sheet;
    // Goes through real files, so the packer, the plist text, the PNG writer and both readers have
    // to agree with each other.
    ASSERT_TRUE(assets::packSheet(input, {}, sheet));
    ASSERT_TRUE(assets::writePng(dir.file("s.png"), sheet.texture));
    dir.write("s.plist", assets::sheetPlistText(sheet, "s.png"));

    assets::SheetInfo info;
    std::string error;
    ASSERT_TRUE(assets::readSheetPlist(dir.file("s.plist"), info, error)) << error;
    ASSERT_TRUE(assets::checkSheetGeometry(info, error)) << error;
    EXPECT_EQ(info.format, 2);
    EXPECT_EQ(info.textureFileName, "s.png");
    Image texture;
    ASSERT_TRUE(assets::readPng(dir.file("s.png"), texture));
    EXPECT_EQ(texture.width, info.width);
    EXPECT_EQ(texture.height, info.height);
    // Power-of-two sides.
    EXPECT_EQ(texture.width & (texture.width - 1), 0);
    // A power of two has a single bit set, so it shares none with the number below it: 128 & 127
    // is 0, but 96 & 95 is 64.
    EXPECT_EQ(texture.height & (texture.height - 1), 0);
    ASSERT_EQ(info.frames.size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.name);
        // Looked up by name, so the order of the frames in the sheet does not matter here.
        const auto& f = info.frames.at(c.name);
        EXPECT_EQ(f.sourceW, c.w);
        EXPECT_EQ(f.sourceH, c.h);
        EXPECT_DOUBLE_EQ(f.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(f.offsetY, c.offsetY);
        // The empty frame is stored as one pixel although its iw and ih are 0, so these four
        // checks do not apply to it. Its offset and pixels are still compared.
        if (c.iw > 0) {
            EXPECT_EQ(f.w, c.iw);
            EXPECT_EQ(f.h, c.ih);
            EXPECT_EQ(f.colorX, c.ox);
            EXPECT_EQ(f.colorY, c.oy);
        }
        // The extracted frame is compared with the whole untrimmed input, so the transparent
        // border must come back too.
        EXPECT_TRUE(samePixels(assets::extractFrame(texture, f), input[i].image));
    }
}

TEST(SheetPackTest, ATallFrameIsStoredTurnedWhenOnlyThatFits) {
    // Upright, the tall frame and the wide one cannot share a 128 x 128 texture; turned, they can.
    assets_test::TempDir dir;
    const std::vector<assets::SourceFrame> input = {{"tall.png", frame(30, 120, 0, 0, 30, 120, 5)},
                                                    {"wide.png", frame(120, 30, 0, 0, 120, 30, 9)}};
    assets::PackOptions options;
    // Upright, the frames need 30 + 120 = 150 pixels side by side or 120 + 30 = 150 stacked, both
    // over 128. With the tall one turned, two 120 x 30 blocks stack to 60.
    options.maxSize = 128;
    assets::Sheet sheet;
    ASSERT_TRUE(assets::packSheet(input, options, sheet));
    ASSERT_TRUE(assets::writePng(dir.file("s.png"), sheet.texture));
    dir.write("s.plist", assets::sheetPlistText(sheet, "s.png"));
    assets::SheetInfo info;
    std::string error;
    ASSERT_TRUE(assets::readSheetPlist(dir.file("s.plist"), info, error)) << error;
    ASSERT_TRUE(assets::checkSheetGeometry(info, error)) << error;
    Image texture;
    ASSERT_TRUE(assets::readPng(dir.file("s.png"), texture));
    const auto& tall = info.frames.at("tall.png");
    EXPECT_TRUE(tall.rotated);
    EXPECT_EQ(tall.w, 30);  // the frame's size as shown, not as stored
    EXPECT_EQ(tall.h, 120);
    EXPECT_FALSE(info.frames.at("wide.png").rotated);
    EXPECT_TRUE(samePixels(assets::extractFrame(texture, tall), input[0].image));
    // Turned clockwise: the frame's top-left pixel is at the stored block's top-right corner.
    EXPECT_EQ(texture.at(tall.x + tall.h - 1, tall.y), input[0].image.at(0, 0));
    // The same input must fail without rotation, which shows that turning is what made it fit.
    options.allowRotation = false;
    EXPECT_FALSE(assets::packSheet(input, options, sheet));
}

TEST(SheetPackTest, PaddingRepeatsTheEdgePixels) {
    assets::Sheet sheet;
    ASSERT_TRUE(assets::packSheet({{"a.png", frame(8, 6, 0, 0, 8, 6, 3)}}, {}, sheet));
    const assets::PackedFrame& f = sheet.frames[0];
    // Two pixels out on the sides and at a corner must equal the nearest edge pixel. The last
    // column of the frame is f.x + f.w - 1, so d = 1 is the first one past it.
    for (int d = 1; d <= 2; ++d) {
        EXPECT_EQ(sheet.texture.at(f.x - d, f.y + 2), sheet.texture.at(f.x, f.y + 2));
        EXPECT_EQ(sheet.texture.at(f.x + f.w - 1 + d, f.y), sheet.texture.at(f.x + f.w - 1, f.y));
        EXPECT_EQ(sheet.texture.at(f.x + 3, f.y - d), sheet.texture.at(f.x + 3, f.y));
        EXPECT_EQ(sheet.texture.at(f.x - d, f.y - d), sheet.texture.at(f.x, f.y));  // corners too
    }
}

TEST(SheetPackTest, TheOrderOfTheInputDoesNotChangeTheBytes) {
    auto input = sources();
    assets::Sheet first, second;
    ASSERT_TRUE(assets::packSheet(input, {}, first));
    // A fixed seed keeps the shuffled order the same from run to run.
    std::mt19937 shuffle(7);
    std::shuffle(input.begin(), input.end(), shuffle);
    ASSERT_TRUE(assets::packSheet(input, {}, second));
    // Both texts get the same texture name, so only a different packing could make them differ.
    EXPECT_EQ(assets::sheetPlistText(first, "t.png"), assets::sheetPlistText(second, "t.png"));
    EXPECT_TRUE(samePixels(first.texture, second.texture));
}

TEST(SheetPackTest, RefusesWhatCannotBeASheet) {
    assets::Sheet sheet;
    EXPECT_FALSE(assets::packSheet({}, {}, sheet));
    // The names are the keys of the plist's frames, so two frames cannot share one even when their
    // pixels differ.
    EXPECT_FALSE(assets::packSheet({{"a.png", frame(4, 4, 0, 0, 4, 4, 1)}, {"a.png", frame(4, 4, 0, 0, 4, 4, 2)}}, {},
                                   sheet));
    assets::PackOptions small;
    small.maxSize = 64;
    // Turning does not help here: the side of 70 exceeds 64 either way.
    EXPECT_FALSE(assets::packSheet({{"big.png", frame(70, 10, 0, 0, 70, 10, 1)}}, small, sheet));
}

TEST(SheetReaderTest, RejectsInconsistentEntries) {
    assets_test::TempDir dir;
    const std::string head = "<plist><dict><key>frames</key><dict><key>f.png</key><dict>";
    const std::string tail =
        "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key>"
        "<string>{32,32}</string><key>textureFileName</key><string>t.png</string></dict></dict></plist>";
    // Fills in one unrotated frame with a 10 x 10 source size; head and tail wrap it into a full
    // plist with a 32 x 32 texture.
    auto entry = [](const char* frame, const char* offset, const char* color) {
        return std::string("<key>frame</key><string>") + frame + "</string><key>offset</key><string>" + offset +
               "</string><key>rotated</key><false/><key>sourceColorRect</key><string>" + color +
               "</string><key>sourceSize</key><string>{10,10}</string>";
    };
    struct Bad {
        const char* what;
        std::string body;
        // True when the text reads well and only checkSheetGeometry can refuse it. The first case
        // reaches x = 30 + 10 = 40 in a texture 32 wide. In the second, a 4 x 4 rectangle at the
        // corner of a 10 x 10 source has its centre at (2, 2) against (5, 5), so {0,0} contradicts
        // the offset (-3, 3).
        bool parses;
    } cases[] = {
        {"outside the texture", entry("{{30,0},{10,10}}", "{0,0}", "{{0,0},{10,10}}"), true},
        {"offset disagrees", entry("{{0,0},{4,4}}", "{0,0}", "{{0,0},{4,4}}"), true},
        {"malformed rectangle", entry("{{0,0},{4}}", "{0,0}", "{{0,0},{4,4}}"), false},
        {"no rotated key", "<key>frame</key><string>{{0,0},{4,4}}</string>", false},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("s.plist", head + c.body + tail);
        assets::SheetInfo info;
        // Fresh for each case, so a message left by an earlier one cannot satisfy the last check.
        std::string error;
        const bool parsed = assets::readSheetPlist(dir.file("s.plist"), info, error);
        EXPECT_EQ(parsed, c.parses);
        if (parsed) {
            EXPECT_FALSE(assets::checkSheetGeometry(info, error));
        }
        EXPECT_FALSE(error.empty());
    }
}

TEST(SvgRasterTest, OneUnitIsOnePixelAndAlphaIsStraight) {
    assets_test::TempDir dir;
    dir.write("a.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
              "<rect x=\"2\" y=\"3\" width=\"4\" height=\"4\" fill=\"#ff0000\"/>"
              "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ffffff\" fill-opacity=\"0.5\"/></svg>");
    Image img;
    ASSERT_TRUE(assets::rasteriseSvg(dir.file("a.svg"), img));
    EXPECT_EQ(img.width, 20);
    EXPECT_EQ(img.height, 10);
    EXPECT_EQ(img.at(3, 4), (Rgba{255, 0, 0, 255}));
    // The red rectangle covers columns 2 to 5, so columns 1 and 6 are its direct neighbours and
    // must stay fully transparent, with no blurred edge.
    EXPECT_EQ(img.at(1, 4).a, 0);
    EXPECT_EQ(img.at(6, 4).a, 0);
    const Rgba half = img.at(15, 5);
    EXPECT_EQ(half.r, 255);  // not darkened by premultiplication
    // Half of 255 is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(half.a, 128, 1);
    dir.write("bad.svg", "<svg");
    // Malformed text and an absent file must both be reported as failure.
    EXPECT_FALSE(assets::rasteriseSvg(dir.file("bad.svg"), img));
    EXPECT_FALSE(assets::rasteriseSvg(dir.file("none.svg"), img));
}

}  // namespace
