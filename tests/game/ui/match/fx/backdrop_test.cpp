// The background motes (both systems' settings, already filled when first shown), the fade
// show-hide action, the over decoration and its sway, and the rolling glow.
#include <gtest/gtest.h>

#include "engine/base/blend_func.h"
#include "engine/particle/particle_system.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;
using fx_test::near;

// Two systems rise together: large, slow, faint motes and small, faster, brighter ones. Both start
// in a band from 280 to 120 units below the window and as wide as it, and they move straight up
// with gravity pulling upwards too, so no mote appears in view out of nothing.
TEST_F(FxTest, TheBackgroundMotesRiseFromBelowTheWindowAlreadyUnderWay) {
    eng::Node* node = CxHelperFx::addBgParticle();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getChildrenCount(), 2u);
    // Holds the settings in which the two systems differ. What they share is checked with plain
    // values in the loop.
    struct Case {
        int total;
        float life, rate, speed, speedVar, gravityY, size, sizeVar;
        uint8_t startAlpha;
    };
    // The rate is the total divided by the life, 16 / 16 = 1 and 20 / 8 = 2.5 a second, so a full
    // system loses motes about as fast as it makes them. After 14 s the first has made about 14 of
    // its 16, and the second has been full since about 8 s.
    const Case cases[] = {{16, 16, 1.0f, 10, 4, 12, 120, 40, 16}, {20, 8, 2.5f, 60, 30, 16, 12, 8, 96}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        auto* p = dynamic_cast<eng::ParticleSystem*>(node->getChildren()[static_cast<size_t>(i)]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getTotalParticles(), c.total);
        EXPECT_EQ(p->getEmitterMode(), eng::ParticleSystem::Mode::kGravity);
        EXPECT_FLOAT_EQ(p->getLife(), c.life);
        EXPECT_FLOAT_EQ(p->getLifeVar(), 1);
        EXPECT_FLOAT_EQ(p->getEmissionRate(), c.rate);
        EXPECT_FLOAT_EQ(p->getDuration(), -1);
        EXPECT_TRUE(near(p->getPosition(), eng::Vec2(320, -200)));
        EXPECT_TRUE(near(p->getPosVar(), eng::Vec2(320, 80)));
        EXPECT_FLOAT_EQ(p->getAngle(), 90);
        EXPECT_FLOAT_EQ(p->getAngleVar(), 0);
        EXPECT_FLOAT_EQ(p->getSpeed(), c.speed);
        EXPECT_FLOAT_EQ(p->getSpeedVar(), c.speedVar);
        EXPECT_TRUE(near(p->getGravity(), eng::Vec2(0, c.gravityY)));
        EXPECT_FLOAT_EQ(p->getStartSize(), c.size);
        EXPECT_FLOAT_EQ(p->getStartSizeVar(), c.sizeVar);
        EXPECT_FLOAT_EQ(p->getEndSize(), -1);
        EXPECT_FLOAT_EQ(p->getStartSpinVar(), 540);
        // Colours are given in bytes and compared in the range 0 to 1, so the alphas 16 and 96
        // become about 0.06 and 0.38. The end colour is fully transparent, so a mote fades out
        // instead of vanishing at once.
        EXPECT_EQ(p->getStartColor(), eng::Color4F(140 / 255.0f, 0, 80 / 255.0f, c.startAlpha / 255.0f));
        EXPECT_EQ(p->getEndColor(), eng::Color4F(1, 1, 1, 0));
        EXPECT_EQ(p->getStartColorVar(), eng::Color4F(0, 0, 0, 0));
        EXPECT_EQ(p->getBlendFunc(), eng::BlendFunc::ADDITIVE);
        EXPECT_NE(p->getTexture(), nullptr) << "particle/particle_back.png";
        // 14 s run ahead: the systems are (nearly) full before their first frame.
        EXPECT_GE(p->getParticleCount(), static_cast<size_t>(c.total * 3 / 4));
        EXPECT_TRUE(p->isActive());
    }
    auto* plain = CxHelperFx::createBgParticleSlowRise1("particle/particle_back.png", false,
                                                        eng::Color4F(1, 0, 0, 1), eng::Color4F(0, 0, 1, 1));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getBlendFunc(), eng::BlendFunc::ALPHA_NON_PREMULTIPLIED) << "additive only when asked";
}

// The four times follow one another: hidden for 0.5 s, fading in for 0.25 s, full for 1 s, fading
// out for 0.5 s. That puts full opacity at 0.75 s, the start of the fade at 1.75 s and the end at
// 2.25 s.
TEST_F(FxTest, FadeShowHideHidesAtOnceShowsFadesAndRemovesWhenAsked) {
    for (bool remove : {true, false}) {
        SCOPED_TRACE(remove);
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("white");
        const eng::RefPtr<eng::Sprite> held(sprite);
        scene()->addChild(sprite);
        sprite->runAction(CxHelperFx::createActionFadeShowHide(0.5f, 0.25f, 1.0f, 0.5f, remove));
        startClock();
        // The sprite is hidden by the action's first step, not when the action is made, so one
        // frame has to run first.
        runTo(1 / 60.0f);
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_EQ(sprite->getOpacity(), 0);
        runTo(0.5f);
        EXPECT_TRUE(sprite->isVisible());
        runTo(0.75f);
        EXPECT_EQ(sprite->getOpacity(), 255);
        runTo(1.75f);
        EXPECT_EQ(sprite->getOpacity(), 255);
        runTo(2.0f);
        // Half of 255 is 127.5, so either rounding is accepted.
        EXPECT_NEAR(sprite->getOpacity(), 128, 1);
        runTo(2.25f);
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_EQ(inScene(sprite), !remove);
        // Takes the sprite out when the action was told to leave it. When the action removed it,
        // the reference held above keeps it alive for this call and the checks before it.
        sprite->removeFromParent();
    }
}

TEST_F(FxTest, TheOverDecorationIsADarkFrameOverTheWindowThatSways) {
    CxUiOverDecor* decor = CxUiOverDecor::create();
    ASSERT_NE(decor, nullptr);
    EXPECT_TRUE(decor->isCascadeOpacityEnabled());
    eng::Sprite* frame = decor->getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frameOf(frame), "gu_back01_frame.png");
    EXPECT_EQ(frame->getLocalZOrder(), 0);
    EXPECT_EQ(frame->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(frame->getOpacity(), 192);
    EXPECT_TRUE(frame->isCascadeOpacityEnabled());
    const eng::Rect box = frame->getBoundingBox();
    EXPECT_TRUE(near(box.origin, eng::Vec2(0, 0)));
    // The frame is stretched to cover exactly the whole window.
    EXPECT_TRUE(near(eng::Vec2(box.size.width, box.size.height), eng::Vec2(640, 1024)));
    ASSERT_NE(decor->getParticles(), nullptr);
    EXPECT_EQ(decor->getParticles()->getLocalZOrder(), 1);
    EXPECT_TRUE(decor->getParticles()->isCascadeOpacityEnabled());
    EXPECT_EQ(decor->getParticles()->getChildrenCount(), 2u);

    scene()->addChild(decor);
    // The match's sway: from 192 to 144 and 220 in 5 s each, for ever.
    decor->runActionSwayFrame(192, 5.0f, 144, 220);
    decor->runActionSwayFrame(192, 5.0f, 144, 220);  // again: replaces, not doubles
    // Two sways at once would both set the opacity of the same frame, so the second call must stop
    // the first.
    EXPECT_EQ(frame->getNumberOfRunningActions(), 1u);
    startClock();
    runTo(2.5f);
    // Half way from 192 to 144 is 168.
    EXPECT_NEAR(frame->getOpacity(), 168, 1) << "eased: half way at half the time";
    runTo(5.0f);
    EXPECT_EQ(frame->getOpacity(), 144);
    runTo(10.0f);
    EXPECT_EQ(frame->getOpacity(), 220);
    runTo(15.0f);
    // After the first leg the sway goes between 144 and 220 and does not come back to 192.
    EXPECT_EQ(frame->getOpacity(), 144);
    decor->setOpacity(128);
    runTo(15.05f);
    // The sway sets the frame's own opacity, and the decoration's is multiplied in when it is
    // shown: 144 * 128 / 255 is 72 in whole numbers. The 0.05 s lets a frame pass, too short for
    // the sway to leave 144 noticeably.
    EXPECT_EQ(frame->getDisplayedOpacity(), 144 * 128 / 255);
}

TEST_F(FxTest, TheOverDecorationsFrameLeavesOutOnlyATransparentOpening) {
    // The opening is left out when drawing: every pixel of it, and one beyond each edge (smooth
    // sampling reaches them), must be transparent in the picture, or the window would lose them.
    CxUiOverDecor* decor = CxUiOverDecor::create();
    ASSERT_NE(decor, nullptr);
    eng::Sprite* frame = decor->getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getOpening(), CxUiOverDecor::kFrameOpening);
    // The opening is given in the picture's own coordinates. Adding it to the texture rectangle
    // finds the right pixels as long as the picture is neither turned nor trimmed in the sheet.
    ASSERT_FALSE(frame->isTextureRectRotated());
    ASSERT_EQ(frame->getTextureRect().size, frame->getContentSize()) << "an untrimmed picture";
    eng::RefPtr<eng::Image> sheet = eng::Image::create();
    // Loads the sheet again from the file named by the texture's cache key, because the test needs
    // pixels it can read.
    ASSERT_TRUE(sheet->initWithImageFile(frame->getTexture()->getCacheKey()));
    const eng::Rect& opening = CxUiOverDecor::kFrameOpening;
    // Starts one pixel outside the opening; the 2 added in the loops covers the pixel beyond the
    // far edge as well.
    const auto left = static_cast<int>(frame->getTextureRect().getMinX() + opening.getMinX()) - 1;
    const auto top = static_cast<int>(frame->getTextureRect().getMinY() + opening.getMinY()) - 1;
    int seen = 0;
    for (int y = top; y < top + static_cast<int>(opening.size.height) + 2; ++y) {
        for (int x = left; x < left + static_cast<int>(opening.size.width) + 2; ++x) {
            // An assertion, so the test stops at the first bad pixel instead of reporting
            // thousands.
            ASSERT_EQ(sheet->getPixel(x, y).a, 0) << "at " << x << ", " << y << " of the sheet";
            ++seen;
        }
    }
    // The opening is 102 x 150, and one pixel more on each side makes 104 x 152. Without this
    // count an empty opening would pass, as the loops would hardly check anything.
    EXPECT_EQ(seen, 104 * 152);
    // A third of the frame: the pixels each frame of the match no longer fills.
    EXPECT_GT(opening.size.width * opening.size.height,
              frame->getContentSize().width * frame->getContentSize().height / 3);
}

// The first copy turns 144 degrees a second one way and the second 120 the other way. Their scales
// swing in opposite phase: at 1 s the first is at 1.4 and the second at 1.0, at 2 s they are at
// 1.1 and 1.3.
TEST_F(FxTest, TheRollingGlowTurnsTwoCopiesAgainstEachOther) {
    eng::Node* emit = CxHelperFx::createRollingEmit("gu_icon_ring_180.png");
    ASSERT_NE(emit, nullptr);
    // The copies are centred on the node's origin, so placing the node puts the middle of the glow
    // there.
    EXPECT_EQ(emit->getAnchorPoint(), eng::Vec2(0, 0));
    ASSERT_EQ(emit->getChildrenCount(), 2u);
    eng::Node* first = emit->getChildren()[0];
    eng::Node* second = emit->getChildren()[1];
    EXPECT_EQ(frameOf(first), "gu_icon_ring_180.png");
    EXPECT_TRUE(near(first->getPosition(), eng::Vec2(0, 0)));
    EXPECT_EQ(first->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    scene()->addChild(emit);
    startClock();
    runTo(1.0f);
    EXPECT_NEAR(first->getRotation(), 144, 0.01f);
    EXPECT_NEAR(second->getRotation(), -120, 0.01f);
    EXPECT_NEAR(first->getScale(), 1.4f, 0.001f);
    EXPECT_NEAR(second->getScale(), 1.0f, 0.001f);
    runTo(2.0f);
    EXPECT_NEAR(first->getRotation(), 288, 0.01f);
    EXPECT_NEAR(second->getRotation(), -240, 0.01f);
    EXPECT_NEAR(first->getScale(), 1.1f, 0.001f);
    EXPECT_NEAR(second->getScale(), 1.3f, 0.001f);
    runTo(3.0f);
    // The angle is not wrapped at 360: three seconds of 144 degrees give 432.
    EXPECT_NEAR(first->getRotation(), 432, 0.01f) << "and on, for ever";
    EXPECT_NEAR(first->getScale(), 1.4f, 0.001f);
}

}  // namespace
