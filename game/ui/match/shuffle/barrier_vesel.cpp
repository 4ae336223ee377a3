// The invisible turning ring that holds the shuffled koma, on a motorised pivot.
#include "game/ui/match/shuffle/barrier_vesel.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/base/random.h"
#include "game/ui/match/shuffle/b2_units.h"
#include "game/ui/match/shuffle/b2_world_layer.h"

namespace {

// Builds a ring of wall polygons as one dynamic body and hangs it on a motorised pivot. Setup
// draws jittered corners, turns them into fixtures, binds the body to this sprite and then joins
// it to a static body. The orbit angle is separate shared state that setup never reads; the
// shuffle layer advances it and places the ring by it.
constexpr int kWalls = 8;
constexpr float kInnerRadius = 400.0f;  // layer units, before the jitter of each direction
constexpr float kOuterRadius = 600.0f;
constexpr float kRadiusJitter = 80.0f;

float g_orbitAngle = 0.0f;

}  // namespace

CxBarrierVesel* CxBarrierVesel::create() {
    return eng::createAutoreleased<CxBarrierVesel>();
}

float CxBarrierVesel::getOrbitAngle() {
    return g_orbitAngle;
}

// Stored as given, without wrapping into one turn; the shuffle layer takes only its sine and
// cosine.
void CxBarrierVesel::setOrbitAngle(float radians) {
    g_orbitAngle = radians;
}

bool CxBarrierVesel::setup(CxUiB2WorldLayer* layer, float x, float y, float angle, const eng::Color3B&) {
    // Tested before anything is created, so a refused call leaves the world as it was.
    if (!layer || getBody()) return false;
    b2World* world = layer->getWorld();

    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.angularDamping = 10.0f;
    bodyDef.linearDamping = 0.0f;
    bodyDef.allowSleep = true;
    bodyDef.awake = true;
    bodyDef.enabled = true;
    bodyDef.gravityScale = 1.0f;
    b2Body* body = world->CreateBody(&bodyDef);

    // Nine directions 45 degrees apart from 22.5; the last points as the first but draws its
    // own distance, so the ring may have a step there. The wall is always 2 m thick.
    b2Vec2 outer[kWalls + 1];
    b2Vec2 inner[kWalls + 1];
    for (int k = 0; k <= kWalls; ++k) {
        const float direction = CxB2Units::toRadians(22.5f + 45.0f * static_cast<float>(k));
        // One draw shifts both radii: 0.5 gives 4.4 m and 6.4 m.
        const float r = eng::rand_0_1();
        const float innerRadius = (kInnerRadius + kRadiusJitter * r) * CxB2Units::kMetresPerUnit;
        const float outerRadius = (kOuterRadius + kRadiusJitter * r) * CxB2Units::kMetresPerUnit;
        const b2Vec2 unit(std::cos(direction), std::sin(direction));
        inner[k] = innerRadius * unit;
        outer[k] = outerRadius * unit;
    }
    b2Vec2 vertices[kWalls * 4];
    // Wall k spans directions k and k + 1, so neighbours share two corners; wall 0 runs from 22.5
    // to 67.5 degrees. The corners go along the outer edge and back along the inner one.
    for (int k = 0; k < kWalls; ++k) {
        vertices[4 * k + 0] = outer[k];
        vertices[4 * k + 1] = outer[k + 1];
        vertices[4 * k + 2] = inner[k + 1];
        vertices[4 * k + 3] = inner[k];
    }
    b2FixtureDef fixtureDef;
    fixtureDef.friction = 0.01f;
    fixtureDef.restitution = 0.5f;
    fixtureDef.density = 5.0f;
    fixtureDef.isSensor = false;
    fixtureDef.filter.categoryBits = 1;
    fixtureDef.filter.maskBits = 0xFFFF;
    fixtureDef.filter.groupIndex = 0;
    // The shape is left unset because the call supplies one per group: 32 vertices in fours make
    // up to 8 walls.
    createFixtureWithVertices(vertices, kWalls * 4, 4, body, &fixtureDef);

    body->SetTransform(b2Vec2(x, y), CxB2Units::toRadians(angle));
    setBody(body);
    layer->addSpriteBody(this, 0);

    // A default definition gives a static body at the origin, so its local anchor (x, y) is also
    // the world position.
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    b2RevoluteJointDef jointDef;
    jointDef.bodyA = ground;
    jointDef.bodyB = body;
    jointDef.localAnchorA.Set(x, y);
    jointDef.localAnchorB.Set(0.0f, 0.0f);
    jointDef.collideConnected = false;
    jointDef.enableLimit = false;
    jointDef.enableMotor = true;
    jointDef.motorSpeed = kMotorSpeed;
    // High enough for the motor to overcome the body's angular damping.
    jointDef.maxMotorTorque = kMaxMotorTorque;
    // The world owns the joint; this is a borrowed pointer.
    joint_ = static_cast<b2RevoluteJoint*>(world->CreateJoint(&jointDef));
    return true;
}
