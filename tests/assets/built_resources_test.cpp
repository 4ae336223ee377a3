// The built resources: the configuration, the three bitmap fonts and the koma frames of ui_game.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/plist.h"
#include "tests/assets/temp_dir.h"
#include "tools/assets/common/bmfont.h"
#include "tools/assets/common/koma_compose.h"
#include "tools/assets/common/sheet_reader.h"

namespace {

// Tests the built files in the resource directory, reading them with the engine's plist reader and
// with the asset tools' own readers. The configuration, sheet and font tests open their files
// directly. The koma tests share one set of frames, cut from the ui_game sheet on first use, and
// check sizes, composition and differences in shape. That set is empty when the sheet or its
// texture cannot be read, so a failed load shows up as failing koma tests.
const std::string kResources = MAHO_TEST_RESOURCES_DIR;

// The texture's name comes out of the plist, so the plist has to be read first; the || keeps that
// order and skips the PNG when the plist fails. Either failure returns an empty set.
assets::FrameSet loadGameFrames() {
    assets::FrameSet frames;
    assets::SheetInfo info;
    std::string error;
    assets::Image texture;
    if (!assets::readSheetPlist(kResources + "/ui_game.plist", info, error) ||
        !assets::readPng(kResources + "/" + info.textureFileName, texture))
        return frames;
    // Keys stay as the sheet spells them, extension included, which is why the tests look up names
    // such as "koma_shine.png".
    for (const auto& [name, f] : info.frames) frames[name] = assets::extractFrame(texture, f);
    return frames;
}

// The function-local static loads the sheet once per process, on the first call. An empty result
// is kept as well, so a failed load is not tried again.
const assets::FrameSet& gameFrames() {
    static const assets::FrameSet frames = loadGameFrames();
    return frames;
}

TEST(BuiltConfigTest, HoldsTheSettingsTheStartReads) {
    const eng::ValueMap config = eng::readPlistString(assets_test::readAll(kResources + "/config_app.plist"));
    // Ends the test here if nothing was read, so the lookups below do not run on an empty map.
    ASSERT_FALSE(config.empty());
    EXPECT_EQ(config.at("window_title").asString(), "maho");
    EXPECT_EQ(config.at("design_width").asInt(), 640);
    EXPECT_EQ(config.at("design_height").asInt(), 1024);
    // The value is stored as decimal text, so it is compared with a tolerance. It is tight: 0.0166
    // is about 0.00007 off and would fail, while 0.016666666667 passes.
    EXPECT_NEAR(config.at("frame_interval").asDouble(), 1.0 / 60.0, 1e-12);
    const std::string pass = config.at("save_passcode").asString();
    ASSERT_EQ(pass.size(), 16u);
    // Accepts codes 33 to 126, so a space fails too.
    for (char c : pass) EXPECT_TRUE(c > 32 && c < 127) << "not printable: " << int(c);
}

TEST(BuiltSheetTest, TheEnginesPlistReaderReadsTheSheet) {
    const eng::ValueMap sheet = eng::readPlistString(assets_test::readAll(kResources + "/ui_game.plist"));
    ASSERT_TRUE(sheet.count("frames"));
    ASSERT_TRUE(sheet.count("metadata"));
    const eng::ValueMap& meta = sheet.at("metadata").asValueMap();
    EXPECT_EQ(meta.at("format").asInt(), 2);
    EXPECT_EQ(meta.at("textureFileName").asString(), "ui_game.png");
    // One frame stands for the form of all entries; its sourceSize is the same 120 by 120 that the
    // koma tests expect of a face.
    const eng::ValueMap& shine = sheet.at("frames").asValueMap().at("koma_shine.png").asValueMap();
    for (const char* key : {"frame", "offset", "rotated", "sourceColorRect", "sourceSize"})
        EXPECT_TRUE(shine.count(key)) << key;
    EXPECT_EQ(shine.at("sourceSize").asString(), "{120,120}");
}

TEST(BuiltFontTest, EachFontCoversItsCharacters) {
    const std::string digits = "0123456789";
    const std::string numberMarks = "+-,.:/x=% ";
    std::string latin;
    // Collects codes 32 to 126, 95 characters with the space. Stopping before 127 also keeps a
    // signed char from overflowing.
    for (char c = 32; c < 127; ++c) latin += c;
    const struct {
        const char* file;
        std::string chars;
    } fonts[] = {
        {"fonts/font_alkana_01.fnt", latin},
        {"fonts/font_number_01.fnt", digits + numberMarks},
        {"fonts/font_number_02.fnt", digits + numberMarks},
    };
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.file);
        assets::BmFont font;
        std::string error;
        // An ASSERT leaves the whole test, so a font that cannot be read also ends the check of
        // the fonts after it.
        ASSERT_TRUE(assets::readBmFontFile(kResources + "/" + f.file, font, error)) << error;
        ASSERT_EQ(font.pages.size(), 1u);
        assets::Image page;
        ASSERT_TRUE(assets::readPng(kResources + "/fonts/" + font.pages[0], page));
        // The page image must have the size the font file states, because glyph positions are
        // given in pixels of that page.
        EXPECT_EQ(page.width, font.scaleW);
        EXPECT_EQ(page.height, font.scaleH);
        for (char c : f.chars)
            EXPECT_TRUE(font.glyphs.count(static_cast<unsigned char>(c))) << "'" << c << "'";
    }
}

TEST(KomaArtTest, FramesHaveTheSizesTheKomaIsLaidOutWith) {
    const auto& frames = gameFrames();
    ASSERT_FALSE(frames.empty());
    // A missing frame gives (0, 0), so it fails the comparison under its own name and the other
    // frames are still checked.
    auto size = [&](const std::string& name) {
        const auto it = frames.find(name);
        return it == frames.end() ? std::pair(0, 0) : std::pair(it->second.width, it->second.height);
    };
    const std::pair face(120, 120);
    for (const char* t : assets::kTribeWords) {
        EXPECT_EQ(size(std::string("koma_tribe_") + t + "_inner.png"), face) << t;
        EXPECT_EQ(size(std::string("koma_tribe_") + t + "_base.png"), face) << t;
    }
    for (const char* r : assets::kRearKeys)
        EXPECT_EQ(size(std::string("koma_rear_base_") + r + ".png"), face) << r;
    for (const char* n : {"koma_side_base.png", "koma_side_base_2.png", "koma_shine.png", "koma_hollow.png"})
        EXPECT_EQ(size(n), face) << n;
    // The vocation sits centred at (60, 50) and must stay clear of the rim; the grade at (22, 24)
    // must stay inside the face.
    for (const char* v : assets::kVocationWords) {
        // Centred at (60, 50), the largest size allowed, 80 by 80, covers x 20 to 100 and y 10 to
        // 90 of the 120-pixel face.
        const auto [w, h] = size(std::string("koma_voc_") + v + ".png");
        EXPECT_TRUE(w > 40 && w <= 80 && h > 40 && h <= 80) << v;
    }
    for (int g = 1; g <= 9; ++g) {
        // Centred at (22, 24), a grade of 44 by 48 reaches exactly to the left and top edges of
        // the face; anything larger would cross them.
        const auto [w, h] = size("koma_grade_" + std::to_string(g) + ".png");
        EXPECT_TRUE(w > 20 && w <= 44 && h > 30 && h <= 48) << g;
    }
    // Only presence is tested here; these two frames may have a size other than the face's.
    EXPECT_NE(size("koma_shadow.png"), std::pair(0, 0));
    EXPECT_NE(size("koma_thumb_tribe.png"), std::pair(0, 0));
}

TEST(KomaArtTest, EveryKomaAndEveryRearComposes) {
    const auto& frames = gameFrames();
    // The canvas is reused without clearing, since only the return value of composeKoma is
    // checked: 5 x 4 x 9 = 180 faces, then ten rears.
    assets::Image canvas(140, 140);
    for (int t = 0; t < 5; ++t)
        for (int v = 0; v < 4; ++v)
            for (int g = 0; g < 9; ++g)
                EXPECT_TRUE(assets::composeKoma(canvas, frames, t, v, g, 0, 0, 130, 1.0f));
    // For a rear, 255 takes the place of tribe, vocation and grade, and r picks the rear.
    for (int r = 0; r < 10; ++r)
        EXPECT_TRUE(assets::composeKoma(canvas, frames, 255, 255, 255, r, 0, 130, 1.0f));
}

// Pixels that differ between two masks.
int maskDifference(const assets::Image& a, const assets::Image& b, bool (*in)(assets::Rgba)) {
    int n = 0;
    // Covers the larger width and height of the two, because vocation and grade frames need not be
    // of equal size.
    for (int y = 0; y < std::max(a.height, b.height); ++y)
        for (int x = 0; x < std::max(a.width, b.width); ++x) n += in(a.at(x, y)) != in(b.at(x, y));
    return n;
}

TEST(KomaArtTest, TribesVocationsAndGradesDifferInShapeNotOnlyInColour) {
    const auto& frames = gameFrames();
    // Tribes: the light parts of the rim (the mark) and of the face pattern, ignoring hue.
    auto light = [](assets::Rgba p) { return p.a > 200 && std::min({p.r, p.g, p.b}) > 235; };
    // Looks at the silhouette only: two frames that differ in colour alone have 0 differing pixels
    // and fail.
    auto opaque = [](assets::Rgba p) { return p.a > 128; };
    struct Group {
        std::vector<std::string> names;
        // A plain function pointer, so the lambdas assigned to it must not capture anything.
        bool (*mask)(assets::Rgba);
        // The fewest differing pixels that a pair of the group may have.
        int least;
    };
    std::vector<Group> groups(3);
    for (const char* t : assets::kTribeWords)
        groups[0].names.push_back(std::string("koma_tribe_") + t + "_base.png");
    groups[0].mask = light;
    groups[0].least = 60;
    for (const char* v : assets::kVocationWords)
        groups[1].names.push_back(std::string("koma_voc_") + v + ".png");
    groups[1].mask = opaque;
    groups[1].least = 300;
    for (int g = 1; g <= 9; ++g) groups[2].names.push_back("koma_grade_" + std::to_string(g) + ".png");
    groups[2].mask = opaque;
    groups[2].least = 60;
    for (const Group& group : groups) {
        for (size_t i = 0; i < group.names.size(); ++i)
            for (size_t j = i + 1; j < group.names.size(); ++j) {
                // Stops before at() is reached with a missing name, which also covers an empty
                // frame set.
                ASSERT_TRUE(frames.count(group.names[i]) && frames.count(group.names[j]));
                EXPECT_GE(maskDifference(frames.at(group.names[i]), frames.at(group.names[j]), group.mask),
                          group.least)
                    << group.names[i] << " and " << group.names[j] << " look alike";
            }
    }
}

}  // namespace
