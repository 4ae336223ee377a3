// Margins, framed labels (font kinds, icons, growing with their text in both languages), row
// line-ups and the scrolling tile spread.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/margin.h"
#include "framework/ui/node_lineup.h"
#include "framework/ui/tile_spread.h"
#include "tests/framework/ui/ui_fixture.h"

namespace {

using ccx::CCxLabelFrame;
using ccx::CCxMargin;
using ccx::testing::step;
using ccx::testing::UiTest;

// Checks the layout arithmetic of the UI helpers: margins, labels that size their frame to text
// and icon, rows of nodes and tiled backgrounds. Margins feed both the framed labels and the rows,
// so their argument order (top, bottom, left, right) matters in the expected sums further down.
// Most expectations are written as sums of margin, icon, gap and text, because text sizes depend
// on the font and are read from the label itself. The label and tile tests run on the shared UI
// fixture, where step advances the frames that move the tiles.
TEST(Margin, SizesAndRectangles) {
    const CCxMargin m(1, 2, 3, 4);  // top, bottom, left, right
    // Width is 10 + 3 + 4 = 17 and height 20 + 1 + 2 = 23. The rectangle's origin moves left by 3
    // and down by 2, from (100, 200) to (97, 198).
    EXPECT_EQ(m.getMarginedSize(eng::Size(10, 20)), eng::Size(17, 23));
    EXPECT_EQ(m.getMarginedRectLB(eng::Rect(100, 200, 10, 20)), eng::Rect(97, 198, 17, 23));
    EXPECT_EQ(CCxMargin(), CCxMargin(0, 0, 0, 0));
    // Each side has its own distinct sum, so two sides swapped in the addition would show.
    EXPECT_EQ(m + CCxMargin(8, 16, 64, 32), CCxMargin(9, 18, 67, 36));
}

TEST(LabelFrameFont, KindFromTheNameOrTheType) {
    struct Case {
        const char* font;
        int type;
        int expected;
    };
    // Type 0 decides by the ending of the name; 1, 2 and 3 force TrueType, bitmap and system
    // whatever the name says. An ending other than .fnt or .ttf falls back to the system kind, and
    // the dot in "dir.v2/font" belongs to a directory, so it is no ending.
    const Case cases[] = {
        {"fonts/a.fnt", 0, CCxLabelFrame::kFontBitmap}, {"fonts/a.ttf", 0, CCxLabelFrame::kFontTrueType},
        {"fonts/a.otf", 0, CCxLabelFrame::kFontSystem}, {"Sans", 0, CCxLabelFrame::kFontSystem},
        {"dir.v2/font", 0, CCxLabelFrame::kFontSystem}, {"fonts/a.ttf", 2, CCxLabelFrame::kFontBitmap},
        {"whatever", 1, CCxLabelFrame::kFontTrueType},  {"x.fnt", 3, CCxLabelFrame::kFontSystem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        EXPECT_EQ(CCxLabelFrame::resolveFontType(c.font, c.type), c.expected);
    }
}

class LabelFrameTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Skipping here, in SetUp, keeps the test body from running at all, so the tests need no
        // font check of their own.
        if (!fontsBuilt()) GTEST_SKIP() << "the fonts are not built";
    }
    // The default margins add 10 + 10 = 20 to the width and 4 + 4 = 8 to the height; these are the
    // 20 and 8 in the expected sizes below.
    static CCxLabelFrame* make(const std::string& text, const CCxMargin& margin = CCxMargin(4, 4, 10, 10)) {
        return CCxLabelFrame::create("frame9", eng::Rect(16, 16, 32, 32), margin, text,
                                     ccx::testing::kTrueTypeFont, 24, 0);
    }
};

TEST_F(LabelFrameTest, FrameFitsTheTextAndGrowsWithItInBothLanguages) {
    CCxLabelFrame* frame = make("OK");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLabel()->getLabelKind(), eng::Label::Kind::kTrueType);
    // The label lies above the frame, with order 1 between them left for the icon.
    EXPECT_EQ(frame->getLabel()->getLocalZOrder(), 2);
    EXPECT_EQ(frame->getFrame()->getLocalZOrder(), 0);
    const eng::Size text = frame->getLabel()->getContentSize();
    EXPECT_EQ(frame->getContentSize(), eng::Size(text.width + 20, text.height + 8));
    EXPECT_EQ(frame->getFrame()->getContentSize(), frame->getContentSize());
    EXPECT_EQ(frame->getLabel()->getPosition(), eng::Vec2(10, 4));

    // Longer texts, in English and in Japanese, widen the frame by exactly the text's growth.
    float last = frame->getContentSize().width;
    for (const char* longer :
         {"OK, go on", "OK, go on to the next round", "\xE6\xAC\xA1\xE3\x81\xB8",
          "\xE6\xAC\xA1\xE3\x81\xAE\xE3\x83\xA9\xE3\x82\xA6\xE3\x83\xB3\xE3\x83\x89\xE3\x81\xB8"}) {
        SCOPED_TRACE(longer);
        frame->setString(longer);
        const float w = frame->getContentSize().width;
        EXPECT_FLOAT_EQ(w, frame->getLabel()->getContentSize().width + 20);
        EXPECT_GT(frame->getLabel()->getContentSize().width, 0);
        // The first Japanese text is shorter than the English one before it and may be narrower,
        // so it is exempt. Its width still becomes the new reference for the longer Japanese text.
        if (std::string(longer) != "\xE6\xAC\xA1\xE3\x81\xB8") {
            EXPECT_GT(w, last);
        }
        last = w;
    }

    frame->setBackColor(eng::Color3B(160, 0, 100));
    frame->setLabelColor(eng::Color3B::BLACK);
    EXPECT_EQ(frame->getFrame()->getColor(), eng::Color3B(160, 0, 100));
    EXPECT_EQ(frame->getLabel()->getColor(), eng::Color3B::BLACK);
}

TEST_F(LabelFrameTest, IconsCentreOnTheTextOrTheTextOnThem) {
    CCxLabelFrame* frame = make("Text");
    ASSERT_NE(frame, nullptr);
    const eng::Size text = frame->getLabel()->getContentSize();

    // A taller icon: the text is centred on it.
    eng::Sprite* tall = eng::Sprite::createWithSpriteFrameName("button");  // 96 x 96
    frame->setIcon(tall, 6);
    EXPECT_EQ(tall->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(tall->getLocalZOrder(), 1);
    // The icon is anchored at its middle, so its position is the margin plus half its size: (58,
    // 52).
    EXPECT_EQ(tall->getPosition(), eng::Vec2(10 + 48, 4 + 48));
    // The text starts after the left margin, the icon and the gap: 10 + 96 + 6 = 112.
    EXPECT_FLOAT_EQ(frame->getLabel()->getPositionX(), 10 + 96 + 6);
    EXPECT_FLOAT_EQ(frame->getLabel()->getPositionY(), 4 + (96 - text.height) / 2);
    EXPECT_EQ(frame->getContentSize(), eng::Size(10 + 96 + 6 + text.width + 10, 4 + 96 + 4));

    // A shorter icon: centred on the text; the old icon is gone.
    eng::Sprite* small = eng::Sprite::createWithSpriteFrameName("white");
    small->setScale(0.125f);  // 8 x 8
    frame->setIcon(small, 2);
    EXPECT_EQ(tall->getParent(), nullptr);
    // Bottom margin 4, then 4 for half the icon's height since the position is its centre, then
    // half of the height the text has to spare.
    EXPECT_FLOAT_EQ(small->getPositionY(), 4 + 4 + (text.height - 8) / 2);
    EXPECT_FLOAT_EQ(frame->getLabel()->getPositionY(), 4);
    // The icon counts with its scaled width of 8, not with the size of its image.
    EXPECT_EQ(frame->getContentSize(), eng::Size(10 + 8 + 2 + text.width + 10, text.height + 8));

    frame->setIcon(nullptr, 0);
    EXPECT_EQ(frame->getIcon(), nullptr);
    EXPECT_EQ(frame->getContentSize(), eng::Size(text.width + 20, text.height + 8));
}

TEST_F(LabelFrameTest, EmptyBitmapTextWithIconIsTheIconPlusMargins) {
    CCxLabelFrame* frame = CCxLabelFrame::create("frame9", eng::Rect(16, 16, 32, 32), CCxMargin(2, 3, 20, 21),
                                                 "", ccx::testing::kBitmapFont, 0, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLabel()->getLabelKind(), eng::Label::Kind::kBitmapFont);
    frame->setIcon(eng::Sprite::createWithSpriteFrameName("button"), 15);
    const float textHeight = frame->getLabel()->getContentSize().height;
    // The gap of 15 is left out when there is no text, so the width is 20 + 96 + 21 = 137.
    EXPECT_FLOAT_EQ(frame->getContentSize().width, 20 + 96 + 21);  // no gap without text
    EXPECT_FLOAT_EQ(frame->getContentSize().height, std::max(96.0f, textHeight) + 5);
    // A sprite frame that cannot be found must give null, not a label without its frame.
    EXPECT_EQ(
        CCxLabelFrame::create("missing-frame", eng::Rect(), CCxMargin(), "x", ccx::testing::kBitmapFont, 0),
        nullptr);
}

// --- Line-ups ------------------------------------------------------------------------------------

TEST(NodeLineup, WidthsAnchorsAndVerticalAlignment) {
    eng::RefPtr<eng::Node> parent(eng::Node::create());
    eng::Node* icon = eng::Node::create();
    icon->setContentSize(eng::Size(32, 32));
    eng::Node* label = eng::Node::create();
    label->setContentSize(eng::Size(100, 20));
    label->setScale(0.5f);  // counts as 50 x 10
    eng::Node* tail = eng::Node::create();
    tail->setContentSize(eng::Size(10, 10));
    for (eng::Node* n : {icon, label, tail}) parent->addChild(n);

    ccx::CCxNodeLineup row;
    // The last argument is the vertical alignment within the row: 0 puts a node at the bottom, 0.5
    // in the middle.
    row.add(icon, 0, 0.5f);
    row.add(label, 10, 0.5f);
    row.add(nullptr, 99, 0);  // skipped
    row.add(tail, CCxMargin(4, 0, 5, 6), 0);
    // Width 32 + (10 + 50) + (5 + 10 + 6) = 113; height max(32, 10, 14) = 32.
    const eng::Rect box = row.arrange(eng::Vec2(200, 100), eng::Vec2(1, 0));  // ends at the position
    // The row starts at 200 - 113 = 87, which puts the label at 129 and the tail at 184. The
    // label's y is 100 plus half of the spare 22, so 111.
    EXPECT_FLOAT_EQ(icon->getPositionX(), 200 - 113);
    EXPECT_FLOAT_EQ(label->getPositionX(), 200 - 113 + 32 + 10);
    EXPECT_FLOAT_EQ(tail->getPositionX(), 200 - 113 + 32 + 60 + 5);
    EXPECT_FLOAT_EQ(label->getPositionY(), 100 + 0.5f * (32 - 10));  // centred in the row
    EXPECT_FLOAT_EQ(icon->getPositionY(), 100);
    EXPECT_FLOAT_EQ(tail->getPositionY(), 100);  // bottom-aligned, its bottom margin 0
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(box.getMinX(), 200 - 113);
    // The box ends at the tail's own right edge, 184 + 10 = 194. Its right margin of 6 counts in
    // the row's width but lies outside the box.
    EXPECT_FLOAT_EQ(box.getMaxX(), 200 - 6);
    EXPECT_FLOAT_EQ(box.getMaxY(), 132);

    // Centred on a point; then from the first node's current place.
    row.arrange(eng::Vec2(158, 112), eng::Vec2(0.5f, 0.5f));
    // Half the width and half the height are taken off the point, so the icon lands at (101.5,
    // 96).
    EXPECT_FLOAT_EQ(icon->getPositionX(), 158 - 113 / 2.0f);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 112 - 16);
    icon->setPosition(0, 0);
    row.arrange(eng::Vec2(0, 0));
    // From the icon at 0 the tail comes to 32 + 60 + 5 = 97.
    EXPECT_FLOAT_EQ(tail->getPositionX(), 32 + 60 + 5);

    ccx::CCxNodeLineup empty;
    // A row without nodes must give an empty rectangle, not one at the requested position.
    EXPECT_EQ(empty.arrange(eng::Vec2(5, 5), eng::Vec2(0, 0)), eng::Rect());
}

// --- Tile spread ---------------------------------------------------------------------------------

class TileSpreadTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // A 100 x 150 tile as an image file, and as a frame of its texture.
        file_ = (std::filesystem::temp_directory_path() / ("maho-tile-" + std::to_string(getpid()) + ".png"))
                    .string();
        eng::Image* image = eng::Image::create();
        image->initWithColor(100, 150, eng::Color4B(90, 90, 90, 255));
        ASSERT_TRUE(image->saveToFile(file_, false));
        eng::Texture* texture = eng::TextureCache::getInstance()->addImage(file_);
        ASSERT_NE(texture, nullptr);
        // The frame is registered under a name so that a spread can be made from it as well as
        // from the whole file.
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 100, 150)), "tile-frame");
    }
    void TearDown() override {
        UiTest::TearDown();
        std::error_code ec;
        // The overload with an error code does not throw, so a file that is already gone cannot
        // fail the test.
        std::filesystem::remove(file_, ec);
    }
    std::string file_;
};

TEST_F(TileSpreadTest, StaticSpreadCoversTheScreenOnce) {
    // With speed 0 the spread stays still and needs only enough tiles to cover the screen.
    auto* spread = ccx::CCxTileSpread::createWithSpriteFrame(file_, "tile-frame", 0, 0);
    ASSERT_NE(spread, nullptr);
    EXPECT_EQ(spread->getCapacity(), 29u);
    // ceil(640 / 100) x ceil(1024 / 150) = 7 x 7.
    EXPECT_EQ(spread->getChildrenCount(), 49u);
    EXPECT_EQ(spread->getSpreadSize(), eng::Size(700, 1050));
    eng::Node* corner = spread->getChildByTag(spread->getSpriteTag(6, 6));
    ASSERT_NE(corner, nullptr);
    // Tiles are placed by their centres: 50 + 6 * 100 = 650 across and 75 + 6 * 150 = 975 up.
    EXPECT_EQ(corner->getPosition(), eng::Vec2(50 + 600, 75 + 900));
    EXPECT_EQ(spread->getTilePos(spread->getSpriteTag(6, 3)), eng::Vec2(6, 3));
    // The tag holds both indices, the row in the thousands and the column in the units, which lets
    // getTilePos get them back.
    EXPECT_EQ(spread->getSpriteTag(2, 3), 1003002);
    scene()->addChild(spread);
    step(10);
    EXPECT_EQ(corner->getPosition(), eng::Vec2(650, 975));  // never updates
    // Asking for a tag that already has a tile gives back that tile and does not make a second
    // one.
    EXPECT_EQ(spread->makeTile(spread->getSpriteTag(6, 6), eng::Vec2(1, 1)), corner);
}

TEST_F(TileSpreadTest, MovingSpreadWrapsTilesAround) {
    // Up at 60 units a second: one more row and column than the screen needs.
    auto* spread = ccx::CCxTileSpread::createWithSprite(file_, 60, 90);
    ASSERT_NE(spread, nullptr);
    // The area to cover is the screen plus one tile each way, 740 x 1174. The spare tiles fill the
    // strip that opens at the edge as the others move.
    EXPECT_EQ(spread->getChildrenCount(), 8u * 8u);  // ceil(740 / 100) x ceil(1174 / 150)
    EXPECT_NEAR(spread->getVelocity().x, 0, 1e-4f);
    EXPECT_NEAR(spread->getVelocity().y, 60, 1e-4f);
    scene()->addChild(spread);
    eng::Node* top = spread->getChildByTag(spread->getSpriteTag(0, 7));
    ASSERT_NE(top, nullptr);
    EXPECT_FLOAT_EQ(top->getPositionY(), 75 + 7 * 150);  // bottom edge 1050, above the 1024 screen
    step(1);
    // Its bottom is at or above the top edge: it jumps down by the spread's height and goes on.
    EXPECT_NEAR(top->getPositionY(), 75 + 7 * 150 + 1 - 1200, 1e-3f);
    step(60);
    // After 61 steps in all the centre is at -14, so the tile spans -89 to 61 and straddles the
    // bottom edge.
    EXPECT_NEAR(top->getPositionY(), 75 + 7 * 150 + 61 - 1200, 1e-3f);
    EXPECT_EQ(spread->getPlaceTypeOfNode(top), 2);  // coming up from below the bottom edge
    // This tile has moved from 375 to 436 and lies wholly on the screen, which is place type 0.
    eng::Node* middle = spread->getChildByTag(spread->getSpriteTag(2, 2));
    EXPECT_EQ(spread->getPlaceTypeOfNode(middle), 0);
}

}  // namespace
