// Style records: attribute groups, given flags, the cascade, classes and style sheets.
#include "framework/doc/common/style.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "xml_fixture.h"

namespace ccx::DocCommon {
namespace {

using testing::Xml;

// top is stored in y with its sign turned, so 30 becomes -30, while a y attribute keeps its sign.
// Once top is present both x and y are skipped, even though left is missing, so form.x stays
// without a value.
TEST(DocStyleForm, LeftAndTopWinOverXAndYAndTopCountsDownwards) {
    Style::Form form;
    // The Xml has to be a named variable: it owns the document that root() points into, and a
    // temporary would be gone by the next statement, leaving the element pointer dangling.
    const Xml top = Xml("<e top=\"30\" x=\"5\" y=\"6\"/>");
    Style::parseFormAttribs(top.root(), &form);
    EXPECT_EQ(*form.y, Length(Length::kPixels, -30));
    EXPECT_FALSE(form.x.given) << "x is ignored once top is there";

    Style::Form plain;
    const Xml xy = Xml("<e x=\"5\" y=\"50%\"/>");
    Style::parseFormAttribs(xy.root(), &plain);
    EXPECT_EQ(*plain.x, Length(Length::kPixels, 5));
    EXPECT_EQ(*plain.y, Length(Length::kPercent, 50)) << "y is kept as written";
}

// A readable anchor sets both axes and beats anchor-x and anchor-y; the components count when it
// is absent or cannot be read. An unset axis falls back to 0 for x and 1 for y, so the given flags
// are checked too: in the row with the bad anchor y is 1 without having been given.
TEST(DocStyleForm, AnchorFallsBackToItsComponents) {
    struct Case {
        const char* attributes;
        eng::Vec2 anchor;
        bool xGiven, yGiven;
    };
    // The words right and bottom read as 1, center and middle as 0.5, and a single number such as
    // 0.25 fills both axes.
    const Case cases[] = {
        {"anchor=\"center bottom\"", {0.5f, 1.0f}, true, true},
        {"anchor=\"0.25\"", {0.25f, 0.25f}, true, true},
        {"anchor-y=\"middle\"", {0.0f, 0.5f}, false, true},
        {"anchor=\"bad\" anchor-x=\"right\"", {1.0f, 1.0f}, true, false},
        {"anchor=\"center bottom\" anchor-x=\"right\"", {0.5f, 1.0f}, true, true},
        {"", {0.0f, 1.0f}, false, false},
    };
    for (const Case& c : cases) {
        const Xml xml = Xml(std::string("<e ") + c.attributes + "/>");
        Style::Form form;
        Style::parseFormAttribs(xml.root(), &form);
        EXPECT_EQ(form.getAnchor(), c.anchor) << c.attributes;
        EXPECT_EQ(form.anchorX.given, c.xGiven) << c.attributes;
        EXPECT_EQ(form.anchorY.given, c.yGiven) << c.attributes;
    }
}

// Numbers may be fractional or negative, and the line height keeps its unit: 150% is stored as 150
// with kPercent and not worked out against the font size of 24.5.
TEST(DocStyleText, ReadsEveryPropertyAndTheOutlineColourTravelsWithTheWidth) {
    const Xml xml =
        Xml("<e font-src=\"f.fnt\" font-size=\"24.5\" font-kerning=\"-2\" line-height=\"150%\" "
            "white-space=\"nowrap\" "
            "text-align=\"center\" color=\"#102030\" outline-width=\"3\" outline-color=\"rgb(1,2,3)\"/>");
    Style::Text text;
    Style::parseTextAttribs(xml.root(), &text);
    EXPECT_EQ(*text.font, "f.fnt");
    EXPECT_EQ(*text.fontSize, 24.5f);
    EXPECT_EQ(*text.kerning, -2.0f);
    EXPECT_EQ(*text.lineHeight, Length(Length::kPercent, 150));
    EXPECT_EQ(*text.whiteSpace, WhiteSpaceType::kNowrap);
    EXPECT_EQ(*text.textAlign, HAlign::kCenter);
    EXPECT_EQ(*text.color, eng::Color3B(0x10, 0x20, 0x30));

    Style::Text target;
    // outlineColor is a plain value without a given flag, so replace() has to go by outlineWidth:
    // a given width brings its colour along.
    target.replace(text);
    EXPECT_EQ(*target.outlineWidth, 3.0f);
    EXPECT_EQ(target.outlineColor, eng::Color3B(1, 2, 3));

    // A colour of the outline alone does not travel.
    const Xml colourOnly = Xml("<e outline-color=\"#FFFFFF\"/>");
    Style::Text source;
    Style::parseTextAttribs(colourOnly.root(), &source);
    // target still holds the width 3 and the colour (1, 2, 3). This source has no width, so its
    // white must not get through.
    target.replace(source);
    EXPECT_EQ(target.outlineColor, eng::Color3B(1, 2, 3));
}

// replaceForAnchor() takes less than replace() does: font and size come from the surrounding
// block, but the link's own blue survives the parent's colour. The outline is not taken over
// either, so the parent's width of 2 leaves the link at 0.
TEST(DocStyleText, ALinkTakesTheBlocksFontButKeepsItsColour) {
    Style::Text parent;
    parent.font.set("p.ttf");
    parent.fontSize.set(30);
    parent.color.set(eng::Color3B(1, 1, 1));
    parent.outlineWidth.set(2);
    Style::Text link;
    link.color.set(eng::Color3B::BLUE);
    link.replaceForAnchor(parent);
    EXPECT_EQ(*link.font, "p.ttf");
    EXPECT_EQ(*link.fontSize, 30.0f);
    EXPECT_EQ(*link.color, eng::Color3B::BLUE);
    EXPECT_EQ(*link.outlineWidth, 0.0f);
}

// One element is read three times, and the mode picks the attribute that supplies the source:
// background-image, src or image-src. Each pass uses a fresh record, so nothing from an earlier
// mode can satisfy a later check.
TEST(DocStyleImg, NamesDependOnTheModeAndCapInsetsMakeANineSlice) {
    const Xml xml =
        Xml("<e background-image=\"bg.png\" background-size=\"fixed\" background-color=\"#0000FF\" "
            "src=\"own.png\" "
            "cap-inset=\"10 20 30 40\" image-src=\"sheet.png\"/>");
    Style::Img background;
    Style::parseImgAttribs(xml.root(), &background, Style::ImgMode::kBackground);
    EXPECT_EQ(*background.source, "bg.png");
    EXPECT_EQ(background.sizeType, ImageSizeType::kFixed);
    EXPECT_EQ(*background.blendColor, eng::Color3B::BLUE);

    Style::Img image;
    Style::parseImgAttribs(xml.root(), &image, Style::ImgMode::kImage);
    EXPECT_EQ(*image.source, "own.png");
    // The four insets go into the rectangle in the order written. Having them also switches the
    // size type to kScale9, with no background-size needed.
    EXPECT_EQ(*image.capInsets, eng::Rect(10, 20, 30, 40));
    EXPECT_EQ(image.sizeType, ImageSizeType::kScale9);

    Style::Img sheet;
    Style::parseImgAttribs(xml.root(), &sheet, Style::ImgMode::kStyleSheet);
    EXPECT_EQ(*sheet.source, "sheet.png");
    // The cap-inset attribute is on the element, but this mode passes over it.
    EXPECT_FALSE(sheet.capInsets.given);
}

// sizeType has no given flag of its own, so replace() copies it when the other record has a
// source. A background-size alone is parsed but lost in the merge, and the block keeps its
// kScale9.
TEST(DocStyleImg, TheSizeTypeTravelsOnlyWithASource) {
    Style::Img block;
    block.source.set("frame.png");
    block.sizeType = ImageSizeType::kScale9;

    Style::Img sizeOnly;
    const Xml xml = Xml("<e background-size=\"fixed\"/>");
    Style::parseImgAttribs(xml.root(), &sizeOnly, Style::ImgMode::kBackground);
    block.replace(sizeOnly);
    EXPECT_EQ(block.sizeType, ImageSizeType::kScale9);

    Style::Img withSource;
    const Xml both = Xml("<e background-size=\"fixed\" background-image=\"other.png\"/>");
    Style::parseImgAttribs(both.root(), &withSource, Style::ImgMode::kBackground);
    block.replace(withSource);
    EXPECT_EQ(block.sizeType, ImageSizeType::kFixed);
    EXPECT_EQ(*block.source, "other.png");
}

// A style with classes, as a document's head would define them.
Style styleWith(const std::string& sheet) {
    // The colour goes into the base set before initDocParam(), which starts the document's own set
    // from the base; set afterwards, it would be missing from getStyleSet(). parseStyle() then
    // puts the classes and tag changes on top.
    Style style;
    style.getBaseStyleSet()[Style::StyleSet::kDiv].text.color.set(eng::Color3B(10, 10, 10));
    style.initDocParam();
    const Xml xml = Xml(sheet);
    style.parseStyle(xml.root());
    return style;
}

// replaceAttribs() lays first the class and then the element's own attributes over the tag style.
// In the third row the own green replaces the red of the class, while the size 30 of the class
// stays. An unknown class changes nothing and does not keep the own attributes from counting.
TEST(DocStyleCascade, OwnAttributesWinOverTheClassAndTheClassOverTheTag) {
    const Style style = styleWith("<style><_warn color=\"#FF0000\" font-size=\"30\"/></style>");
    struct Case {
        const char* element;
        eng::Color3B color;
        float fontSize;
    };
    const Case cases[] = {
        {"<div/>", {10, 10, 10}, 20},
        {"<div class=\"warn\"/>", {255, 0, 0}, 30},
        {"<div class=\"warn\" color=\"#00FF00\"/>", {0, 255, 0}, 30},
        {"<div class=\"missing\" color=\"#00FF00\"/>", {0, 255, 0}, 20},
        {"<div class=\"missing\"/>", {10, 10, 10}, 20},
    };
    for (const Case& c : cases) {
        // A copy of the tag style for each row, so that the attributes of one row cannot reach the
        // next.
        Style::Block block = style.getStyleSet()[Style::StyleSet::kDiv];
        const Xml xml = Xml(c.element);
        style.replaceAttribs(xml.root(), &block, Style::kMaskDiv);
        EXPECT_EQ(*block.text.color, c.color) << c.element;
        EXPECT_EQ(*block.text.fontSize, c.fontSize) << c.element;
    }
}

// The element carries attributes of every group, so the flags show which groups a mask lets
// through: scale stands for the form, color for the text and margin for the block.
TEST(DocStyleCascade, TheMaskChoosesWhichGroupsAreRead) {
    const Style style;
    const Xml xml =
        Xml("<e scale=\"2\" color=\"#FF0000\" background-image=\"bg\" src=\"img\" margin=\"3\"/>");
    struct Case {
        int mask;
        bool form, text, background, image, block;
    };
    // Mask 0 reads nothing, and the four tag masks all include the block group. An anchor gets no
    // form, and an image gets no text properties.
    const Case cases[] = {
        {0, false, false, false, false, false},
        {Style::kMaskBody, false, true, false, false, true},
        {Style::kMaskDiv, true, true, true, false, true},
        {Style::kMaskAnchor, false, true, true, false, true},
        {Style::kMaskImg, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        Style::Block block;
        style.replaceAttribs(xml.root(), &block, c.mask);
        EXPECT_EQ(block.form.scale.given, c.form) << c.mask;
        EXPECT_EQ(block.text.color.given, c.text) << c.mask;
        // The background and image groups fill the same img.source, so the flag alone cannot tell
        // them apart; the value does, bg from background-image and img from src.
        EXPECT_EQ(block.img.source.given, c.background || c.image) << c.mask;
        if (c.background) {
            EXPECT_EQ(*block.img.source, "bg") << c.mask;
        }
        if (c.image) {
            EXPECT_EQ(*block.img.source, "img") << c.mask;
        }
        EXPECT_EQ(block.margin.given, c.block) << c.mask;
    }
}

// An underscore before the name defines a class, which is looked up without it; div and h1 change
// the document's style for that tag. span is neither, so it is dropped and does not count as a
// class.
TEST(DocStyleSheet, DefinesAndExtendsClassesAndTagsAndIgnoresTheRest) {
    Style style = styleWith(
        "<style>"
        "  <_box margin=\"4\" background-image=\"bg.png\" image-src=\"sheet.png\"/>"
        "  <_box padding=\"2\"/>"
        "  <div color=\"#00FF00\"/>"
        "  <h1 font-size=\"40\"/>"
        "  <span color=\"#FF0000\"/>"
        "</style>");
    const Style::Block* box = style.getClass("box");
    ASSERT_NE(box, nullptr);
    // A single margin value fills the four sides. It comes from the first entry and has to survive
    // the second, which gives a padding alone.
    EXPECT_EQ(*box->margin, CCxMargin(4, 4, 4, 4));
    EXPECT_EQ(*box->padding, CCxMargin(2, 2, 2, 2)) << "a second entry extends the class";
    EXPECT_EQ(*box->img.source, "sheet.png") << "image-src wins over background-image in a sheet";
    EXPECT_EQ(style.getClassCount(), 1u);
    EXPECT_EQ(*style.getStyleSet()[Style::StyleSet::kDiv].text.color, eng::Color3B::GREEN);
    EXPECT_EQ(*style.getStyleSet()[Style::StyleSet::kH1].text.fontSize, 40.0f);

    // The next document starts again from the base set.
    style.initDocParam();
    EXPECT_EQ(style.getClassCount(), 0u);
    // The green and the size 40 of the sheet went into the document's set and not into the base,
    // so the colour from styleWith() and the default size of 20 come back.
    EXPECT_EQ(*style.getStyleSet()[Style::StyleSet::kDiv].text.color, eng::Color3B(10, 10, 10));
    EXPECT_EQ(*style.getStyleSet()[Style::StyleSet::kH1].text.fontSize, 20.0f);
}

// The two style elements stand side by side with a foreign element between them, so loading has to
// go on past the first one and past the stranger to find class b.
TEST(DocStyleSheet, LoadsEveryStyleElementOfAFile) {
    // The process id keeps test processes that run at the same time from sharing one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("maho-doc-style-" + std::to_string(getpid()) + ".xml");
    // The stream is a temporary, closed at the end of this statement, so the text is written out
    // before load() opens the file.
    std::ofstream(file) << "<style><_a color=\"#010203\"/></style><other/><style><_b scale=\"2\"/></style>";
    Style style;
    EXPECT_TRUE(style.load(file.string()));
    EXPECT_NE(style.getClass("a"), nullptr);
    EXPECT_NE(style.getClass("b"), nullptr);
    std::filesystem::remove(file);
    // Has to come after the removal: this is the case of a file that cannot be opened.
    EXPECT_FALSE(style.load(file.string()));
}

}  // namespace
}  // namespace ccx::DocCommon
