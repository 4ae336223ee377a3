// Labels: the BMFont reader and bitmap-font layout, TrueType text (M+ when installed), wrapping
// and alignment.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "engine/text/bmfont.h"
#include "engine/text/font_locator.h"
#include "engine/text/label.h"
#include "engine/text/text_layout.h"
#include "engine/text/ttf_font.h"
#include "render_fixture.h"

namespace eng {
namespace {

using testing::colorNear;
using testing::paintedImage;

// --- The BMFont reader ---------------------------------------------------------------------------

constexpr const char* kFnt =
    "info face=\"Test Face\" size=8 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1 packed=0\n"
    "page id=0 file=\"test_font.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// The ids in kFnt are code points, so id 66 is found as U'B'. A kerning pair has an order: -2
// applies to A then B, while B then A gets 0. A character the font lacks gives a null glyph, not a
// substitute.
TEST(BMFontReader, ReadsCommonPagesCharsAndKerning) {
    BMFontConfiguration config;
    ASSERT_TRUE(config.parse(kFnt));
    EXPECT_EQ(config.face, "Test Face");
    EXPECT_EQ(config.lineHeight, 10);
    EXPECT_EQ(config.base, 8);
    ASSERT_EQ(config.pages.size(), 1u);
    EXPECT_EQ(config.pages[0], "test_font.png");
    const BMFontGlyph* b = config.glyph(U'B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 8);
    EXPECT_EQ(b->xAdvance, 7);
    EXPECT_EQ(config.kerning(U'A', U'B'), -2);
    EXPECT_EQ(config.kerning(U'B', U'A'), 0);
    EXPECT_EQ(config.glyph(U'Z'), nullptr);
}

TEST(BMFontReader, RefusesFilesItCannotUse) {
    const char* broken[] = {
        "info face=\"x\" size=8\npage id=0 file=\"a.png\"\n",               // no common line
        "common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=1\n",         // no page
        "common lineHeight=10 base=8 pages=2\npage id=0 file=\"a.png\"\n",  // a page missing
        "common lineHeight=10 base=8 pages=1\npage id=0 file=\"a.png\"\nchar id=65 page=3\n",  // a bad page
    };
    for (const char* text : broken) {
        BMFontConfiguration config;
        EXPECT_FALSE(config.parse(text)) << text;
    }
}

class BitmapLabels : public testing::RenderTest {
  protected:
    // Writes the page picture and the .fnt text side by side, since kFnt names its page as plain
    // test_font.png, and returns the path of the .fnt. The temporary stream closes at the end of
    // its statement, so the text is written out before a label reads it.
    std::string writeFont() {
        // "A" is red, "B" green, each 6 x 8 on a 16 x 8 page.
        Image* page = paintedImage(16, 8, [](int x, int) {
            if (x < 6) return Color4B(255, 0, 0, 255);
            if (x >= 8 && x < 14) return Color4B(0, 255, 0, 255);
            return Color4B::TRANSPARENT_BLACK;
        });
        EXPECT_TRUE(page->saveToFile(tempPath("test_font.png"), false));
        std::ofstream(tempPath("test_font.fnt")) << kFnt;
        return tempPath("test_font.fnt");
    }
    // Drops the loaded bitmap fonts before the base fixture is torn down, so that the next test
    // reads its own files again.
    void TearDown() override {
        BMFont::purge();
        testing::RenderTest::TearDown();
    }
};

TEST_F(BitmapLabels, LayOutLinesWithKerningAndDrawTheGlyphs) {
    Label* label = Label::createWithBMFont(writeFont(), "AB\nA");
    ASSERT_NE(label, nullptr);
    // "AB": 7 for A, then B pulled 2 closer; the box is the widest line by two lines.
    EXPECT_EQ(label->getContentSize(), Size(7 + 7 - 2, 20));
    EXPECT_EQ(label->getStringNumLines(), 2);
    // With the corner at (100, 100) and a scale of 4, font point (x, y) counted upwards lands at
    // 100 + 4x, 100 + 4y. The first line fills heights 10 to 20 and the second 0 to 10, so 15 and
    // 5 sample one line each.
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(100, 100);
    label->setScale(4.0f);
    scene()->addChild(label);
    auto frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 100 + 4 * 2, 100 + 4 * 15), Color4B(255, 0, 0, 255)));  // A, first line
    EXPECT_TRUE(colorNear(at(frame, 100 + 4 * 9, 100 + 4 * 15), Color4B(0, 255, 0, 255)));  // B at 5..11
    EXPECT_TRUE(colorNear(at(frame, 100 + 4 * 2, 100 + 4 * 5), Color4B(255, 0, 0, 255)));   // A, second line
    // The second line has no B, so the spot below the first line's B shows the background.
    EXPECT_TRUE(colorNear(at(frame, 100 + 4 * 9, 100 + 4 * 5), Color4B::BLACK));
    // The node colour tints the glyphs.
    label->setColor(Color3B(128, 128, 128));
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 100 + 4 * 2, 100 + 4 * 15), Color4B(128, 0, 0, 255)));
}

TEST_F(BitmapLabels, WrapAtTheMaximumLineWidthAndAlignInIt) {
    Label* label = Label::createWithBMFont(writeFont(), "AB AB", TextHAlignment::kRight, 20);
    ASSERT_NE(label, nullptr);
    // 12 for each AB and 4 for the space make 28, over the limit of 20, so the space becomes the
    // break.
    EXPECT_EQ(label->getStringNumLines(), 2);  // "AB AB" is 28 wide
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(100, 300);
    label->setScale(4.0f);
    scene()->addChild(label);
    auto frame = drawFrame();
    // Right-aligned: each 12-wide line starts at 8.
    EXPECT_TRUE(colorNear(at(frame, 100 + 4 * 4, 300 + 4 * 15), Color4B::BLACK));
    // The A covers 8 to 14, so 10 is inside it, while 4 above falls in the empty 8.
    EXPECT_TRUE(colorNear(at(frame, 100 + 4 * 10, 300 + 4 * 15), Color4B(255, 0, 0, 255)));
}

TEST_F(BitmapLabels, AMissingFontGivesNoLabel) {
    EXPECT_EQ(Label::createWithBMFont(tempPath("none.fnt"), "A"), nullptr);
}

// --- Line breaking -------------------------------------------------------------------------------

TEST(LineBreaking, BreaksAtSpacesBetweenWideCharactersAndInsideLongWords) {
    // Every character measures 1, so a width is simply a number of characters.
    auto unit = [](char32_t, char32_t) { return 1.0f; };
    auto linesOf = [&](const char* text, float width) {
        const std::u32string cps = decodeUtf8(text);
        std::vector<std::string> out;
        for (const TextLine& line : breakLines(cps, width, unit)) {
            // A line is a half-open range of the code points, not a text of its own. It may take
            // in the space it broke at, which is stripped so that the expected texts hold only
            // words.
            std::u32string part = cps.substr(line.begin, line.end - line.begin);
            while (!part.empty() && part.back() == U' ') part.pop_back();
            out.push_back(encodeUtf8(part));
        }
        return out;
    };
    EXPECT_EQ(linesOf("one two three", 8), (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(linesOf("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    // A width of 0 sets no limit, so only newlines break, and the empty line between two of them
    // is kept.
    EXPECT_EQ(linesOf("a\n\nb", 0), (std::vector<std::string>{"a", "", "b"}));
    // Japanese breaks between characters, but not before a closing mark.
    EXPECT_EQ(linesOf("あいうえお", 2), (std::vector<std::string>{"あい", "うえ", "お"}));
    // あい would fit in 2, but then 、 would begin the next line, so い moves down with it.
    EXPECT_EQ(linesOf("あい、うえ", 2), (std::vector<std::string>{"あ", "い、", "うえ"}));
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // The z also ends the last escape: a hex digit in its place would be read as part of \x82.
    EXPECT_EQ(decodeUtf8("a\xE3\x81\x82z"), std::u32string(U"aあz"));
    // Each bad byte gives a U+FFFD of its own, here and for the cut-short sequence, rather than
    // one for the whole run.
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD"));  // overlong
    EXPECT_EQ(decodeUtf8("\xE3\x81"), std::u32string(U"\uFFFD\uFFFD"));  // cut short
    EXPECT_EQ(encodeUtf8(U"日本"), "日本");
}

// --- TrueType --------------------------------------------------------------------------------------

class TrueTypeLabels : public testing::RenderTest {
  protected:
    // The base is set up first, as its TearDown runs after a skip too. A skip in SetUp keeps the
    // test body from running, so the tests may count on font_ not being empty.
    void SetUp() override {
        testing::RenderTest::SetUp();
        font_ = findSystemFontFile("Mplus1-Medium");
        if (font_.empty()) GTEST_SKIP() << "fonts-mplus (Mplus1-Medium) is not installed";
    }
    // The inked columns of a frame's row band (anything not black).
    static std::pair<int, int> inkedColumns(const RefPtr<Image>& frame, int top, int bottom) {
        // Both stay -1 when no column has ink, which callers test for.
        int first = -1, last = -1;
        for (int x = 0; x < frame->getWidth(); ++x) {
            for (int y = top; y < bottom; ++y) {
                if (frame->getPixel(x, y).r > 64) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }
    std::string font_;
};

TEST_F(TrueTypeLabels, DrawLatinAndJapaneseText) {
    TTF_Font* font = getTrueTypeFont(font_, 32);
    ASSERT_NE(font, nullptr);
    // Without this check, boxes drawn for missing glyphs could pass the ink count below.
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'日'));
    Label* label = Label::createWithTTF("Maho 日本語のテキスト", font_, 32);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getContentSize().width, 200);
    EXPECT_NEAR(label->getContentSize().height, label->getLineHeight(), 0.5f);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(20, 500);
    label->setColor(Color3B(255, 0, 0));
    scene()->addChild(label);
    auto frame = drawFrame();
    int inked = 0;
    // Image rows run down and node positions up: heights 500 to 540 are rows 484 to 523.
    for (int y = 1024 - 540; y < 1024 - 500; ++y) {
        for (int x = 0; x < 640; ++x) {
            const Color4B p = frame->getPixel(x, y);
            if (p.r > 128) {
                ++inked;
                EXPECT_LT(p.g, 8);  // tinted red, nothing else
            }
        }
    }
    EXPECT_GT(inked, 500);
}

TEST_F(TrueTypeLabels, OpenFontsAreBoundedAndALabelDrawsAfterItsFontClosed) {
    Label* label = Label::createWithTTF("Maho", font_, 40);
    ASSERT_NE(label, nullptr);
    const Size laidOut = label->getContentSize();  // laid out: the text is measured, not drawn yet
    // Texts of ever new sizes: the least recently used fonts close, the first label's among them.
    for (int size = 10; size < 10 + 3 * static_cast<int>(kMaxOpenTrueTypeFonts); ++size) {
        // Asking for the size makes the label lay out its text, which needs the font open.
        ASSERT_NE(Label::createWithTTF("x", font_, static_cast<float>(size))->getContentSize().width, 0);
        EXPECT_LE(getOpenTrueTypeFontCount(), kMaxOpenTrueTypeFonts);
    }
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(20, 500);
    scene()->addChild(label);
    const auto frame = drawFrame();
    EXPECT_EQ(label->getContentSize(), laidOut);
    const auto [first, last] = inkedColumns(frame, 1024 - 550, 1024 - 500);
    EXPECT_GE(first, 20);
    EXPECT_NEAR(last - first, laidOut.width, 8);
}

TEST_F(TrueTypeLabels, WrapJapaneseToTheBoxWidth) {
    Label* label =
        Label::createWithTTF("これは長い日本語の文章です。折り返して表示します。", font_, 24, Size(120, 0));
    ASSERT_NE(label, nullptr);
    // At about 24 units a character, 5 fit in 120 and the 25 characters need about 5 lines; 4
    // leaves some room.
    EXPECT_GE(label->getStringNumLines(), 4);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 120);
    // The height of 0 asked for sets no limit: the box grows by one line height per line.
    EXPECT_NEAR(label->getContentSize().height, label->getStringNumLines() * label->getLineHeight(), 0.5f);
}

TEST_F(TrueTypeLabels, AlignWithinTheirBox) {
    for (auto [alignment, left] :
         {std::pair{TextHAlignment::kLeft, true}, std::pair{TextHAlignment::kRight, false}}) {
        // The label of the round before would otherwise add its ink to this frame.
        scene()->removeAllChildren();
        Label* label =
            Label::createWithTTF("iii", font_, 30, Size(400, 100), alignment, TextVAlignment::kBottom);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(400, 100));
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        label->setPosition(100, 500);
        scene()->addChild(label);
        auto frame = drawFrame();
        const auto [first, last] = inkedColumns(frame, 1024 - 600, 1024 - 500);
        // Must stop here: with no ink, first is -1, which would pass the test for the left edge.
        ASSERT_GE(first, 0);
        if (left) {
            EXPECT_LT(first, 100 + 10);
        } else {
            // The box runs from 100 to 500, so right-aligned ink must end in its last 10 pixels.
            EXPECT_GT(last, 500 - 10);
            EXPECT_LE(last, 500);
        }
        // Bottom-aligned: nothing in the upper half of the box.
        EXPECT_EQ(inkedColumns(frame, 1024 - 600, 1024 - 550).first, -1);
    }
}

TEST_F(TrueTypeLabels, ChangingTheTextChangesTheSizeAndKerningWidensIt) {
    Label* label = Label::createWithTTF("ab", font_, 20);
    ASSERT_NE(label, nullptr);
    const float narrow = label->getContentSize().width;
    label->setString("abab");
    EXPECT_GT(label->getContentSize().width, narrow * 1.8f);
    const float plain = label->getContentSize().width;
    label->setAdditionalKerning(5);
    // Four letters have three gaps, and 5 for each adds 15.
    EXPECT_NEAR(label->getContentSize().width, plain + 3 * 5, 2.0f);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

TEST_F(TrueTypeLabels, SystemLabelsFallBackToAnInstalledFont) {
    Label* label = Label::createWithSystemFont("fallback", "No Such Family", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLabelKind(), Label::Kind::kSystemFont);
    EXPECT_GT(label->getContentSize().width, 0);
    // A path has no fallback: unlike the family name above, a missing file gives no label.
    EXPECT_EQ(Label::createWithTTF("x", "fonts/none.ttf", 20), nullptr);
}

}  // namespace
}  // namespace eng
