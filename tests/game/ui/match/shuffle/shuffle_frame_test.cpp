// The shuffle's frames: fixed steps and the frame cap, parking the koma that fell out below, the
// ring's orbit across shuffles, repeatable runs, and the koma staying in the ring.
#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "tests/game/ui/match/shuffle/shuffle_fixture.h"

namespace shuffle_test {
namespace {

constexpr float kOrbitSpeed = 3.0f * std::numbers::pi_v<float> / 2.0f;

TEST_F(ShuffleTest, LongFramesAreCutAndTheRestIsCarried) {
    CxUiB2ShuffleLayer* layer = newFilledLayer();
    struct Case {
        float dt;
        int steps;      // world steps this frame
        float carried;  // seconds left in the accumulator afterwards
    };
    const Case cases[] = {
        {0.5f, 7, 1.0f / 120},  // cut to 0.125 s: 7.5 steps
        {1.0f / 120, 1, 0.0f},  // the half step left over completes one
        {1.0f / 60, 1, 0.0f},
        {0.01f, 0, 0.01f},
        {0.125f, 8, 0.01f + 0.125f - 8.0f / 60},
        {0.0f, 0, 0.01f + 0.125f - 8.0f / 60},
    };
    float orbit = CxBarrierVesel::getOrbitAngle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        const int before = layer->getStepCount();
        layer->update(c.dt);
        EXPECT_EQ(layer->getStepCount() - before, c.steps);
        EXPECT_NEAR(layer->getStepAccumulator(), c.carried, 1e-5f);
        // The orbit moves by the cut frame time too, and the ring is put on it.
        orbit -= kOrbitSpeed * std::min(c.dt, 0.125f);
        EXPECT_NEAR(CxBarrierVesel::getOrbitAngle(), orbit, 1e-5f);
        const b2Vec2 at = layer->getVessel()->getBody()->GetPosition();
        EXPECT_NEAR(at.x, std::cos(orbit), 1e-5f);
        EXPECT_NEAR(at.y, 2.0f * std::sin(orbit), 1e-5f);
    }
}

TEST_F(ShuffleTest, KomaFallenFarBelowTheWindowIsParkedAboveIt) {
    CxUiB2ShuffleLayer* layer = newFilledLayer();
    const float layerY = layer->getPositionY();
    const float bottom = -layerY / 100 - 5;       // metres, 5 m below the window's bottom edge
    const float top = (1024 - layerY) / 100 + 3;  // 3 m above its top edge
    const std::vector<CxB2Koma*> komas = komasOf(layer);
    struct Case {
        float y;
        bool parked;
    };
    const Case cases[] = {{bottom - 0.01f, true}, {bottom - 30.0f, true}, {bottom + 0.01f, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].y);
        b2Body* body = komas[i]->getBody();
        body->SetTransform(b2Vec2(1.5f, cases[i].y), 0.7f);
        body->SetLinearVelocity(b2Vec2(3.0f, -4.0f));
        body->SetAngularVelocity(2.5f);
        layer->update(0.0f);  // no world step: only the parking
        const b2Vec2 at = body->GetPosition();
        if (cases[i].parked) {
            EXPECT_GE(at.x, -2.0f);
            EXPECT_LE(at.x, 2.0f);
            EXPECT_GE(at.y, top);
            EXPECT_LE(at.y, top + 1.0f);
            EXPECT_FLOAT_EQ(body->GetAngle(), 0.0f);
            EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
            // On screen: 3 to 4 m above the window, unrotated.
            EXPECT_GE(layerY + komas[i]->getPositionY(), 1024 + 300 - 1e-2f);
            EXPECT_LE(layerY + komas[i]->getPositionY(), 1024 + 400 + 1e-2f);
            EXPECT_FLOAT_EQ(komas[i]->getRotation(), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(at.y, cases[i].y);
            EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(3.0f, -4.0f));
        }
        EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 2.5f) << "the spin is kept";
    }
}

TEST_F(ShuffleTest, TheSameSeedRepeatsTheShuffleAndAnotherDoesNot) {
    auto run = [](uint32_t seed) {
        CxBarrierVesel::setOrbitAngle(0.0f);
        eng::setRandomSeed(seed);
        CxUiB2ShuffleLayer* layer = newFilledLayer();
        for (int i = 0; i < 150; ++i) layer->update(kFrame);
        return snapshot(layer);
    };
    const std::vector<float> first = run(99);
    EXPECT_EQ(run(99), first);
    EXPECT_NE(run(100), first);
}

// The bottom row starts in the ring's lower wall and the ring is pushed along its orbit against its
// pivot, so a few koma are squeezed out of it: those that go down are parked above the window in
// the frame they pass 5 m below it, and none is ever seen outside the ring above the bottom band.
TEST_F(ShuffleTest, KomaLeaveTheRingOnlyOutOfSightAndThoseThatFallAreParked) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        eng::setRandomSeed(seed);
        CxBarrierVesel::setOrbitAngle(0.7f * static_cast<float>(seed));
        const float duration = seed % 2 ? 2.0f : 0.6f;
        CxUiB2ShuffleLayer* layer = CxUiB2ShuffleLayer::create();
        layer->setAnchorPoint(eng::Vec2(0, 0));
        layer->show(duration, kRear, nullptr);
        eng::RefPtr<CxUiB2ShuffleLayer> keep(layer);
        scene()->addChild(layer, 4);
        const float bottom = -layer->getPositionY() / 100 - 5;
        const float top = (1024 - layer->getPositionY()) / 100 + 3;
        int frames = 0, seenOutside = 0, belowTheLine = 0, inside = 0, parked = 0;
        while (layer->getParent() && frames < 200) {
            step(1);
            ++frames;
            const b2Body* ring = layer->getVessel()->getBody();
            inside = parked = 0;
            for (const CxB2Koma* koma : komasOf(layer)) {
                const b2Vec2 at = koma->getBody()->GetPosition();
                if (at.y < bottom) ++belowTheLine;
                if (at.y >= top && at.y <= top + 1 && std::fabs(at.x) <= 2) ++parked;
                const float fromRing = ring->GetLocalPoint(at).Length();
                if (fromRing < 4.8f) ++inside;          // within the inner edge
                if (fromRing < 6.8f + 0.43f) continue;  // not past the outer edge
                const eng::Vec2 seen = koma->convertToWorldSpaceAR(eng::Vec2::ZERO);
                const float half = 43 * layer->getScale();
                const bool inWindow =
                    seen.x + half > 0 && seen.x - half < 640 && seen.y + half > 0 && seen.y - half < 1024;
                if (inWindow && seen.y >= 100) ++seenOutside;
            }
        }
        EXPECT_EQ(frames, static_cast<int>(std::lround(duration * 60)));
        EXPECT_EQ(belowTheLine, 0);
        EXPECT_EQ(seenOutside, 0);
        EXPECT_GE(inside + parked, 40) << "most stay in the ring (or parked) to the end";
    }
}

TEST_F(ShuffleTest, TheNextShuffleGoesOnFromTheOrbitAngleWhereTheLastStopped) {
    CxBarrierVesel::setOrbitAngle(0.3f);
    float ended = 0.0f;
    for (int shuffle = 0; shuffle < 2; ++shuffle) {
        SCOPED_TRACE(shuffle);
        const float start = CxBarrierVesel::getOrbitAngle();
        if (shuffle == 1) {
            EXPECT_FLOAT_EQ(start, ended);
        }
        CxUiB2ShuffleLayer* layer = CxUiB2ShuffleLayer::create();
        layer->setAnchorPoint(eng::Vec2(0, 0));
        layer->show(0.6f, kRear, nullptr);
        scene()->addChild(layer, 4);
        eng::RefPtr<CxBarrierVesel> vessel(layer->getVessel());
        step(1);
        const float first = start - kOrbitSpeed * kFrame;
        EXPECT_NEAR(vessel->getBody()->GetPosition().x, std::cos(first), 1e-5f);
        EXPECT_NEAR(vessel->getBody()->GetPosition().y, 2 * std::sin(first), 1e-5f);
        step(40);
        ended = CxBarrierVesel::getOrbitAngle();
        EXPECT_NEAR(ended, start - kOrbitSpeed * 36 * kFrame, 1e-4f) << "36 frames of 0.6 s";
    }
}

}  // namespace
}  // namespace shuffle_test
