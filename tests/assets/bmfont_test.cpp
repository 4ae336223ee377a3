// Bitmap fonts: recipes, baking with FreeType, and the .fnt text read back.
#include <gtest/gtest.h>

#include <set>

#include "tests/assets/temp_dir.h"
#include "tools/assets/bmfont/font_bake.h"
#include "tools/assets/common/bmfont.h"

namespace {

// Shared by the parse test and the bake test. The colours matter to the latter: the fill's red
// runs from 0xff to 0xc0 and the outline's is 0x20, so its pixel counts can tell them apart.
const std::string kRecipe =
    "# a test font\n"
    "font Mplus1-Black.otf\n"
    "size 30\n"
    "chars 0123456789+-AWgj\n"
    "space yes\n"
    "fill #ffffff #c0c0c0\n"
    "outline 2 #200010\n"
    "shadow 0 2 #00000080\n"
    "monodigits yes\n";

std::string fontPath(const char* file) { return std::string(MAHO_TEST_MPLUS_DIR) + "/" + file; }

// Two glyph rectangles of a page overlap.
bool overlap(const assets::BmGlyph& a, const assets::BmGlyph& b) {
    // Edges are half-open, so glyphs that merely touch do not overlap: with a at x 0, width 8 and
    // b at x 8, the test 8 < 8 fails.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(FontRecipeTest, ReadsEveryKeywordAndRejectsBadLines) {
    assets::FontRecipe r;
    std::string error;
    ASSERT_TRUE(assets::parseFontRecipe(kRecipe, r, error)) << error;
    EXPECT_EQ(r.fontFile, "Mplus1-Black.otf");
    EXPECT_EQ(r.size, 30);
    EXPECT_EQ(r.chars.size(), 17u);  // ten digits, + - A W g j and the space
    EXPECT_EQ(r.outline, 2);
    // Six hex digits mean an opaque colour; the shadow's eight digits carry their own alpha.
    EXPECT_EQ(r.outlineColor, (assets::Rgba{0x20, 0x00, 0x10, 0xff}));
    EXPECT_EQ(r.shadowColor.a, 0x80);
    EXPECT_EQ(r.fillBottom, (assets::Rgba{0xc0, 0xc0, 0xc0, 0xff}));
    EXPECT_TRUE(r.monoDigits);

    // The first four texts keep a valid font and chars line, so only their third line can be the
    // reason for the refusal. A new case should likewise hold a single mistake.
    const char* bad[] = {
        "font a.otf\nchars 1\nsize 0\n",        // size out of range
        "font a.otf\nchars 1\nfill white\n",    // not a colour
        "font a.otf\nchars 1\noutline 2\n",     // outline needs a colour
        "font a.otf\nchars 1\nsparkle yes\n",   // unknown keyword
        "chars 123\n",                          // no font
        "font a.otf\n",                         // no characters
        "font a.otf\nchars \xc3\n",             // broken UTF-8
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(assets::parseFontRecipe(text, r, error));
        EXPECT_FALSE(error.empty());
    }
}

// Bakes the recipe, writes the result as .fnt text and parses that text again. The checks then use
// the parsed font against the baked page, so a mistake in baking, writing or reading can show up
// here.
TEST(FontBakeTest, TheFntReadsBackAndMatchesThePage) {
    assets::FontRecipe r;
    std::string error;
    ASSERT_TRUE(assets::parseFontRecipe(kRecipe, r, error));
    assets::BmFont baked;
    assets::Image page;
    ASSERT_TRUE(assets::bakeFont(r, fontPath("Mplus1-Black.otf"), "t.png", baked, page));

    assets::BmFont font;
    ASSERT_TRUE(assets::parseBmFont(assets::bmFontText(baked), font, error)) << error;
    EXPECT_EQ(font.pages, std::vector<std::string>{"t.png"});
    EXPECT_EQ(font.scaleW, page.width);
    EXPECT_EQ(font.scaleH, page.height);
    EXPECT_EQ(font.glyphs.size(), 17u);
    EXPECT_GT(font.lineHeight, font.base);
    EXPECT_GT(font.base, 0);
    // Digits share one advance; letters keep their own.
    std::set<int> digitAdvances;
    // `at` throws for a digit that is missing, so a lost glyph fails the test too. Ten equal
    // advances leave one entry in the set.
    for (char c = '0'; c <= '9'; ++c) digitAdvances.insert(font.glyphs.at(c).xadvance);
    EXPECT_EQ(digitAdvances.size(), 1u);
    EXPECT_GT(font.glyphs.at('W').xadvance, font.glyphs.at('-').xadvance);
    // The space has nothing to draw but must still move the pen.
    EXPECT_EQ(font.glyphs.at(' ').width, 0);
    EXPECT_GT(font.glyphs.at(' ').xadvance, 0);
    // Descenders reach below the baseline, capitals start near the top of the line.
    const auto& g = font.glyphs.at('g');
    // yoffset counts down from the top of the line and base is the baseline's distance from that
    // top, so a bottom edge beyond base lies below the baseline.
    EXPECT_GT(g.yoffset + g.height, font.base);
    EXPECT_LT(font.glyphs.at('A').yoffset, font.base / 2);
    for (const auto& [id, a] : font.glyphs) {
        // The space has no pixels to count.
        if (a.width == 0) continue;
        // Each glyph holds opaque pixels, with the outline colour around the white fill.
        int opaque = 0, dark = 0, light = 0;
        for (int y = a.y; y < a.y + a.height; ++y)
            for (int x = a.x; x < a.x + a.width; ++x) {
                const assets::Rgba p = page.at(x, y);
                if (p.a > 200) ++opaque;
                // The alpha limit of 200 keeps the bare shadow out, whose alpha is 0x80 (128).
                // Outline red is 32, below 60; fill red is at least 192, above 180. Blended edge
                // pixels may fall in between and count as neither.
                if (p.a > 200 && p.r < 60) ++dark;
                if (p.a > 200 && p.r > 180) ++light;
            }
        EXPECT_GT(opaque, 0) << id;
        EXPECT_GT(dark, 0) << id;
        EXPECT_GT(light, 0) << id;
        for (const auto& [other, b] : font.glyphs) {
            // Comparing only with higher ids checks each pair once and never a glyph with itself:
            // 16 glyphs with pixels make 120 pairs.
            if (other > id && b.width > 0) {
                EXPECT_FALSE(overlap(a, b)) << id << " and " << other;
            }
        }
    }
}

TEST(FontBakeTest, FailsForACharacterTheFontLacksOrAMissingFont) {
    assets::FontRecipe r;
    std::string error;
    // The recipe itself must parse, so the failure belongs to baking. Its font name "x" does not
    // matter, because `bakeFont` is given the path separately.
    ASSERT_TRUE(assets::parseFontRecipe("font x\nchars A\xe2\x98\x85\n", r, error));  // a black star
    assets::BmFont font;
    assets::Image page;
    EXPECT_FALSE(assets::bakeFont(r, fontPath("Mplus1-Black.otf"), "t.png", font, page));
    EXPECT_FALSE(assets::bakeFont(r, fontPath("no-such-font.otf"), "t.png", font, page));
}

TEST(BmFontParseTest, RejectsFilesTheEngineCouldNotUse) {
    // A valid start with one page of 16 by 16 pixels, which all cases but the first extend. Page
    // id 1 is therefore out of range, and a glyph at x 10 with width 8 ends at 18, beyond the
    // page.
    const std::string common = "info face=\"x\" size=10\ncommon lineHeight=12 base=10 scaleW=16 scaleH=16 pages=1\n";
    struct Bad {
        const char* what;
        std::string text;
    } cases[] = {
        {"no common line", "info face=\"x\" size=10\npage id=0 file=\"a.png\"\n"},
        {"page without file", common + "page id=0\n"},
        {"page id beyond pages", common + "page id=1 file=\"a.png\"\n"},
        {"glyph outside its page", common + "page id=0 file=\"a.png\"\nchars count=1\nchar id=65 x=10 y=0 width=8 "
                                             "height=8 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"},
        {"count disagrees", common + "page id=0 file=\"a.png\"\nchars count=2\nchar id=65 x=0 y=0 width=8 height=8 "
                                      "xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"},
        {"char lacks a field", common + "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=8\n"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        assets::BmFont font;
        // Declared anew for each case, so a message found below was set by this parse and not left
        // by an earlier one.
        std::string error;
        EXPECT_FALSE(assets::parseBmFont(c.text, font, error));
        EXPECT_FALSE(error.empty());
    }
    assets::BmFont font;
    std::string error;
    // The same start with a complete page line is accepted, which shows that the refusals above
    // come from what each case adds. It also shows that a font without any char line is valid.
    EXPECT_TRUE(assets::parseBmFont(common + "page id=0 file=\"a b.png\"\nkerning first=65 second=86 amount=-2\n",
                                    font, error))
        << error;
    EXPECT_EQ(font.pages[0], "a b.png");  // quoted values may hold spaces
    // Kernings are looked up by the pair of first and second id, in that order, and the amount may
    // be negative.
    EXPECT_EQ((font.kernings.at({65, 86})), -2);
}

}  // namespace
