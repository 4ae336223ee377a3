// The declaration icons: arrival, the euphoria particles made only once it has arrived and their
// colours, the slow tints, the clausa ring's pulse in the icon's tint; the rings and panels.
#include <gtest/gtest.h>

#include "engine/base/blend_func.h"
#include "engine/particle/particle_system.h"
#include "engine/sprite/scale9_sprite.h"
#include "framework/ui/node_color.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;
using fx_test::near;

// Builds the pieces that CxHelperFx makes for a declaration and checks them at chosen moments of
// simulated time. A test inspects a new piece first, adds it to the scene, then calls startClock,
// and runTo steps frames from there. The clock only moves forward, so the times within one run
// must ascend. The expected values come from straight-line motion between key times, and kHouse is
// the tint both icons wear on arrival.
const eng::Color3B kHouse(140, 0, 80);

TEST_F(FxTest, TheEuphoriaIconArrivesThenSparklesInTheRoomColourAndGlowsRed) {
    // This static colour becomes the particles' end colour, so it is set before the icon exists.
    // The fixture's SetUp puts white back for the next test.
    CxHelperFx::s_roomBackColor = eng::Color3B(20, 90, 160);
    eng::Sprite* icon = CxHelperFx::createEuphoriaIcon(eng::Vec2(0, 0), eng::Vec2(-170, 260));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(frameOf(icon), "gu_icon_euphoria.png");
    EXPECT_TRUE(near(icon->getPosition(), eng::Vec2(0, 0)));
    EXPECT_EQ(icon->getColor(), eng::Color3B::WHITE);
    scene()->addChild(icon);
    startClock();

    runTo(0.75f);
    EXPECT_TRUE(near(icon->getPosition(), eng::Vec2(-85, 130))) << "halfway at half the time";
    // 1.49 s rounds to frame 89 and 1.5 s is frame 90, so this looks at the last frame before the
    // arrival.
    runTo(1.49f);
    EXPECT_EQ(childOf<eng::ParticleSystem>(icon), nullptr) << "the particles wait for the arrival";

    runTo(1.5f);
    EXPECT_TRUE(near(icon->getPosition(), eng::Vec2(-170, 260)));
    EXPECT_EQ(icon->getColor(), kHouse);
    auto* particles = childOf<eng::ParticleSystem>(icon);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getLocalZOrder(), -1);
    EXPECT_TRUE(near(particles->getPosition(), eng::Vec2(50, 50)));
    EXPECT_EQ(particles->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
    // Colour bytes become fractions of 255 with full alpha: the start is the house tint, the end
    // the room colour set above.
    EXPECT_EQ(particles->getStartColor(), eng::Color4F(140 / 255.0f, 0, 80 / 255.0f, 1));
    EXPECT_EQ(particles->getEndColor(), eng::Color4F(20 / 255.0f, 90 / 255.0f, 160 / 255.0f, 1));

    // 8 s to the bright house colour, 8 s held, 8 s to red.
    runTo(9.5f);
    const eng::Color3B bright = ccx::getChromaColor3B(kHouse, 0.95f);
    EXPECT_EQ(icon->getColor(), bright);
    // The same colour at both ends of the hold shows that the turn to red does not begin before
    // 17.5 s.
    runTo(17.5f);
    EXPECT_EQ(icon->getColor(), bright);
    runTo(25.5f);
    EXPECT_EQ(icon->getColor(), eng::Color3B::RED);
    EXPECT_TRUE(inScene(icon)) << "it stays until its owner removes it";
}

TEST_F(FxTest, TheClausaRingPulsesEvery1_8SecondsFrom1_6InTheIconsTint) {
    eng::Sprite* icon = CxHelperFx::createClausaIcon(eng::Vec2(10, 10), eng::Vec2(-170, 260));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(frameOf(icon), "gu_icon_clausa.png");
    // The ring is a child of the icon, and the cascade flags let it take on the icon's tint and
    // opacity.
    EXPECT_TRUE(icon->isCascadeColorEnabled());
    EXPECT_TRUE(icon->isCascadeOpacityEnabled());
    eng::Sprite* ring = childOf<eng::Sprite>(icon);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(frameOf(ring), "gu_icon_ring_120.png");
    EXPECT_EQ(ring->getLocalZOrder(), -1);
    EXPECT_TRUE(near(ring->getPosition(), eng::Vec2(50, 50)));
    EXPECT_FLOAT_EQ(ring->getScale(), 0.8f);
    scene()->addChild(icon);
    startClock();

    runTo(1.5f);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_TRUE(near(icon->getPosition(), eng::Vec2(-170, 260)));
    EXPECT_EQ(icon->getColor(), kHouse);
    EXPECT_EQ(ring->getDisplayedColor(), kHouse) << "the ring wears the icon's tint";
    runTo(1.6f);
    EXPECT_TRUE(ring->isVisible());
    // Within a pulse: 0.8 s growing to 1.3, 0.8 s to 1.8 while fading, 0.2 s resting.
    struct Moment {
        float at;  // seconds after the icon was made
        float scale;
        int opacity;
    };
    // Pulses start at 1.6, 3.4 and 5.2 s. At 2.0 s the first is 0.4 s old: 0.8 + 0.5 * 0.4 / 0.8 =
    // 1.05. At 3.5 s the second is 0.1 s old: 0.8 + 0.5 / 8 = 0.8625, opaque again.
    const Moment moments[] = {{2.0f, 1.05f, 255}, {2.4f, 1.3f, 255},    {2.8f, 1.55f, 128},
                              {3.3f, 1.8f, 0},    {3.5f, 0.8625f, 255}, {5.3f, 0.8625f, 255}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        runTo(m.at);
        EXPECT_NEAR(ring->getScale(), m.scale, 0.001f);
        // Half faded is 127.5, so either rounding passes.
        EXPECT_NEAR(ring->getOpacity(), m.opacity, 1);
    }
    runTo(9.5f);
    EXPECT_EQ(icon->getColor(), eng::Color3B(0, 120, 240)) << "cooled to blue in 8 s";
    EXPECT_EQ(ring->getDisplayedColor(), eng::Color3B(0, 120, 240));
}

TEST_F(FxTest, ARingAppearsGrowsFadesAndIsGoneAfterDelayAndDuration) {
    // Half size after 0.4 s, 1.0 at 0.8 s, 1.5 and faded at 1.2 s, then gone.
    eng::Sprite* ring = CxHelperFx::createRing(0.4f, 0.8f, 0.5f, 1.5f);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(frameOf(ring), "gu_icon_ring_180.png");
    EXPECT_FALSE(ring->isVisible());
    EXPECT_FLOAT_EQ(ring->getScale(), 0.5f);
    // Keeps the ring alive once it has left the scene, so the last inScene call reads a valid
    // node.
    const eng::RefPtr<eng::Sprite> held(ring);
    scene()->addChild(ring);
    startClock();
    runTo(0.39f);
    EXPECT_FALSE(ring->isVisible());
    runTo(0.4f);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->getOpacity(), 255);
    EXPECT_NEAR(ring->getScale(), 0.5f, 0.001f);
    runTo(0.8f);
    EXPECT_NEAR(ring->getScale(), 1.0f, 0.001f);
    EXPECT_EQ(ring->getOpacity(), 255);
    runTo(1.0f);
    // 0.6 s of the 0.8 s growth have passed: 0.5 + 1.0 * 0.75 = 1.25. The fade fills only the
    // second half, so it is half done.
    EXPECT_NEAR(ring->getScale(), 1.25f, 0.001f);
    EXPECT_NEAR(ring->getOpacity(), 128, 1);
    runTo(1.19f);
    EXPECT_TRUE(inScene(ring));
    runTo(1.2f);
    EXPECT_FALSE(inScene(ring)) << "gone 1.2 s after it was made";
}

TEST_F(FxTest, DeclarePanelsRiseToTheActiveBottomAndHoldTheirIcon) {
    for (bool euphoria : {true, false}) {
        SCOPED_TRACE(euphoria);
        eng::Scale9Sprite* panel =
            euphoria ? CxHelperFx::createEuphoriaPanel() : CxHelperFx::createClausaPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getContentSize(), eng::Size(180, 150));
        EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(0.5f, 0));
        // The active area's bottom is 100 units up the window.
        EXPECT_TRUE(near(panel->getPosition(), eng::Vec2(110, -50)));
        eng::Sprite* icon = childOf<eng::Sprite>(panel);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(frameOf(icon), euphoria ? "gu_icon_euphoria.png" : "gu_icon_clausa.png");
        EXPECT_TRUE(near(icon->getPosition(), eng::Vec2(90, 65)));
        scene()->addChild(panel);
        // Each pass needs a new zero: the first ends at 6.5 s, and runTo steps nothing for a time
        // already passed.
        startClock();
        runTo(0.75f);
        EXPECT_TRUE(near(panel->getPosition(), eng::Vec2(110, 25)));
        runTo(1.5f);
        EXPECT_TRUE(near(panel->getPosition(), eng::Vec2(110, 100)));
        // The icon's position is relative to the panel, so it stays the same while the panel
        // carries it up.
        EXPECT_TRUE(near(icon->getPosition(), eng::Vec2(90, 65)));
        runTo(6.5f);
        EXPECT_TRUE(inScene(panel)) << "it stays until its owner removes it";
        panel->removeFromParent();
    }
}

}  // namespace
