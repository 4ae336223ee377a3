// Sprite sheets: the plist loader (rotated and trimmed frames), sprites of frames, nine-slices
// cut from frames, and the cache's bookkeeping.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/texture_cache.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "render_fixture.h"

namespace eng {
namespace {

using testing::colorNear;
using testing::paintedImage;
using testing::RenderTest;

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

// An 8 x 4 picture in four quadrants: red, green on top; blue, white below.
Color4B quadrant(int x, int y) {
    if (y < 2) return x < 4 ? kRed : kGreen;
    return x < 4 ? kBlue : kWhite;
}

class Sheets : public testing::RenderTest {
  protected:
    // A 32 x 16 texture: the picture upright at (0, 0), turned clockwise (4 x 8) at (16, 0),
    // and a 2 x 2 green patch at (24, 0) that is what is left of a trimmed 10 x 10 frame.
    std::string writeSheet() {
        Image* texture = paintedImage(32, 16, [](int, int) { return Color4B::TRANSPARENT_BLACK; });
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                texture->setPixel(x, y, quadrant(x, y));
                texture->setPixel(16 + (4 - 1 - y), x, quadrant(x, y));  // (x, y) -> (h - 1 - y, x)
            }
        }
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) texture->setPixel(24 + x, y, kGreen);
        }
        EXPECT_TRUE(texture->saveToFile(tempPath("test_sheet.png"), false));
        auto frame = [](const char* name, const char* rect, bool rotated, const char* offset,
                        const char* source) {
            return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
                   "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
                   (rotated ? "<true/>" : "<false/>") +
                   "<key>sourceColorRect</key><string>{{0,0},{0,0}}</string>" +
                   "<key>sourceSize</key><string>" + source + "</string></dict>";
        };
        std::ofstream(tempPath("test_sheet.plist"))
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
               "version=\"1.0\"><dict><key>frames</key><dict>"
            << frame("upright.png", "{{0,0},{8,4}}", false, "{0,0}", "{8,4}")
            << frame("turned.png", "{{16,0},{8,4}}", true, "{0,0}", "{8,4}")
            // The patch's centre is 3 right of and 2 above the untrimmed centre.
            << frame("trimmed.png", "{{24,0},{2,2}}", false, "{3,2}", "{10,10}")
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
            << "<key>textureFileName</key><string>test_sheet.png</string><key>size</key><string>{32,16}</"
               "string>"
            << "</dict></dict></plist>\n";
        return tempPath("test_sheet.plist");
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        testing::RenderTest::TearDown();
    }
};

TEST_F(Sheets, LoadsFramesWithTheirRectanglesRotationAndTrim) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(writeSheet()));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(tempPath("test_sheet.plist")));
    SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    EXPECT_EQ(turned->getRect(), Rect(16, 0, 8, 4));
    SpriteFrame* trimmed = cache->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOriginalSize(), Size(10, 10));
    EXPECT_EQ(trimmed->getOffset(), Vec2(3, 2));
    EXPECT_EQ(trimmed->getTrimmedRect(), Rect(7, 2, 2, 2));  // y down from the top left
    EXPECT_EQ(cache->getSpriteFrameByName("missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    // Frames keep the name they were cached under, for tools that name what a sprite shows; a copy
    // keeps it too, and a second name does not replace the first.
    EXPECT_EQ(turned->getName(), "turned.png");
    EXPECT_EQ(turned->clone()->getName(), "turned.png");
    cache->addSpriteFrame(turned, "alias.png");
    EXPECT_EQ(cache->getSpriteFrameByName("alias.png")->getName(), "turned.png");
    EXPECT_EQ(Sprite::createWithSpriteFrameName("trimmed.png")->getSpriteFrame()->getName(), "trimmed.png");
}

TEST_F(Sheets, ARotatedFrameDrawsUprightLikeTheOriginal) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(writeSheet()));
    Sprite* upright = Sprite::createWithSpriteFrameName("upright.png");
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_TRUE(upright && turned);
    EXPECT_EQ(turned->getContentSize(), Size(8, 4));
    for (auto [sprite, x] : {std::pair{upright, 100.0f}, std::pair{turned, 300.0f}}) {
        sprite->getTexture()->setAliasTexParameters();
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setScale(10.0f);
        sprite->setPosition(x, 500);
        scene()->addChild(sprite);
    }
    auto frame = drawFrame();
    for (float x : {100.0f, 300.0f}) {
        EXPECT_TRUE(colorNear(at(frame, x + 20, 530), kRed)) << x;
        EXPECT_TRUE(colorNear(at(frame, x + 60, 530), kGreen)) << x;
        EXPECT_TRUE(colorNear(at(frame, x + 20, 510), kBlue)) << x;
        EXPECT_TRUE(colorNear(at(frame, x + 60, 510), kWhite)) << x;
    }
}

TEST_F(Sheets, ATrimmedFrameSitsAtItsPlaceInTheUntrimmedSize) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(writeSheet()));
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->getTexture()->setAliasTexParameters();
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setScale(10.0f);
    sprite->setPosition(100, 100);
    scene()->addChild(sprite);
    auto frame = drawFrame();
    // Pixels 7..8 from the left and 2..3 from the top of the 10 x 10 frame: y up, 6..8.
    EXPECT_TRUE(colorNear(at(frame, 100 + 80, 100 + 70), kGreen));
    EXPECT_TRUE(colorNear(at(frame, 100 + 50, 100 + 50), Color4B::BLACK));
    EXPECT_TRUE(colorNear(at(frame, 100 + 80, 100 + 50), Color4B::BLACK));
}

TEST_F(Sheets, FramesGoWithTheirSheetUnlessSomeoneHoldsThem) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(writeSheet()));
    RefPtr<SpriteFrame> held = cache->getSpriteFrameByName("upright.png");
    AutoreleasePool::current().drain();  // as at the end of a frame: new frames are in the pool until then
    cache->removeUnusedSpriteFrames();
    EXPECT_NE(cache->getSpriteFrameByName("upright.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(tempPath("test_sheet.plist")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(tempPath("test_sheet.plist")));  // loads again
    EXPECT_NE(cache->getSpriteFrameByName("turned.png"), nullptr);
    cache->removeSpriteFramesFromFile(tempPath("test_sheet.plist"));
    EXPECT_EQ(cache->getSpriteFrameByName("upright.png"), nullptr);
    EXPECT_EQ(held->getRect(), Rect(0, 0, 8, 4));  // still usable by its holder
}

TEST_F(Sheets, ASheetGoesWholeWithItsTextureOnceNoneOfItsFramesIsHeld) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = TextureCache::getInstance();
    const std::string sheet = writeSheet();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
    RefPtr<SpriteFrame> held = frames->getSpriteFrameByName("upright.png");
    AutoreleasePool::current().drain();
    textures->removeUnusedTextures();  // what earlier tests left
    const size_t loaded = textures->getTextureCount();
    // One frame in use keeps the whole sheet: its scene may make sprites of the others later.
    frames->removeUnusedSheets();
    textures->removeUnusedTextures();
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet));
    EXPECT_NE(frames->getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_EQ(textures->getTextureCount(), loaded);
    // A frame added on its own is no sheet's, and stays.
    frames->addSpriteFrame(SpriteFrame::createWithTexture(held->getTexture(), Rect(0, 0, 2, 2)), "loose.png");
    held = nullptr;
    AutoreleasePool::current().drain();
    frames->removeUnusedSheets();
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(sheet));
    EXPECT_EQ(frames->getSpriteFrameByName("upright.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("loose.png"), nullptr);
    frames->removeSpriteFrameByName("loose.png");
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->getTextureCount(), loaded - 1);   // the sheet's picture went with it
    ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));  // and loads again
    EXPECT_NE(frames->getSpriteFrameByName("turned.png"), nullptr);
}

TEST_F(Sheets, BrokenSheetsAreRefused) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->addSpriteFramesWithFile(tempPath("nothing.plist")));
    std::ofstream(tempPath("bad.plist")) << "<plist><dict><key>frames</key>";  // cut short
    EXPECT_FALSE(cache->addSpriteFramesWithFile(tempPath("bad.plist")));
    // A sheet whose texture is missing.
    std::ofstream(tempPath("orphan.plist"))
        << "<plist version=\"1.0\"><dict><key>frames</key><dict/><key>metadata</key><dict>"
        << "<key>textureFileName</key><string>orphan.png</string></dict></dict></plist>";
    EXPECT_FALSE(cache->addSpriteFramesWithFile(tempPath("orphan.plist")));
}

TEST(SheetNumbers, ReadRectanglesPointsAndSizes) {
    float n[4];
    parseSheetNumbers("{{12,-3.5},{40, 8}}", n, 4);
    EXPECT_EQ(Rect(n[0], n[1], n[2], n[3]), Rect(12, -3.5f, 40, 8));
    parseSheetNumbers("{7}", n, 2);
    EXPECT_EQ(Vec2(n[0], n[1]), Vec2(7, 0));
}

// --- Nine-slices ---------------------------------------------------------------------------------

class NineSlices : public testing::RenderTest {
  protected:
    // A 30 x 30 frame with 10-pixel borders: each of the nine parts its own colour.
    Scale9Sprite* make() {
        static const Color4B parts[9] = {kRed,
                                         kGreen,
                                         Color4B(255, 255, 0, 255),
                                         Color4B(0, 255, 255, 255),
                                         kBlue,
                                         Color4B(255, 0, 255, 255),
                                         kWhite,
                                         Color4B(128, 128, 128, 255),
                                         Color4B(255, 128, 0, 255)};
        Texture* texture = TextureCache::getInstance()->addImage(
            paintedImage(30, 30, [](int x, int y) { return parts[(y / 10) * 3 + x / 10]; }), "nine");
        texture->setAliasTexParameters();
        Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(
            SpriteFrame::createWithTexture(texture, Rect(0, 0, 30, 30)), Rect(10, 10, 10, 10));
        s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        s->setPosition(200, 200);
        scene()->addChild(s);
        return s;
    }
};

TEST_F(NineSlices, CornersKeepTheirSizeEdgesAndCentreStretch) {
    Scale9Sprite* s = make();
    s->setPreferredSize(Size(100, 60));
    auto frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 205, 255), kRed));                       // top-left corner
    EXPECT_TRUE(colorNear(at(frame, 250, 255), kGreen));                     // top edge, stretched
    EXPECT_TRUE(colorNear(at(frame, 295, 255), Color4B(255, 255, 0, 255)));  // top-right corner
    EXPECT_TRUE(colorNear(at(frame, 205, 230), Color4B(0, 255, 255, 255)));  // left edge
    EXPECT_TRUE(colorNear(at(frame, 250, 230), kBlue));                      // centre
    EXPECT_TRUE(colorNear(at(frame, 295, 205), Color4B(255, 128, 0, 255)));  // bottom-right corner
    // The corner is 10 units, no more: just inside the edge it is already the edge colour.
    EXPECT_TRUE(colorNear(at(frame, 211, 255), kGreen));
    EXPECT_TRUE(colorNear(at(frame, 199, 230), Color4B::BLACK));
    EXPECT_TRUE(colorNear(at(frame, 301, 230), Color4B::BLACK));
    EXPECT_TRUE(colorNear(at(frame, 250, 261), Color4B::BLACK));
}

TEST_F(NineSlices, BordersShrinkInsteadOfSpillingWhenTheSizeIsTooSmall) {
    Scale9Sprite* s = make();
    s->setPreferredSize(Size(10, 10));  // half of the two borders
    auto frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 202, 208), kRed));  // 5 x 5 corners
    EXPECT_TRUE(colorNear(at(frame, 208, 208), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(colorNear(at(frame, 202, 202), kWhite));
    EXPECT_TRUE(colorNear(at(frame, 208, 202), Color4B(255, 128, 0, 255)));
    EXPECT_TRUE(colorNear(at(frame, 211, 205), Color4B::BLACK));  // nothing outside
    EXPECT_TRUE(colorNear(at(frame, 205, 211), Color4B::BLACK));
}

TEST_F(NineSlices, WithoutItsCentreOnlyTheBorderIsDrawn) {
    Scale9Sprite* s = make();
    s->setPreferredSize(Size(100, 60));
    EXPECT_TRUE(s->isFillCenter());
    s->setFillCenter(false);
    auto frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 250, 230), Color4B::BLACK));  // the opening shows what is behind
    EXPECT_TRUE(colorNear(at(frame, 205, 230), Color4B(0, 255, 255, 255)));
    EXPECT_TRUE(colorNear(at(frame, 250, 255), kGreen));
    s->setFillCenter(true);
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 250, 230), kBlue));
}

TEST_F(NineSlices, InsetsReadBackFromTheCapRectangle) {
    Scale9Sprite* s = make();
    EXPECT_EQ(s->getOriginalSize(), Size(30, 30));
    EXPECT_FLOAT_EQ(s->getInsetLeft(), 10);
    EXPECT_FLOAT_EQ(s->getInsetBottom(), 10);
    s->setInsetLeft(5);
    EXPECT_EQ(s->getCapInsets(), Rect(5, 10, 15, 10));
    s->setCapInsets(Rect::ZERO);  // the middle third
    EXPECT_FLOAT_EQ(s->getInsetRight(), 10);
}

}  // namespace
}  // namespace eng
