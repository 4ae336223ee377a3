// The shuffle's set-up: the rows of koma, the ring and its pivot, the fixtures of both, and the
// fixture builder.
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <numbers>

#include "game/ui/match/shuffle/b2_barrier.h"
#include "tests/game/ui/match/shuffle/shuffle_fixture.h"

namespace shuffle_test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The checks pass these as bare braces in the order friction, restitution, density. All three are
// floats, so a swapped pair would still compile.
struct FixtureSettings {
    float friction, restitution, density;
};

// Checks what the koma and the ring's walls have in common: solid, Box2D's default filter
// (category 1, mask of all bits, group 0, so they collide with one another) and a polygon with the
// library's standard skin of 0.01 m. Only the three settings in want differ between callers.
void expectFixture(const b2Fixture* fixture, const FixtureSettings& want) {
    EXPECT_FLOAT_EQ(fixture->GetFriction(), want.friction);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), want.restitution);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), want.density);
    EXPECT_FALSE(fixture->IsSensor());
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 0);
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.01f);
}

// No world step has run on the layer, so positions and speeds are still exactly those the koma
// were created with.
TEST_F(ShuffleTest, KomasFillTheRowsOfADiscFromTheBottomRowUp) {
    CxUiB2ShuffleLayer* layer = newFilledLayer();
    const std::vector<CxB2Koma*> komas = komasOf(layer);
    ASSERT_EQ(komas.size(), 59u);
    EXPECT_NEAR(komas[0]->getBody()->GetPosition().x, -1.625f, 1e-5f);  // i = -4, j = -2
    // Row i lies at y = -1.1 + 0.8 * i, so the lowest row, i = -4, is at -1.1 - 3.2 = -4.3 m.
    EXPECT_NEAR(komas[0]->getBody()->GetPosition().y, -4.3f, 1e-5f);

    std::map<int, int> perRow;  // row i -> koma
    float lastY = -1e9f;
    for (const CxB2Koma* koma : komas) {
        const b2Body* body = koma->getBody();
        const float y = body->GetPosition().y;
        // Koma of one row share the same y, so the order may not be strict; the slack absorbs
        // float rounding.
        EXPECT_GE(y, lastY - 1e-5f) << "row by row from the bottom";
        lastY = y;
        // Turns the row formula round: y = -4.3 gives (-4.3 + 1.1) / 0.8 = -4. Rounding keeps
        // float error from moving a koma into the neighbouring row.
        ++perRow[static_cast<int>(std::lround((y + 1.1f) / 0.8f))];
        // Speeds from draws in [-1, 1).
        EXPECT_LE(std::fabs(body->GetLinearVelocity().x), 20.0f);
        EXPECT_LE(std::fabs(body->GetLinearVelocity().y), 20.0f);
        EXPECT_LE(std::fabs(body->GetAngularVelocity()), kPi);
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.0f);
        EXPECT_FLOAT_EQ(body->GetAngularDamping(), 0.0f);
        EXPECT_TRUE(body->IsSleepingAllowed());
        EXPECT_TRUE(body->IsAwake());
        EXPECT_TRUE(body->IsEnabled());
        ASSERT_NE(body->GetFixtureList(), nullptr);
        EXPECT_EQ(body->GetFixtureList()->GetNext(), nullptr);
        expectFixture(body->GetFixtureList(), {0.0f, 0.5f, 1.0f});
        const auto* octagon = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
        EXPECT_EQ(octagon->m_count, 8);
        // At density 1 the mass equals the area: a 0.6 m square less four corner triangles with
        // legs of 0.09 m, 0.36 - 4 * 0.00405 = 0.3438.
        EXPECT_NEAR(body->GetMass(), 0.36f - 4 * 0.09f * 0.09f / 2, 0.02f);  // the skin adds a little
        EXPECT_EQ(CxUiB2BodySprite::fromBody(body), koma);
        EXPECT_FLOAT_EQ(koma->getScale(), 0.5f);
        // Drawing order within the layer, from the back: ring 0, shadows 1, side 2, koma 3. With
        // these orders no koma's shadow or side covers another koma's face. The shine is a child
        // of its koma instead, so it moves and turns with it.
        EXPECT_EQ(koma->getLocalZOrder(), 3);
        EXPECT_EQ(koma->getSide()->getLocalZOrder(), 2);
        EXPECT_EQ(koma->getShadowA()->getLocalZOrder(), 1);
        EXPECT_EQ(koma->getShadowB()->getLocalZOrder(), 1);
        EXPECT_EQ(koma->getShine()->getParent(), koma);
    }
    // Comparing whole maps also catches a row that should not exist. The sum is 5 + 7 * 7 + 5 =
    // 59, the count asserted above.
    const std::map<int, int> expected = {{-4, 5}, {-3, 7}, {-2, 7}, {-1, 7}, {0, 7},
                                         {1, 7},  {2, 7},  {3, 7},  {4, 5}};
    EXPECT_EQ(perRow, expected);

    // The layer sits at the active centre with no gravity; the ring comes first in the bodies.
    EXPECT_FLOAT_EQ(layer->getPositionX(), 320.0f);
    // The fixture reserves a band of 100 at the bottom of the 1024 high screen; the middle of the
    // remaining 924 is 100 + 462 = 562.
    EXPECT_FLOAT_EQ(layer->getPositionY(), 100.0f + 924.0f / 2);
    EXPECT_EQ(layer->getWorld()->GetGravity(), b2Vec2(0.0f, 0.0f));
    ASSERT_EQ(layer->getBodies().size(), 60u);
    EXPECT_EQ(layer->getBodies()[0], layer->getVessel());
    EXPECT_EQ(layer->getVessel()->getLocalZOrder(), 0);
}

TEST_F(ShuffleTest, TheRingIsEightWallsTwoMetresThickOnAMotorisedPivot) {
    CxUiB2ShuffleLayer* layer = newFilledLayer();
    CxBarrierVesel* vessel = layer->getVessel();
    const b2Body* body = vessel->getBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(vessel->getTexture(), nullptr) << "the ring is not drawn";
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(body->GetAngularDamping(), 10.0f);
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.0f);
    EXPECT_EQ(body->GetPosition(), b2Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.0f);

    int walls = 0;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        ++walls;
        expectFixture(fixture, {0.01f, 0.5f, 5.0f});
        const auto* wall = static_cast<const b2PolygonShape*>(fixture->GetShape());
        ASSERT_EQ(wall->m_count, 4);
        // Two corners on the inside (4 to 4.8 m) and two on the outside, 2 m further along the
        // same directions, 45 degrees apart.
        std::vector<float> radii;
        // Vertices are in the body's own frame, so their length is the distance from the ring's
        // centre. Sorting then puts the two inner corners first, whatever order the polygon stores
        // them in.
        for (int k = 0; k < 4; ++k) radii.push_back(wall->m_vertices[k].Length());
        std::sort(radii.begin(), radii.end());
        EXPECT_GE(radii[0], 4.0f - 1e-4f);
        EXPECT_LT(radii[1], 4.8f);
        EXPECT_GE(radii[2], 6.0f - 1e-4f);
        EXPECT_LT(radii[3], 6.8f);
        for (int k = 0; k < 4; ++k) {
            const b2Vec2 v = wall->m_vertices[k];
            const float degrees = std::atan2(v.y, v.x) * 180.0f / kPi;
            // Corners belong at 22.5 degrees plus multiples of 45. Adding 720 keeps the value
            // positive, as fmod would otherwise return a negative remainder: -22.5 becomes 675,
            // which is 15 * 45 and leaves 0.
            const float fromGrid = std::fmod(degrees - 22.5f + 720.0f, 45.0f);
            // A corner a rounding error short of the grid leaves almost 45 rather than almost 0,
            // so both ends count as a hit.
            EXPECT_TRUE(fromGrid < 1e-3f || fromGrid > 45.0f - 1e-3f) << degrees;
        }
    }
    EXPECT_EQ(walls, 8);

    b2RevoluteJoint* joint = vessel->getJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyB(), body);
    EXPECT_EQ(joint->GetBodyA()->GetType(), b2_staticBody);
    EXPECT_EQ(joint->GetBodyA()->GetPosition(), b2Vec2(0.0f, 0.0f));
    // Both anchors are zero and both bodies start at the origin, which pins the ring's centre to
    // the layer's own origin.
    EXPECT_EQ(joint->GetLocalAnchorA(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(joint->GetLocalAnchorB(), b2Vec2(0.0f, 0.0f));
    EXPECT_FALSE(joint->GetCollideConnected());
    EXPECT_FALSE(joint->IsLimitEnabled());
    EXPECT_TRUE(joint->IsMotorEnabled());
    // Radians per second: a quarter turn each second.
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), kPi / 2);
    EXPECT_FLOAT_EQ(joint->GetMaxMotorTorque(), 1e8f);
    EXPECT_EQ(layer->getWorld()->GetJointCount(), 1);
    // The ground body that holds the joint counts in the world but has no sprite in getBodies(),
    // hence 61 here against 60 there.
    EXPECT_EQ(layer->getWorld()->GetBodyCount(), 61);  // 59 koma, the ring, the ground
}

TEST_F(ShuffleTest, FixtureBuilderMakesOnePolygonPerWholeGroup) {
    CxUiB2WorldLayer* layer = CxUiB2WorldLayer::create();
    EXPECT_EQ(layer->getWorld()->GetGravity(), b2Vec2(0.0f, 9.8f));
    const b2Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const b2Vec2 line[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};                    // no area
    const b2Vec2 huddle[4] = {{0, 0}, {1e-4f, 0}, {0, 1e-4f}, {1e-4f, 1e-4f}};  // welded to one point
    struct Case {
        const char* name;
        std::vector<b2Vec2> vertices;
        int perPolygon;
        int fixtures;
    };
    // The vertices are filled in below by index, so the order of these entries must match the
    // append calls.
    std::vector<Case> cases = {
        {"two squares and a stray vertex", {}, 4, 2},
        {"a collinear group is left out", {}, 4, 1},
        {"points closer than the weld are left out", {}, 4, 1},
        {"a triangle fan of the square", {}, 3, 3},
        {"too few per polygon", {}, 2, 0},
        {"too many per polygon", {}, 9, 0},
    };
    auto append = [](std::vector<b2Vec2>& to, const b2Vec2* from, int n, b2Vec2 shift) {
        for (int i = 0; i < n; ++i) to.push_back(from[i] + shift);
    };
    append(cases[0].vertices, square, 4, {0, 0});
    append(cases[0].vertices, square, 4, {3, 0});
    // Nine vertices in fours make two whole groups; the ninth is left over and must be ignored.
    cases[0].vertices.push_back({9, 9});
    append(cases[1].vertices, line, 4, {0, 0});
    // The square comes after the rejected group, which shows that skipping a group neither ends
    // the work nor shifts the groups behind it.
    append(cases[1].vertices, square, 4, {0, 0});
    append(cases[2].vertices, huddle, 4, {0, 0});
    append(cases[2].vertices, square, 4, {0, 0});
    append(cases[3].vertices, square, 4, {0, 0});
    append(cases[3].vertices, square, 4, {0, 0});
    // Nine vertices in threes: (0,0) (1,0) (1,1), then (0,1) (0,0) (1,0), then (1,1) (0,1) (0,0).
    // Each is a real triangle, so three fixtures.
    append(cases[3].vertices, square, 1, {0, 0});
    append(cases[4].vertices, square, 4, {0, 0});
    // Twelve vertices hold a whole group of nine, so the zero comes from Box2D's limit of eight
    // vertices per polygon and not from a shortage of points.
    for (int i = 0; i < 3; ++i) append(cases[5].vertices, square, 4, {0, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        // A fresh body for each case, so the fixtures counted below are this case's alone.
        b2Body* body = layer->getWorld()->CreateBody(&bodyDef);
        b2CircleShape given;
        b2FixtureDef def;
        def.shape = &given;
        def.friction = 0.25f;
        def.density = 2.0f;
        EXPECT_EQ(CxUiB2Barrier::createFixtureWithVertices(
                      c.vertices.data(), static_cast<int>(c.vertices.size()), c.perPolygon, body, &def),
                  c.fixtures);
        EXPECT_EQ(def.shape, &given) << "the definition keeps its own shape";
        int made = 0;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            ++made;
            EXPECT_FLOAT_EQ(f->GetFriction(), 0.25f);
            EXPECT_FLOAT_EQ(f->GetDensity(), 2.0f);
            EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 0.01f);
            const auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
            // A box about the origin has its centroid at zero, while the nearest real one here, of
            // the triangle (0,1) (0,0) (1,0), is at (1/3, 1/3), about 0.47 away.
            EXPECT_GT(polygon->m_centroid.Length(), 0.1f)
                << "never the library's stand-in box about the origin";
            EXPECT_EQ(polygon->m_count, c.perPolygon == 3 ? 3 : 4);
        }
        EXPECT_EQ(made, c.fixtures);
        layer->getWorld()->DestroyBody(body);
    }
}

}  // namespace
}  // namespace shuffle_test
