// The file readers refuse what would overflow or mean nothing further on: bitmap-font numbers
// beyond their bounds, sheet frames with numbers that are not finite, and particle position
// types far beyond an int.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/format/bmfont_config.h"
#include "engine/format/particle_config.h"
#include "engine/format/sprite_sheet.h"

namespace eng {
namespace {

// Feeds the font, sheet and particle readers short texts with one number at or past a limit each,
// and checks what survives. The font cases put this head, a common line and page 0, before the
// line under test, so the parse succeeds and only that line can be dropped. The sheet and particle
// cases are parsed as a plist first, and the resulting map goes to the format reader. A bad glyph,
// kerning or frame is dropped alone, while a bad common, info or page line refuses the whole font.
constexpr const char* kHead =
    "common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1\n"
    "page id=0 file=\"a.png\"\n";

TEST(BMFontLimits, CharactersAndKerningsBeyondTheBoundsAreLeftOut) {
    // x = 2^31 - 1 once reached the label, whose x + width overflowed; an id of 2^32 + 65 wrapped
    // into "A".
    const struct {
        const char* line;
        bool kept;
    } cases[] = {
        {"char id=66 x=65536 y=0 width=6 height=8 xoffset=-65536 xadvance=7 page=0", true},
        {"char id=66 x=2147483647 y=0 width=1 height=8 xadvance=7 page=0", false},
        {"char id=66 x=0 y=0 width=65537 height=8 xadvance=7 page=0", false},
        {"char id=66 x=0 y=0 width=6 height=8 xadvance=-99999999999 page=0", false},
        {"char id=4294967362 x=0 y=0 width=6 height=8 xadvance=7 page=0", false},
        {"char id=1114112 x=0 y=0 width=6 height=8 xadvance=7 page=0", false},
    };
    // 65536 is still accepted and a width of 65537 is not; 1114112 is 0x110000, one past the last
    // Unicode code point.
    for (const auto& c : cases) {
        BMFontConfiguration font;
        ASSERT_TRUE(font.parse(std::string(kHead) + c.line + "\n")) << c.line;
        // The count catches a wrapped id: 4294967362 is 2^32 + 66, which cut to 32 bits would be
        // 66 and give a glyph.
        EXPECT_EQ(font.glyphs.size(), c.kept ? 1u : 0u) << c.line;
        EXPECT_EQ(font.glyph(U'A'), nullptr) << c.line;
    }
    BMFontConfiguration font;
    ASSERT_TRUE(font.parse(std::string(kHead) + "kerning first=65 second=66 amount=-2\n"
                                                "kerning first=65 second=67 amount=2147483648\n"
                                                "kerning first=4294967361 second=66 amount=1\n"));
    EXPECT_EQ(font.kernings.size(), 1u);
    // The third line's first id is 2^32 + 65. Cut to 32 bits it would name the pair A, B again,
    // and the amount could become 1 instead of -2.
    EXPECT_EQ(font.kerning(U'A', U'B'), -2);
}

TEST(BMFontLimits, FontsWhoseCommonNumbersAreBeyondTheBoundsAreRefused) {
    // Each text is complete apart from a single number; the size in the second is one below the
    // smallest 32-bit int.
    const char* const broken[] = {
        "common lineHeight=99999999 base=8 pages=1\npage id=0 file=\"a.png\"\n",
        "info face=\"x\" size=-2147483649\ncommon lineHeight=10 pages=1\npage id=0 file=\"a.png\"\n",
        "common lineHeight=10 pages=1\npage id=4294967296 file=\"a.png\"\n",  // once read as page 0
    };
    for (const char* text : broken) {
        BMFontConfiguration font;
        EXPECT_FALSE(font.parse(text)) << text;
    }
}

TEST(SheetLimits, FramesWithNumbersThatAreNotFiniteAreLeftOut) {
    setLogSilenced(true);
    // 1e39 and 1e40 are past the largest float, about 3.4e38, so as floats they would be infinite.
    const Value sheet = readPlistValueString(R"(<plist><dict><key>frames</key><dict>
        <key>good</key><dict><key>frame</key><string>{{2,2},{8,4}}</string></dict>
        <key>huge</key><dict><key>frame</key><string>{{0,0},{1e39,4}}</string></dict>
        <key>minus</key><dict><key>frame</key><string>{{-inf,0},{4,4}}</string></dict>
        <key>offset</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>
            <key>offset</key><string>{+nan,0}</string></dict>
        <key>source</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>
            <key>sourceSize</key><string>{4,1e40}</string></dict>
        </dict></dict></plist>)");
    ASSERT_TRUE(sheet.isMap());
    const SpriteSheet read = readSpriteSheet(sheet.asValueMap());
    setLogSilenced(false);
    ASSERT_EQ(read.frames.size(), 1u);
    EXPECT_EQ(read.frames[0].name, "good");
    EXPECT_EQ(read.frames[0].rect.size.width, 8.0f);
}

TEST(ParticleLimits, PositionTypesAreReadAsNumbersWhateverTheirSize) {
    // 1e30 once went through an int, which is undefined behaviour.
    const struct {
        // A whole plist element, so that a case can choose between an integer and a real.
        const char* value;
        ParticlePositionType type;
    } cases[] = {
        {"<integer>1</integer>", ParticlePositionType::kRelative},
        {"<real>1.7</real>", ParticlePositionType::kRelative},
        {"<integer>2</integer>", ParticlePositionType::kGrouped},
        {"<real>1e30</real>", ParticlePositionType::kFree},
        {"<real>-1e30</real>", ParticlePositionType::kFree},
        {"<integer>3</integer>", ParticlePositionType::kFree},
    };
    for (const auto& c : cases) {
        const Value file = readPlistValueString(std::string("<plist><dict><key>positionType</key>") +
                                                c.value + "</dict></plist>");
        ASSERT_TRUE(file.isMap()) << c.value;
        // 1.7 counts as 1, since rounding would give 2, which is kGrouped; numbers that match no
        // type become kFree.
        EXPECT_EQ(readParticleConfig(file.asValueMap()).positionType, c.type) << c.value;
    }
}

}  // namespace
}  // namespace eng
