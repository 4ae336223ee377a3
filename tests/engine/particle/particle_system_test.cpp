// Particle systems run by hand: how many particles live, for how long, where they go and how
// they change, with the engine's random numbers seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/random.h"
#include "engine/particle/particle_system.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

// A system of `total` particles living `life` seconds, `rate` a second, without motion.
RefPtr<ParticleSystem> makeSystem(int total, float rate, float life) {
    RefPtr<ParticleSystem> system = ParticleSystem::createWithTotalParticles(total);
    system->setEmissionRate(rate);
    system->setLife(life);
    return system;
}

TEST(ParticleSystemTest, EmissionFillsUpToTheTotalAndLivesOfTheirLife) {
    // Frames of 0.25 s at 4 a second: one new particle a frame; each lives 1 s, so four at once.
    struct Case {
        int total;
        int frames;
        size_t alive;
    };
    const std::vector<Case> cases = {{100, 1, 1}, {100, 3, 3}, {100, 4, 4}, {100, 5, 4}, {100, 40, 4},
                                     {2, 1, 1},   {2, 2, 2},   {2, 9, 2},   {0, 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " particles, " + std::to_string(c.frames) + " frames");
        RefPtr<ParticleSystem> system = makeSystem(c.total, 4.0f, 1.0f);
        for (int i = 0; i < c.frames; ++i) system->update(0.25f);
        EXPECT_EQ(system->getParticleCount(), c.alive);
        EXPECT_TRUE(system->isActive());
    }
}

TEST(ParticleSystemTest, ALongFrameBringsItsParticlesAlreadyAged) {
    // One frame of 1 s at 10 a second: born 0.1 s apart, the first 0.9 s ago.
    RefPtr<ParticleSystem> system = makeSystem(100, 10.0f, 2.0f);
    system->update(1.0f);
    ASSERT_EQ(system->getParticleCount(), 10u);
    std::vector<float> left;
    for (const auto& p : system->getParticles()) left.push_back(p.timeToLive);
    std::sort(left.begin(), left.end());
    for (size_t i = 0; i < left.size(); ++i) EXPECT_NEAR(left[i], 1.1f + 0.1f * i, 1e-4f);
    // The same span in sixty frames gives the same particles.
    RefPtr<ParticleSystem> stepped = makeSystem(100, 10.0f, 2.0f);
    for (int i = 0; i < 60; ++i) stepped->update(1.0f / 60.0f);
    EXPECT_EQ(stepped->getParticleCount(), 10u);
}

TEST(ParticleSystemTest, LifetimesVaryWithinTheirVarianceAndRepeatWithTheSeed) {
    auto lifetimes = [](uint32_t seed) {
        setRandomSeed(seed);
        RefPtr<ParticleSystem> system = makeSystem(200, 200.0f, 2.0f);
        system->setLifeVar(0.5f);
        system->update(1.0f);
        std::vector<float> lives;
        for (const auto& p : system->getParticles()) lives.push_back(p.life);
        return lives;
    };
    const std::vector<float> first = lifetimes(42);
    ASSERT_EQ(first.size(), 200u);
    const auto [low, high] = std::minmax_element(first.begin(), first.end());
    EXPECT_GE(*low, 1.5f);
    EXPECT_LE(*high, 2.5f);
    EXPECT_LT(*low, 1.6f) << "the whole range is used";
    EXPECT_GT(*high, 2.4f);
    EXPECT_EQ(lifetimes(42), first);
    EXPECT_NE(lifetimes(43), first);
}

// Frames of 0.25 s on a running scene.
class ParticleStage : public testing::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        Director::getInstance()->setAnimationInterval(0.25f);
    }
};

TEST_F(ParticleStage, AFiniteDurationStopsTheEmissionAndTheSystemMayRemoveItself) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(100);
    system->setEmissionRate(4.0f);
    system->setLife(0.5f);
    system->setDuration(1.0f);
    system->setAutoRemoveOnFinish(true);
    scene()->addChild(system);
    size_t most = 0;
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_TRUE(system->isActive());
        step(1);
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_FALSE(system->isActive()) << "the duration is over";
    EXPECT_EQ(most, 2u) << "a particle lives two frames";
    step(1);  // the last one still lives
    EXPECT_EQ(system->getParent(), scene());
    step(2);
    EXPECT_EQ(scene()->getChildrenCount(), 0u) << "removed once nothing lives";
}

TEST(ParticleSystemTest, StopLetsParticlesPlayOutAndResetStartsAgain) {
    RefPtr<ParticleSystem> system = makeSystem(100, 4.0f, 1.0f);
    for (int i = 0; i < 4; ++i) system->update(0.25f);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    system->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), 3u);
    for (int i = 0; i < 3; ++i) system->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    system->update(0.25f);
    EXPECT_EQ(system->getParticleCount(), 1u);
}

TEST(ParticleSystemTest, GravityModeMotion) {
    // One particle leaving straight up at 100 a second.
    RefPtr<ParticleSystem> system = makeSystem(1, 1.0e6f, 10.0f);
    system->setAngle(90.0f);
    system->setSpeed(100.0f);
    system->update(0.0001f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    for (int i = 0; i < 60; ++i) system->update(1.0f / 60.0f);
    Vec2 pos = system->getParticles()[0].pos;
    EXPECT_NEAR(pos.x, 0.0f, 1e-3f);
    EXPECT_NEAR(pos.y, 100.0f, 0.5f);
    // Gravity pulls it back: v t - g t^2 / 2 after a second more (within the stepping's error).
    system->setGravity(Vec2(0.0f, -100.0f));
    for (int i = 0; i < 60; ++i) system->update(1.0f / 60.0f);
    pos = system->getParticles()[0].pos;
    EXPECT_NEAR(pos.y, 150.0f, 2.0f);

    // Tangential acceleration turns it counter-clockwise about the origin; radial pushes it away.
    RefPtr<ParticleSystem> turning = makeSystem(1, 1.0e6f, 10.0f);
    turning->setSourcePosition(Vec2(100.0f, 0.0f));
    turning->setTangentialAccel(50.0f);
    turning->setRadialAccel(20.0f);
    turning->update(0.0001f);
    for (int i = 0; i < 60; ++i) turning->update(1.0f / 60.0f);
    const Vec2 p = turning->getParticles()[0].pos;
    EXPECT_GT(p.y, 20.0f);
    EXPECT_GT(p.x, 100.0f);
}

TEST(ParticleSystemTest, RadiusModeCirclesTheSource) {
    RefPtr<ParticleSystem> system = makeSystem(1, 1.0e6f, 1.0f);
    system->setEmitterMode(ParticleSystem::Mode::kRadius);
    system->setSourcePosition(Vec2(10.0f, 20.0f));
    system->setStartRadius(100.0f);
    system->setEndRadius(0.0f);
    system->setRotatePerSecond(90.0f);
    system->setAngle(0.0f);
    system->update(0.0001f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    for (int i = 0; i < 30; ++i) system->update(1.0f / 60.0f);
    // Half its life: radius 50, a quarter turn of 90 degrees a second gone half: 45 degrees.
    const auto& p = system->getParticles()[0];
    const Vec2 fromSource = p.pos - Vec2(10.0f, 20.0f);
    EXPECT_NEAR(fromSource.length(), 50.0f, 0.1f);
    EXPECT_NEAR(std::atan2(fromSource.y, fromSource.x) * 180.0f / 3.14159265f, 45.0f, 0.1f);
}

TEST(ParticleSystemTest, ColourSizeAndSpinChangeOverALife) {
    RefPtr<ParticleSystem> system = makeSystem(1, 1.0e6f, 1.0f);
    system->setStartColor(Color4F(1, 0, 0, 1));
    system->setEndColor(Color4F(0, 0, 1, 0));
    system->setStartSize(40.0f);
    system->setEndSize(20.0f);
    system->setStartSpin(0.0f);
    system->setEndSpin(180.0f);
    system->update(0.0001f);
    for (int i = 0; i < 30; ++i) system->update(1.0f / 60.0f);
    const auto& p = system->getParticles()[0];
    EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.size, 30.0f, 0.1f);
    EXPECT_NEAR(p.rotation, 90.0f, 0.5f);
    // An end size of "the start size" keeps it.
    system->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    system->resetSystem();
    system->update(0.0001f);
    system->update(0.5f);
    EXPECT_FLOAT_EQ(system->getParticles()[0].size, 40.0f);
}

TEST(ParticleSystemTest, PositionTypesDecideWhetherParticlesFollowTheEmitter) {
    struct Case {
        ParticleSystem::PositionType type;
        float drawnX;  // where the particle is drawn (node space of the moved emitter)
    };
    // The emitter sits at x 100 in a parent at x 50 when the particle is born; then the emitter
    // moves to x 130 and the parent to x 70.
    for (const Case c : {Case{ParticleSystem::PositionType::kFree, -50.0f},
                         Case{ParticleSystem::PositionType::kRelative, -30.0f},
                         Case{ParticleSystem::PositionType::kGrouped, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        RefPtr<Node> parent = Node::create();
        parent->setPosition(50, 0);
        RefPtr<ParticleSystem> system = makeSystem(1, 1.0e6f, 10.0f);
        parent->addChild(system.get());
        system->setPosition(100, 0);
        system->setPositionType(c.type);
        system->update(0.0001f);
        system->setPosition(130, 0);
        parent->setPosition(70, 0);
        RenderQueue queue;
        system->draw(queue, AffineTransform::IDENTITY);
        ASSERT_EQ(queue.getQuadCount(), 1u);
        const Vertex* v = queue.getVertices().data();
        EXPECT_NEAR((v[0].x + v[3].x) / 2.0f, c.drawnX, 1e-3f);
    }
}

TEST(ParticleSystemTest, ParticlesFadedToNothingAreLeftOutWhereTheyWouldChangeNoPixel) {
    struct Case {
        const char* name;
        BlendFunc blend;
        float alpha;
        size_t quads;
    };
    // A straight (here: no) texture draws a source factor of one as source alpha.
    const Case cases[] = {
        {"normal, faded", BlendFunc::ALPHA_NON_PREMULTIPLIED, 0.0f, 0},
        {"additive, faded", BlendFunc::ADDITIVE, 0.001f, 0},
        {"premultiplied, faded", BlendFunc::ALPHA_PREMULTIPLIED, 0.0f, 0},
        {"normal, still seen", BlendFunc::ALPHA_NON_PREMULTIPLIED, 0.01f, 1},
        {"multiply darkens whatever its alpha", BlendFunc::MULTIPLY, 0.0f, 1},
        {"one, zero replaces the target", BlendFunc::DISABLE, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<ParticleSystem> system = makeSystem(1, 1.0e6f, 10.0f);
        system->setStartColor(Color4F(1, 1, 1, c.alpha));
        system->setEndColor(Color4F(1, 1, 1, c.alpha));
        system->setBlendFunc(c.blend);
        system->update(0.0001f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        RenderQueue queue;
        system->draw(queue, AffineTransform::IDENTITY);
        EXPECT_EQ(queue.getQuadCount(), c.quads);
    }
}

}  // namespace
}  // namespace eng
