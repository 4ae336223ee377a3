// Screen metrics on views of several frame shapes (no window), and the sprite fits.
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "framework/app/screen/screen_utils.h"

namespace {

// Checks the screen metrics and the sprite fits against frames of chosen pixel sizes, without
// opening a window. screenOn puts a view on the director and then runs init, which needs that view
// to work out the scale, the window size in design units and the active area between the two
// margins. The fits then use that window size, so a test has to call screenOn before fitting a
// sprite. Both the director and the metrics are shared instances, and TearDown takes the view away
// again.
class ScreenUtilsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        eng::Director::getInstance()->setOpenGLView(nullptr);
        eng::AutoreleasePool::current().drain();
    }
    /// The game's metrics on a frame of the given pixels.
    static ccx::CCxScreenUtils* screenOn(float width, float height) {
        eng::Director::getInstance()->setOpenGLView(eng::GLView::create(eng::Size(width, height)));
        auto* screen = ccx::CCxScreenUtils::ref();
        // The last two arguments are the top and bottom margins, here 0 and 100 design units.
        EXPECT_TRUE(screen->init(true, 640, 1024, 0, 100));
        return screen;
    }
    static eng::Sprite* spriteOf(float width, float height) {
        eng::Sprite* sprite = eng::Sprite::create();
        // No texture is loaded: the rectangle alone gives the sprite the content size that the
        // fits divide by.
        sprite->setTextureRect(eng::Rect(0, 0, width, height));
        return sprite;
    }
};

TEST_F(ScreenUtilsTest, TallFrameGrowsTheDesignHeight) {
    auto* screen = screenOn(1080, 2340);
    // The smaller of the two ratios becomes the scale: 1080 / 640 = 1.6875 against 2340 / 1024 =
    // 2.285. The width stays 640 and the height becomes 2340 / 1.6875 = 1386.67.
    EXPECT_FLOAT_EQ(screen->getWinWidth(), 640);
    EXPECT_NEAR(screen->getWinHeight(), 1386.67f, 0.01f);
    EXPECT_NEAR(screen->getViewScale(), 1.6875f, 1e-4f);

    const eng::Rect active = screen->getActiveRect();
    EXPECT_FLOAT_EQ(active.getMinX(), 0);
    EXPECT_FLOAT_EQ(active.size.width, 640);
    EXPECT_FLOAT_EQ(active.getMinY(), 100);
    EXPECT_FLOAT_EQ(active.getMaxY(), screen->getWinHeight());
    EXPECT_FLOAT_EQ(screen->getActiveTop(), screen->getWinHeight());
    EXPECT_FLOAT_EQ(screen->getFullRect().size.height, screen->getWinHeight());

    // The scaled centre is the middle of the active area, not of the window.
    EXPECT_FLOAT_EQ(screen->getActiveScaledCY(0), 100 + (screen->getWinHeight() - 100) / 2);
    EXPECT_FLOAT_EQ(screen->getActiveScaledCX(0), 320);
    EXPECT_FLOAT_EQ(screen->getActiveScaledCX(100), 420);  // the width is not stretched
    // Offsets from the centre stretch with the window: 100 units become 100 * 1386.67 / 1024,
    // about 135.4.
    EXPECT_NEAR(screen->getActiveScaledCY(100) - screen->getActiveScaledCY(0), 100 * 1386.67f / 1024, 0.01f);
}

TEST_F(ScreenUtilsTest, WideFrameGrowsTheDesignWidthAndExactFrameKeepsIt) {
    auto* screen = screenOn(2048, 1024);  // twice as wide as high
    // Here the height ratio is the smaller, 1 against 2048 / 640 = 3.2, so the height is kept and
    // the width grows to 2048.
    EXPECT_FLOAT_EQ(screen->getWinHeight(), 1024);
    EXPECT_FLOAT_EQ(screen->getWinWidth(), 2048);
    EXPECT_FLOAT_EQ(screen->getViewScale(), 1);
    // The width is stretched 3.2 times, so an offset of 10 lands 32 units right of the centre, at
    // 1056.
    EXPECT_FLOAT_EQ(screen->getActiveScaledCX(10), 1024 + 2048.0f / 640 * 10);
    EXPECT_FLOAT_EQ(screen->getActiveCenterY(), 100 + 924.0f / 2);

    screen = screenOn(320, 512);  // the design's own aspect at half size
    EXPECT_FLOAT_EQ(screen->getWinWidth(), 640);
    EXPECT_FLOAT_EQ(screen->getWinHeight(), 1024);
    EXPECT_FLOAT_EQ(screen->getViewScale(), 0.5f);
    // Design units times the view scale of 0.5 give pixels, for the origin and the size alike.
    const eng::Rect pixels = screen->convertToScreenSpace(eng::Rect(10, 20, 100, 200));
    EXPECT_FLOAT_EQ(pixels.origin.x, 5);
    EXPECT_FLOAT_EQ(pixels.origin.y, 10);
    EXPECT_FLOAT_EQ(pixels.size.width, 50);
    EXPECT_FLOAT_EQ(pixels.size.height, 100);
}

TEST_F(ScreenUtilsTest, BandsAtBothEndsAndNoView) {
    eng::Director::getInstance()->setOpenGLView(eng::GLView::create(eng::Size(640, 1024)));
    auto* screen = ccx::CCxScreenUtils::ref();
    ASSERT_TRUE(screen->init(true, 640, 1024, 50, 100));
    // The margins come off the height, 1024 - 50 - 100 = 874, and the area starts above the bottom
    // one, so its top is 100 + 874 = 974.
    EXPECT_FLOAT_EQ(screen->getActiveHeight(), 874);
    EXPECT_FLOAT_EQ(screen->getActiveTop(), 974);
    EXPECT_FLOAT_EQ(screen->getActiveCenterY(), 100 + 874.0f / 2);

    eng::Director::getInstance()->setOpenGLView(nullptr);
    EXPECT_FALSE(screen->init(true, 640, 1024, 0, 100));
    EXPECT_FLOAT_EQ(screen->getTopMargin(), 50);  // a refused init changes nothing
    EXPECT_FALSE(screen->setDesignResolutionSizeWithShowAll(640, 1024));
}

TEST_F(ScreenUtilsTest, SpriteFitsCoverTheWindowCentred) {
    auto* screen = screenOn(1080, 2340);
    const float winH = screen->getWinHeight();

    eng::Sprite* stretched = spriteOf(320, 512);
    screen->fitSpriteInWindowShowAll(stretched);
    // Each axis is scaled on its own, 640 / 320 = 2 and 1386.67 / 512 = 2.71, so the aspect ratio
    // is not kept.
    EXPECT_FLOAT_EQ(stretched->getScaleX(), 2);
    EXPECT_FLOAT_EQ(stretched->getScaleY(), winH / 512);
    EXPECT_EQ(stretched->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(stretched->getPosition(), eng::Vec2(320, winH / 2));

    // Uniform cover: the larger ratio wins, whichever axis it is on.
    eng::Sprite* wide = spriteOf(1280, 1024);
    screen->fitSpriteInWindowFixAspect(wide);
    // The ratios are 640 / 1280 = 0.5 and 1386.67 / 1024 = 1.354. Taking the larger leaves no gap
    // above or below.
    EXPECT_FLOAT_EQ(wide->getScaleX(), winH / 1024);
    EXPECT_FLOAT_EQ(wide->getScaleY(), winH / 1024);
    eng::Sprite* tall = spriteOf(320, 4000);
    screen->fitSpriteInWindowFixAspect(tall);
    // Now the width decides: 640 / 320 = 2 against 1386.67 / 4000 = 0.35.
    EXPECT_FLOAT_EQ(tall->getScaleX(), 2);
    EXPECT_EQ(tall->getPosition(), eng::Vec2(320, winH / 2));

    // A part of the sprite fills the window: its centre lands on the window's centre.
    eng::Sprite* sheet = spriteOf(400, 400);
    screen->fitClippedSpriteInWindow(sheet, eng::Rect(100, 200, 200, 100));
    EXPECT_FLOAT_EQ(sheet->getScaleX(), 640.0f / 200);
    EXPECT_FLOAT_EQ(sheet->getScaleY(), winH / 100);
    // The anchor is the centre of the part as a fraction of the whole sprite: (100 + 200 / 2) /
    // 400 = 0.5 and (200 + 100 / 2) / 400 = 0.625.
    EXPECT_EQ(sheet->getAnchorPoint(), eng::Vec2(0.5f, 0.625f));
    EXPECT_EQ(sheet->getPosition(), eng::Vec2(320, winH / 2));

    // Nothing to fit: no sprite, or no size to divide by.
    screen->fitSpriteInWindowShowAll(nullptr);
    screen->fitSpriteInWindowFixAspect(nullptr);
    screen->fitClippedSpriteInWindow(nullptr, eng::Rect(0, 0, 1, 1));
    eng::Sprite* empty = eng::Sprite::create();
    screen->fitSpriteInWindowFixAspect(empty);
    screen->fitSpriteInWindowShowAll(empty);
    screen->fitClippedSpriteInWindow(sheet, eng::Rect(0, 0, 0, 10));
    EXPECT_FLOAT_EQ(empty->getScaleX(), 1);
    // The sheet still has the scale of its earlier fit, so the call with a zero-width part left it
    // untouched.
    EXPECT_FLOAT_EQ(sheet->getScaleX(), 640.0f / 200);
}

}  // namespace
