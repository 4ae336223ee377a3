// Attribute readers: colours, lengths, margins, rectangles, anchors and keywords.
#include "framework/doc/common/attrib.h"

#include <gtest/gtest.h>

#include <string>

#include "xml_fixture.h"

namespace ccx::DocCommon {
namespace {

using testing::Xml;

// Puts one text into an attribute, hands the element to a reader and checks both the returned flag
// and the value stored. The text goes into the markup unescaped, so a case must not contain a
// double quote or a bare ampersand. Destinations start with values that no successful case
// expects, which makes an unwanted write or a missing one visible. The readers differ in what a
// failure leaves behind: colours, margins and keywords keep the old value, a malformed length is
// reset, and an anchor may be half written.
Xml withValue(const std::string& value) {
    return Xml("<e v=\"" + value + "\"/>");
}

TEST(DocAttribColor, ReadsHexAndRgbAndRefusesOtherText) {
    struct Case {
        const char* text;
        bool ok;
        eng::Color3B color;
    };
    // The digits after # are read as one number, so short texts fill the low channels: #80 is blue
    // 128. In rgb() a channel keeps its low eight bits: 300 becomes 300 - 256 = 44, -1 becomes
    // 255, and 256 and 512 become 0. Exactly three numbers and the closing bracket are required.
    const Case cases[] = {
        {"#FF8000", true, {255, 128, 0}},
        {"#ff8000", true, {255, 128, 0}},
        {"#80", true, {0, 0, 128}},  // read as the number 0x80
        {"rgb(300,0,0)", true, {44, 0, 0}},
        {"rgb(1, 2, 3)", true, {1, 2, 3}},
        {"rgb(-1,256,512)", true, {255, 0, 0}},
        {"red", false, {}},
        {"#", false, {}},
        {"#GG0000", false, {}},
        {"rgb(1,2)", false, {}},
        {"rgb(1,2,3,4)", false, {}},
        {"rgb(1,x,3)", false, {}},
        {"rgb(1,2,3", false, {}},
    };
    for (const Case& c : cases) {
        const Xml xml = withValue(c.text);
        eng::Color3B out(7, 7, 7);
        EXPECT_EQ(Attrib::getColor(xml.root(), "v", &out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.color : eng::Color3B(7, 7, 7)) << c.text << ": a refused text stores nothing";
    }
}

TEST(DocAttribLength, ReadsAutoPixelsAndPercent) {
    struct Case {
        const char* text;
        bool ok;
        Length length;
    };
    // The number is taken from the front and only a percent sign changes the unit, so "7x" is
    // still 7 pixels. Text without a leading number fails unless it is exactly "auto", in lower
    // case.
    const Case cases[] = {
        {"50%", true, {Length::kPercent, 50}}, {"12px", true, {Length::kPixels, 12}},
        {"12", true, {Length::kPixels, 12}},   {"auto", true, {Length::kAuto, 0}},
        {"-30", true, {Length::kPixels, -30}}, {"7x", true, {Length::kPixels, 7}},
        {"px12", false, {Length::kAuto, 0}},   {"", false, {Length::kAuto, 0}},
        {"Auto", false, {Length::kAuto, 0}},
    };
    for (const Case& c : cases) {
        const Xml xml = withValue(c.text);
        // Starts as 99 pixels so that the reset to {auto, 0} on malformed text can be told from a
        // reader that wrote nothing.
        Length out(Length::kPixels, 99);
        EXPECT_EQ(Attrib::getLength(xml.root(), "v", &out), c.ok) << c.text;
        EXPECT_EQ(out, c.length) << c.text << ": a failure leaves {auto, 0}";
    }
}

TEST(DocAttribMargin, ExpandsTheShorthandsInTopRightBottomLeftOrder) {
    struct Case {
        const char* text;
        bool ok;
        CCxMargin margin;  // top, bottom, left, right
    };
    // The text runs top, right, bottom, left, but the struct holds top, bottom, left, right. So "1
    // 2 3 4" is stored as {1, 3, 4, 2}, and "1 2 3" uses its 2 for both sides. Extra spaces are
    // skipped, while a fifth number or a word refuses the whole text.
    const Case cases[] = {
        {"5", true, {5, 5, 5, 5}},
        {"4 8", true, {4, 4, 8, 8}},
        {"1 2 3", true, {1, 3, 2, 2}},
        {"1 2 3 4", true, {1, 3, 4, 2}},
        {"  1.5   2 ", true, {1.5f, 1.5f, 2, 2}},
        {"", false, {}},
        {"1 2 3 4 5", false, {}},
        {"1 a", false, {}},
    };
    for (const Case& c : cases) {
        const Xml xml = withValue(c.text);
        CCxMargin out(9, 9, 9, 9);
        EXPECT_EQ(Attrib::getMargin(xml.root(), "v", &out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.margin : CCxMargin(9, 9, 9, 9)) << c.text;
    }
}

TEST(DocAttribRect, TakesTheNumbersInTheOrderWritten) {
    const Xml four = withValue("10 20 30 40");
    eng::Rect rect;
    ASSERT_TRUE(Attrib::getRect(four.root(), "v", &rect));
    EXPECT_EQ(rect, eng::Rect(10, 20, 30, 40));
    const Xml one = withValue("6");
    // The rectangle still holds 10, 20, 30, 40 here, so the check below proves that a single
    // number overwrites all four fields.
    ASSERT_TRUE(Attrib::getRect(one.root(), "v", &rect));
    EXPECT_EQ(rect, eng::Rect(6, 6, 6, 6));
}

TEST(DocAttribAnchor, ReadsKeywordsNumbersAndKeepsWhatParsedBeforeAFailure) {
    struct Case {
        const char* text;
        bool ok;
        eng::Vec2 anchor;
    };
    // The horizontal word comes first and the vertical one second, with top at 0 and bottom at 1.
    // One number serves both axes, but one word does not, so "left" fails. In "right nowhere" x is
    // already 1 when y fails; in "nowhere top" the failure comes first and y stays 9. Three
    // numbers are refused before anything is stored.
    const Case cases[] = {
        {"center bottom", true, {0.5f, 1.0f}},
        {"0.25", true, {0.25f, 0.25f}},
        {"right top", true, {1.0f, 0.0f}},
        {"left middle", true, {0.0f, 0.5f}},
        {"0.2 0.7", true, {0.2f, 0.7f}},
        {"right nowhere", false, {1.0f, 9.0f}},  // x was read before y failed
        {"nowhere top", false, {9.0f, 9.0f}},
        {"left", false, {9.0f, 9.0f}},
        {"1 2 3", false, {9.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        const Xml xml = withValue(c.text);
        eng::Vec2 out(9.0f, 9.0f);
        EXPECT_EQ(Attrib::getAnchor(xml.root(), "v", &out), c.ok) << c.text;
        EXPECT_EQ(out, c.anchor) << c.text;
    }
    const Xml middle = Xml("<e x=\"right\" y=\"middle\" bad=\"top\"/>");
    float x = 0, y = 0, bad = 3;
    EXPECT_TRUE(Attrib::getAnchorX(middle.root(), "x", &x));
    EXPECT_TRUE(Attrib::getAnchorY(middle.root(), "y", &y));
    EXPECT_FALSE(Attrib::getAnchorX(middle.root(), "bad", &bad)) << "top is not a horizontal word";
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.5f);
    EXPECT_EQ(bad, 3.0f);
}

TEST(DocAttribKeywords, MatchExactlyAndStoreNothingForOtherWords) {
    const Xml xml =
        Xml("<e p=\"absolute\" P=\"Absolute\" f=\"left\" w=\"nowrap\" i=\"scale9\" a=\"right\" n=\"12\" "
            "fl=\"2.5\" s=\"text\"/>");
    PositionType position = PositionType::kStatic;
    EXPECT_TRUE(Attrib::getPositionType(xml.root(), "p", &position));
    EXPECT_EQ(position, PositionType::kAbsolute);
    // Starts as a value other than the one the word would give, so a match that ignored case would
    // show.
    PositionType untouched = PositionType::kFixed;
    EXPECT_FALSE(Attrib::getPositionType(xml.root(), "P", &untouched)) << "keywords are case-sensitive";
    EXPECT_EQ(untouched, PositionType::kFixed);
    FloatType floating = FloatType::kNone;
    EXPECT_TRUE(Attrib::getFloatType(xml.root(), "f", &floating));
    EXPECT_EQ(floating, FloatType::kLeft);
    WhiteSpaceType white = WhiteSpaceType::kNormal;
    EXPECT_TRUE(Attrib::getWhiteSpaceType(xml.root(), "w", &white));
    EXPECT_EQ(white, WhiteSpaceType::kNowrap);
    ImageSizeType size = ImageSizeType::kFill;
    EXPECT_TRUE(Attrib::getImageSizeType(xml.root(), "i", &size));
    EXPECT_EQ(size, ImageSizeType::kScale9);
    // One call fills two results: the enum and the same alignment as a fraction, where right is 1.
    HAlign align = HAlign::kLeft;
    float fraction = 0.0f;
    EXPECT_TRUE(Attrib::getAlignH(xml.root(), "a", &align, &fraction));
    EXPECT_EQ(align, HAlign::kRight);
    EXPECT_EQ(fraction, 1.0f);

    // The integer reader also accepts a float destination and stores 12 as 12.0f.
    float asFloat = 0.0f;
    EXPECT_TRUE(Attrib::getInt(xml.root(), "n", &asFloat));
    EXPECT_EQ(asFloat, 12.0f);
    EXPECT_TRUE(Attrib::getFloat(xml.root(), "fl", &asFloat));
    EXPECT_EQ(asFloat, 2.5f);
    std::string text;
    EXPECT_TRUE(Attrib::getStr(xml.root(), "s", &text));
    EXPECT_EQ(text, "text");

    // An absent attribute stores nothing, whatever the reader.
    int number = 5;
    EXPECT_FALSE(Attrib::getInt(xml.root(), "missing", &number));
    EXPECT_FALSE(Attrib::getStr(xml.root(), "missing", &text));
    // Unlike malformed text, which resets a length to {auto, 0}, a missing attribute leaves the 3
    // pixels alone. Callers can therefore preset a default.
    Length length(Length::kPixels, 3);
    EXPECT_FALSE(Attrib::getLength(xml.root(), "missing", &length));
    EXPECT_EQ(number, 5);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(length, Length(Length::kPixels, 3));
}

}  // namespace
}  // namespace ccx::DocCommon
