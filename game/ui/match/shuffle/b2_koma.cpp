// One tumbling koma of the shuffle: a face-down koma with its side, two cast shadows and a shine.
#include "game/ui/match/shuffle/b2_koma.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "engine/base/random.h"
#include "engine/core/log.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "game/ui/match/shuffle/b2_units.h"
#include "game/ui/match/shuffle/b2_world_layer.h"

namespace {

constexpr const char* kSideFrame = "koma_side_base_2.png";
constexpr const char* kShadowFrame = "koma_shadow.png";
constexpr const char* kShineFrame = "koma_shine.png";

/// A sprite of a frame, or an empty one (with a log line) when the sheet lacks it.
eng::Sprite* frameSprite(const char* name) {
    if (eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name)) return sprite;
    return eng::Sprite::create();
}

float degreesSin(float degrees) {
    return std::sin(degrees * std::numbers::pi_v<float> / 180.0f);
}

float degreesCos(float degrees) {
    return std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
}

/// `value` modulo `period` into [0, period).
float wrap(float value, float period) {
    float wrapped = std::fmod(value, period);
    if (wrapped < 0.0f) wrapped += period;
    if (wrapped >= period) wrapped -= period;  // a tiny negative value rounds up to the period
    return wrapped;
}

}  // namespace

CxB2Koma* CxB2Koma::create() {
    return eng::createAutoreleased<CxB2Koma>();
}

bool CxB2Koma::setup(CxUiB2WorldLayer* layer, const std::string& image, float x, float y, float angle) {
    if (!layer || getBody()) return false;

    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.linearDamping = 0.0f;
    bodyDef.angularDamping = 0.0f;
    bodyDef.allowSleep = true;
    bodyDef.awake = true;
    bodyDef.enabled = true;
    bodyDef.gravityScale = 1.0f;
    b2Body* body = layer->getWorld()->CreateBody(&bodyDef);

    // A 0.6 m square with its corners cut by 0.09 m.
    const b2Vec2 outline[8] = {{-0.21f, 0.3f}, {-0.3f, 0.21f}, {-0.3f, -0.21f}, {-0.21f, -0.3f},
                               {0.21f, -0.3f}, {0.3f, -0.21f}, {0.3f, 0.21f},   {0.21f, 0.3f}};
    b2PolygonShape shape;
    shape.Set(outline, 8);
    shape.m_radius = 0.01f;
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &shape;
    fixtureDef.friction = 0.0f;
    fixtureDef.restitution = 0.5f;
    fixtureDef.density = 1.0f;
    fixtureDef.isSensor = false;
    fixtureDef.filter.categoryBits = 1;
    fixtureDef.filter.maskBits = 0xFFFF;
    fixtureDef.filter.groupIndex = 0;
    body->CreateFixture(&fixtureDef);

    body->SetTransform(b2Vec2(x, y), CxB2Units::toRadians(angle));
    // Drawn one after another, in this order.
    const float r1 = eng::rand_minus1_1();
    const float r2 = eng::rand_minus1_1();
    const float r3 = eng::rand_minus1_1();
    body->SetLinearVelocity(b2Vec2(20.0f * r1, 20.0f * r2));
    body->SetAngularVelocity(std::numbers::pi_v<float> * r3);

    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(image)) {
        initWithSpriteFrame(frame);
    } else {
        eng::log(eng::LogLevel::kWarning, "no sprite frame named %s", image.c_str());
    }
    setScale(0.5f);
    setBody(body);
    layer->addSpriteBody(this, 3);

    side_ = frameSprite(kSideFrame);
    side_->setScale(0.5f);
    layer->addChild(side_.get(), 2);

    shadowA_ = CxUiSkewSprite::createWithFrameName(kShadowFrame);
    shadowB_ = CxUiSkewSprite::createWithFrameName(kShadowFrame);
    for (CxUiSkewSprite* shadow : {shadowA_.get(), shadowB_.get()}) {
        shadow->setOpacity(64);
        shadow->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        shadow->setScale(0.5f);
        shadow->setRotation(0.0f);
        layer->addChild(shadow, 1);
    }

    shine_ = frameSprite(kShineFrame);
    shine_->setPosition(60.0f, 60.0f);
    shine_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(shine_.get(), 1);
    return true;
}

void CxB2Koma::updateTransformByBody() {
    CxUiB2BodySprite::updateTransformByBody();
    if (!side_) return;  // not set up
    const float x = getPositionX();
    const float y = getPositionY();
    const float a = wrap(getRotation(), 360.0f);

    side_->setPosition(x, y - 4.0f);
    side_->setColor(eng::Color3B(180, 180, 180));
    side_->setRotation(a);

    // The shadows hang from the two lower edges of the turned square; each edge slants with the
    // koma while the shadow falls straight down.
    const float b = wrap(a + 270.0f, 90.0f);
    const float s = std::fabs(degreesSin(b));
    const float c = std::fabs(degreesCos(b));
    shadowA_->setPosition(x - 27.0f * s, y - 4.0f - 27.0f * c);
    shadowA_->setScale(0.45f);
    shadowA_->setRotationSkewY(b);
    shadowB_->setPosition(x + 27.0f * c, y - 4.0f - 27.0f * s);
    shadowB_->setScale(0.45f);
    shadowB_->setRotationSkewY(b + 90.0f);

    // Turned back by whole quarter turns, the highlight stays within 45 degrees of upright on
    // screen; it is brightest when the koma is square to the screen and gone at 45 degrees.
    shine_->setRotation(-90.0f * std::round(a / 90.0f));
    const float shine = std::fabs(degreesSin(wrap(a, 90.0f) - 45.0f)) * 160.0f;
    shine_->setOpacity(static_cast<uint8_t>(shine));
}
