// Drawing the shuffle: the side, shadows and shine laid under and over each koma by its angle,
// the slanted shadow sprite in pixels, and frames of a whole shuffle over a dark background.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "engine/render/image.h"
#include "game/ui/match/shuffle/skew_sprite.h"
#include "tests/game/ui/match/shuffle/shuffle_fixture.h"

namespace shuffle_test {
namespace {

using eng::Color4B;
using eng::testing::colorNear;

TEST_F(ShuffleTest, SideShadowsAndShineFollowTheKomasAngle) {
    CxUiB2ShuffleLayer* layer = newFilledLayer();
    CxB2Koma* koma = komasOf(layer)[7];
    struct Case {
        float rotation;   // the koma's on screen, clockwise degrees
        float skew;       // of shadow A; shadow B's is 90 more
        float shineTurn;  // relative to the koma
        uint8_t shine;    // opacity
    };
    const Case cases[] = {
        {0, 0, 0, 113},     {30, 30, 0, 41},     {45, 45, -90, 0},
        {100, 10, -90, 91}, {350, 80, -360, 91}, {-10, 80, -360, 91},  // the same as 350
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        b2Body* body = koma->getBody();
        body->SetTransform(b2Vec2(1.0f, -2.0f), -c.rotation * std::numbers::pi_v<float> / 180);
        koma->updateTransformByBody();
        EXPECT_FLOAT_EQ(koma->getPositionX(), 100.0f);
        EXPECT_FLOAT_EQ(koma->getPositionY(), -200.0f);
        EXPECT_NEAR(koma->getRotation(), c.rotation, 1e-3f);

        const float a = std::fmod(c.rotation + 360.0f, 360.0f);
        eng::Sprite* side = koma->getSide();
        EXPECT_EQ(side->getPosition(), eng::Vec2(100.0f, -204.0f));
        EXPECT_EQ(side->getColor(), eng::Color3B(180, 180, 180));
        EXPECT_NEAR(side->getRotation(), a, 1e-3f);

        const float s = std::sin(c.skew * std::numbers::pi_v<float> / 180);
        const float co = std::cos(c.skew * std::numbers::pi_v<float> / 180);
        CxUiSkewSprite* shadowA = koma->getShadowA();
        CxUiSkewSprite* shadowB = koma->getShadowB();
        EXPECT_NEAR(shadowA->getPositionX(), 100 - 27 * s, 1e-3f);
        EXPECT_NEAR(shadowA->getPositionY(), -204 - 27 * co, 1e-3f);
        EXPECT_NEAR(shadowA->getRotationSkewY(), c.skew, 1e-3f);
        EXPECT_NEAR(shadowB->getPositionX(), 100 + 27 * co, 1e-3f);
        EXPECT_NEAR(shadowB->getPositionY(), -204 - 27 * s, 1e-3f);
        EXPECT_NEAR(shadowB->getRotationSkewY(), c.skew + 90, 1e-3f);
        for (CxUiSkewSprite* shadow : {shadowA, shadowB}) {
            EXPECT_FLOAT_EQ(shadow->getScale(), 0.45f);
            EXPECT_FLOAT_EQ(shadow->getRotationSkewX(), 0.0f) << "upright: the shadow falls straight down";
            EXPECT_EQ(shadow->getOpacity(), 64);
            EXPECT_EQ(shadow->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
        }

        EXPECT_FLOAT_EQ(koma->getShine()->getRotation(), c.shineTurn);
        EXPECT_EQ(koma->getShine()->getOpacity(), c.shine);
        EXPECT_LE(std::fabs(a + c.shineTurn), 45.0f) << "the highlight stays near upright on screen";
    }
}

TEST_F(ShuffleTest, ASkewAlongYSlantsTheTopEdgeAndKeepsTheSidesUpright) {
    scene()->addChild(eng::LayerColor::create(Color4B(0, 0, 0, 255)));
    CxUiSkewSprite* strip = CxUiSkewSprite::createWithFrameName("no such frame");
    strip->setTextureRect(eng::Rect(0, 0, 100, 20));
    strip->setColor(eng::Color3B(255, 255, 255));
    strip->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    strip->setPosition(320, 512);
    strip->setRotationSkewY(45);
    scene()->addChild(strip);
    const Color4B white(255, 255, 255, 255), black(0, 0, 0, 255);
    eng::RefPtr<eng::Image> frame = drawFrame();
    // The top edge runs from (284.6, 547.4) down to (355.4, 476.6); the strip hangs 20 below it.
    EXPECT_TRUE(colorNear(at(frame, 320, 502), white));
    EXPECT_TRUE(colorNear(at(frame, 353, 462), white)) << "straight below the right end";
    EXPECT_TRUE(colorNear(at(frame, 287, 530), white)) << "straight below the left end";
    EXPECT_TRUE(colorNear(at(frame, 320, 515), black));
    EXPECT_TRUE(colorNear(at(frame, 320, 489), black));

    // Turned as a whole, the same corner point falls outside.
    strip->setRotation(45);
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(frame, 353, 462), black));
    EXPECT_TRUE(colorNear(at(frame, 316, 498), white));
}

/// Pixels of the frame that are not the background.
int shownPixels(const eng::Image* frame, const Color4B& background) {
    int shown = 0;
    for (int y = 0; y < frame->getHeight(); y += 4) {
        for (int x = 0; x < frame->getWidth(); x += 4) {
            if (!colorNear(frame->getPixel(x, y), background, 8)) ++shown;
        }
    }
    return shown;
}

TEST_F(ShuffleTest, FramesOfAWholeShuffleShowTheKomaOverTheBackground) {
    // Set MAHO_SHUFFLE_SHOTS to a folder to keep the frames as PNG files.
    const char* shots = std::getenv("MAHO_SHUFFLE_SHOTS");
    const Color4B background(24, 20, 32, 255);
    scene()->addChild(eng::LayerColor::create(background));
    eng::setRandomSeed(2024);
    CxUiB2ShuffleLayer* layer = CxUiB2ShuffleLayer::create();
    layer->setAnchorPoint(eng::Vec2(0, 0));
    layer->show(2.0f, kRear, nullptr);
    scene()->addChild(layer, 4);
    const int samples = (640 / 4) * (1024 / 4);
    int framesDone = 0;
    for (const auto& [seconds, name] :
         {std::pair{0.3f, "0_3"}, std::pair{1.0f, "1_0"}, std::pair{1.8f, "1_8"}}) {
        SCOPED_TRACE(seconds);
        const int frames = static_cast<int>(std::lround(seconds * 60)) - framesDone;
        eng::RefPtr<eng::Image> frame = drawFrame(frames);
        framesDone += frames;
        ASSERT_NE(frame.get(), nullptr);
        if (shots) frame->saveToFile(std::string(shots) + "/shuffle_" + name + ".png");
        // The koma crowd the middle: a good part of the screen, more as it zooms in.
        const int shown = shownPixels(frame.get(), background);
        EXPECT_GT(shown, samples / 8);
    }
}

}  // namespace
}  // namespace shuffle_test
