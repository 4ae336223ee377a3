// Document layout through the parser: body spacing, block flow, floats, positions, alignment,
// image sizes, backgrounds, z order and the content height.
#include <gtest/gtest.h>

#include "parser_fixture.h"

namespace ccx::DocCommon {
namespace {

using testing::FakeNode;
using testing::ParserTest;

using DocLayoutTest = ParserTest;

// Body margin and padding add up to 15 a side, so the 400 wide view leaves 400 - 30 = 370 for the
// flow. The div adds 2 + 3 = 5 of its own on each side, which puts its widget at x 15 + 5 = 20 and
// y -20 and leaves its text 370 - 10 = 360 to wrap in.
TEST_F(DocLayoutTest, BodyMarginAndPaddingNarrowTheFlowAndPlaceTheFirstBlock) {
    ASSERT_TRUE(parse("<body margin=\"10\" padding=\"5\"><div margin=\"2\" padding=\"3\">Hi</div></body>"));
    EXPECT_EQ(parser_.getLayout().availableWidth, 370.0f);
    // Fatal on purpose: with EXPECT the test would go on and index an empty vector.
    ASSERT_EQ(blocks().size(), 1u);
    FakeNode* block = blocks()[0];
    EXPECT_EQ(block->position.x, 20.0f) << "15 of the body, 5 of the block";
    // Widget positions count up from the bottom of the inner container, so laidOutY takes the
    // content height off again; flow positions start at 0 and go negative downwards.
    EXPECT_EQ(laidOutY(block), -20.0f);
    ASSERT_EQ(block->children.size(), 1u);
    const FakeNode* text = block->children[0].get();
    EXPECT_EQ(text->position, eng::Vec2(0, 0)) << "content starts at the block's own origin";
    EXPECT_EQ(text->anchor, eng::Vec2(0, 1));
    EXPECT_EQ(text->maxLineWidth, 360.0f) << "the block width: available less the block's spacing";
    // 15 + (20 + 10) + 15: the body's bottom spacing ends the flow.
    EXPECT_EQ(parser_.getLayout().flow.y, -60.0f);
}

// A single line is 20 high, less than the 300 of the view, so the view sets the content height.
// Twenty lines give 20 * 20 = 400 and win over it.
TEST_F(DocLayoutTest, ContentIsAtLeastAsTallAsTheView) {
    ASSERT_TRUE(parse("<body><div>one line</div></body>"));
    EXPECT_EQ(builder_.contentHeight, 300.0f);
    EXPECT_EQ(blocks()[0]->position.y, 300.0f) << "y 0 becomes the top of the inner container";

    std::string tall = "<body>";
    for (int i = 0; i < 20; ++i) tall += "<div>line</div>";
    // parse() resets the parser's document state first, so this second document is measured alone;
    // a line carried over from the first would give 420.
    ASSERT_TRUE(parse(tall + "</body>"));
    EXPECT_EQ(builder_.contentHeight, 400.0f);
}

// The second float starts where the first one ends, at x 100, and keeps its top. Float b has two
// lines, 2 * 20 = 40, against 20 for a, so the plain block lands at -40 and back at x 0.
TEST_F(DocLayoutTest, LeftFloatsSitSideBySideAndTheNextBlockStartsBelowTheTaller) {
    ASSERT_TRUE(
        parse("<body><div float=\"left\" width=\"100\">a</div><div float=\"left\" width=\"100\">b<br/>c</div>"
              "<div>below</div></body>"));
    const auto b = blocks();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->position.x, 0.0f);
    EXPECT_EQ(b[1]->position.x, 100.0f);
    EXPECT_EQ(laidOutY(b[0]), 0.0f);
    EXPECT_EQ(laidOutY(b[1]), 0.0f) << "the same top";
    EXPECT_EQ(b[2]->position.x, 0.0f);
    EXPECT_EQ(laidOutY(b[2]), -40.0f) << "below the two-line float";
}

TEST_F(DocLayoutTest, FloatsAfterAPlainBlockStartBelowIt) {
    // Pictures beside their texts, after a heading and between plain blocks: each row starts below
    // the block before it, and the next plain block below the taller float of the row.
    ASSERT_TRUE(parse(
        "<body><div>title</div><div float=\"left\" width=\"100\">p<br/>q<br/>r</div><div float=\"left\" "
        "width=\"200\">text</div><div>mid</div><div float=\"left\" width=\"100\">s</div><div float=\"left\" "
        "width=\"200\">t<br/>u</div><div>end</div></body>"));
    // Worked through: the title takes 0 to -20, the first row is 60 high and ends at -80, mid
    // takes 20 more to -100, and the second row is 40 high, so end lands at -140.
    const auto b = blocks();
    ASSERT_EQ(b.size(), 7u);
    EXPECT_EQ(laidOutY(b[1]), -20.0f) << "below the title, not over it";
    EXPECT_EQ(laidOutY(b[2]), -20.0f);
    EXPECT_EQ(b[2]->position.x, 100.0f);
    EXPECT_EQ(laidOutY(b[3]), -80.0f) << "below the three-line float";
    EXPECT_EQ(laidOutY(b[4]), -100.0f);
    EXPECT_EQ(laidOutY(b[5]), -100.0f);
    EXPECT_EQ(b[4]->position.x, 0.0f) << "a new row starts at the left again";
    EXPECT_EQ(b[5]->position.x, 100.0f);
    // In this row the taller float is the right one, in the first row it was the left one, so the
    // row height can come neither from the first float alone nor from the last.
    EXPECT_EQ(laidOutY(b[6]), -140.0f);
}

TEST_F(DocLayoutTest, PositionTypesAndHeightsMoveTheFlowAsTheyShould) {
    struct Case {
        const char* middle;  // a block between "a" and "b"
        eng::Vec2 middleAt;  // laid-out position of the middle block
        float bAt;           // laid-out y of "b"
    };
    // Block a ends at -20. An absolute block is offset to -25 but takes no room, so b stays at
    // -20; a relative one pushes b down by its top as well, -20 - 5 - 20 = -45, and its left of
    // 50% is half of the 400 wide view. Margins read top, right, bottom, left: x 4, y -20 - 1 =
    // -21, and b at -21 - 20 - 3 = -44.
    const Case cases[] = {
        {"<div>m</div>", {0, -20}, -40},
        {"<div left=\"7\" top=\"5\">m</div>", {0, -20}, -40},  // offsets count only when positioned
        {"<div position=\"absolute\" left=\"7\" top=\"5\">m</div>", {7, -25}, -20},
        {"<div position=\"relative\" left=\"7\" top=\"5\">m</div>", {7, -25}, -45},
        {"<div position=\"relative\" left=\"50%\">m</div>", {200, -20}, -40},
        {"<div height=\"50\">m</div>", {0, -20}, -70},
        {"<div margin=\"1 2 3 4\">m</div>", {4, -21}, -44},
    };
    // The rows share one parser and builder, so blocks() has to be read again after each parse;
    // the streamed attribute text tells which row failed.
    for (const Case& c : cases) {
        ASSERT_TRUE(parse(std::string("<body><div>a</div>") + c.middle + "<div>b</div></body>")) << c.middle;
        const auto b = blocks();
        ASSERT_EQ(b.size(), 3u) << c.middle;
        EXPECT_EQ(b[1]->position.x, c.middleAt.x) << c.middle;
        EXPECT_EQ(laidOutY(b[1]), c.middleAt.y) << c.middle;
        EXPECT_EQ(laidOutY(b[2]), c.bAt) << c.middle;
    }
}

TEST_F(DocLayoutTest, FixedBlocksGoToTheFixedViewFromItsTopAndLeaveTheFlow) {
    ASSERT_TRUE(
        parse("<body><div>a</div><div position=\"fixed\" margin=\"5\">pinned</div><div>b</div></body>"));
    ASSERT_TRUE(builder_.fixed);
    ASSERT_EQ(builder_.fixed->children.size(), 1u);
    // Checked without laidOutY, since the content height is not part of this position: the view's
    // 300 less the margin of 5 is 295.
    const FakeNode* pinned = builder_.fixed->children[0].get();
    EXPECT_EQ(pinned->text, "pinned");
    EXPECT_EQ(pinned->position, eng::Vec2(5, 295)) << "from the view's top, not moved with the content";
    // The pinned block is absent from the scrolling content, and b follows a at -20 as if nothing
    // stood between them.
    EXPECT_EQ(blocks().size(), 2u);
    EXPECT_EQ(laidOutY(blocks()[1]), -20.0f);
}

// align puts the block widget at the left edge, middle or right edge of the view (0, 200, 400),
// and the text is then moved left by the same share of the block's width. text-align moves the
// text inside a block that is wider than it.
TEST_F(DocLayoutTest, AlignAndTextAlignPlaceTextInTheBlock) {
    struct Case {
        const char* attributes;
        float blockX;  // the block widget
        float textX;   // the text's left edge in the widget (anchor x 0)
    };
    // The text "ab" is 20 wide; the view 400.
    const Case cases[] = {
        {"", 0, 0},
        {"align=\"center\"", 200, -10},
        {"align=\"right\"", 400, -20},
        {"align=\"center\" width=\"100\"", 200, -50},
        {"align=\"center\" width=\"100\" text-align=\"center\"", 200, -10},
        {"width=\"100\" text-align=\"right\"", 0, 80},
        {"width=\"100\" text-align=\"center\"", 0, 40},
        {"text-align=\"right\"", 0, 0},                 // an auto width shrinks to the text
        {"align=\"center\" anchor-x=\"0.5\"", 200, 0},  // an anchor of its own is not aligned
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(parse(std::string("<body><div ") + c.attributes + ">ab</div></body>")) << c.attributes;
        const FakeNode* block = blocks()[0];
        EXPECT_EQ(block->position.x, c.blockX) << c.attributes;
        // For a centred block of width 100 the text starts at -100 / 2 = -50; text-align center
        // adds (100 - 20) / 2 = 40 and gives -10. Without align, text-align right gives 100 - 20 =
        // 80.
        EXPECT_EQ(block->children[0]->position.x, c.textX) << c.attributes;
    }
}

// Text on both sides of a br stays one node, while the picture splits the text, so there are three
// children with the heights 20, 40 and 40. Each starts where the heights before it end, at 0, -20
// and -60, and the flow ends at -100.
TEST_F(DocLayoutTest, EveryNodeOfABlockSitsBelowThePreviousOne) {
    ASSERT_TRUE(parse("<body><div>one<img src=\"pic\"/>two<br/>three</div></body>"));
    const FakeNode* block = blocks()[0];
    ASSERT_EQ(block->children.size(), 3u);
    EXPECT_EQ(block->children[0]->position.y, 0.0f);
    EXPECT_EQ(block->children[1]->kind, "image");
    EXPECT_EQ(block->children[1]->position.y, -20.0f);
    EXPECT_EQ(block->children[2]->text, "two\nthree");
    EXPECT_EQ(block->children[2]->position.y, -60.0f);
    EXPECT_EQ(parser_.getLayout().flow.y, -100.0f);
}

// Percentages are taken of the 80 x 40 frame that the fixture registers: 50% of 80 is 40 and 200%
// of 40 is 80. The div is 300 wide, so a width taken from the block would show up as 150.
TEST_F(DocLayoutTest, ImageSizesReferToTheImageItself) {
    struct Case {
        const char* attributes;
        eng::Size size;
    };
    const Case cases[] = {
        {"", {80, 40}},
        {"width=\"50%\"", {40, 40}},
        {"width=\"20\" height=\"200%\"", {20, 80}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(parse(std::string("<body><div width=\"300\"><img src=\"pic\" ") + c.attributes +
                          "/></div></body>"));
        const FakeNode* image = blocks()[0]->children[0].get();
        EXPECT_EQ(image->size, c.size) << c.attributes;
    }
    // A missing frame gives no node; an empty source an empty sprite.
    ASSERT_TRUE(parse("<body><div><img src=\"nothing\"/><img/></div></body>"));
    ASSERT_EQ(blocks()[0]->children.size(), 1u);
    // With the unknown frame left out, index 0 is the second img element, the one without a src.
    EXPECT_EQ(blocks()[0]->children[0]->source, "");
    EXPECT_EQ(blocks()[0]->children[0]->size, eng::Size());
}

// The frame is 80 wide and scaled by 2, so centring moves it left by 160 / 2 = 80. The rotation
// does not enter into this; measured on the turned picture the offset would be 40.
TEST_F(DocLayoutTest, ImagesTakeTheirBlocksAlignmentAndTheirOwnForm) {
    ASSERT_TRUE(parse(
        "<body><div align=\"center\"><img src=\"pic\" scale=\"2\" rotate=\"90\" blend-color=\"#FF0000\">"
        "<anim src=\"pic\" delay=\"0.5\"/><anim src=\"\"/><anim src=\"pic\"/></img></div></body>"));
    const FakeNode* image = blocks()[0]->children[0].get();
    EXPECT_EQ(image->scaleX, 2.0f);
    EXPECT_EQ(image->rotation, 90.0f);
    EXPECT_EQ(image->color, eng::Color3B::RED);
    EXPECT_EQ(image->position.x, -80.0f) << "centred: half of the scaled width to the left";
    // The two anim elements with a source make up the count; the src of the img itself is not
    // added as a further frame.
    EXPECT_EQ(image->animationFrames, 2u) << "a frame without a source is left out";
}

// The first block's content reaches 200 to the right and 20 down from its origin. Grown by 5 on
// each side that is 210 x 30, with the lower left corner at (-5, -20 - 5), the point by which the
// background is placed.
TEST_F(DocLayoutTest, BackgroundsCoverTheBlockGrownByThePaddingBehindItsContent) {
    ASSERT_TRUE(
        parse("<body><div background-image=\"bg\" padding=\"5\" width=\"200\">ab</div>"
              "<div background-image=\"bg\" height=\"50\">x</div><div>none</div></body>"));
    const auto b = blocks();
    const auto first = b[0]->childrenOf("background");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->position, eng::Vec2(-5, -25));
    EXPECT_EQ(first[0]->size, eng::Size(210, 30));
    const FakeNode* text = b[0]->childrenOf("text")[0];
    EXPECT_LT(first[0]->z, text->z) << "behind the block's content";
    EXPECT_LT(b[0]->z, text->z);

    const auto second = b[1]->childrenOf("background");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->position, eng::Vec2(0, -50)) << "an explicit height spans from the top";
    // No width is given, so the background is as wide as the one letter, 10, while its height
    // comes from the attribute and not from the 20 high text.
    EXPECT_EQ(second[0]->size, eng::Size(10, 50));
    EXPECT_TRUE(b[2]->childrenOf("background").empty());
}

// A block uses up a number for its background even when it has none, then one for its widget and
// one for its text. Block a takes +0, +1 and +2, so the background slot of b is +3 and its widget
// +4.
TEST_F(DocLayoutTest, ZValuesStartHighAndGrowInDocumentOrder) {
    ASSERT_TRUE(parse("<body><div>a</div><div>b</div></body>"));
    const auto b = blocks();
    EXPECT_EQ(b[0]->z, DocLayout::kFirstZ + 1) << "the first z went to the block's background";
    EXPECT_EQ(b[0]->children[0]->z, DocLayout::kFirstZ + 2);
    EXPECT_EQ(b[1]->z, DocLayout::kFirstZ + 4);
}

// A line width of 0 means no limit. In the second block the text is 4 * 10 = 40 wide against a
// limit of 30, so it breaks into two lines of 20 and measures 30 x 40.
TEST_F(DocLayoutTest, NowrapLeavesTheTextUnwrapped) {
    ASSERT_TRUE(parse("<body><div white-space=\"nowrap\">long</div><div width=\"30\">long</div></body>"));
    EXPECT_EQ(blocks()[0]->children[0]->maxLineWidth, 0.0f);
    EXPECT_EQ(blocks()[1]->children[0]->maxLineWidth, 30.0f);
    EXPECT_EQ(blocks()[1]->children[0]->size, eng::Size(30, 40)) << "wrapped to two lines";
}

}  // namespace
}  // namespace ccx::DocCommon
