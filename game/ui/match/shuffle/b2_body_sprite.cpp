// A sprite that shows one physics body: its position and angle, in the layer's units.
#include "game/ui/match/shuffle/b2_body_sprite.h"

#include <box2d/box2d.h>

#include <cstdint>

#include "game/ui/match/shuffle/b2_units.h"

CxUiB2BodySprite* CxUiB2BodySprite::create() {
    return eng::createAutoreleased<CxUiB2BodySprite>();
}

CxUiB2BodySprite::~CxUiB2BodySprite() {
    // The body outlives a sprite that goes first; it must not point at freed memory.
    setBody(nullptr);
}

void CxUiB2BodySprite::setBody(b2Body* body) {
    if (body_) body_->GetUserData().pointer = 0;
    body_ = body;
    if (body_) body_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

CxUiB2BodySprite* CxUiB2BodySprite::fromBody(const b2Body* body) {
    if (!body) return nullptr;
    return reinterpret_cast<CxUiB2BodySprite*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

void CxUiB2BodySprite::updateOnTick(float) {}

void CxUiB2BodySprite::updateTransformByBody() {
    if (!body_) return;
    const b2Vec2& position = body_->GetPosition();
    setPosition(position.x * CxB2Units::kUnitsPerMetre, position.y * CxB2Units::kUnitsPerMetre);
    setRotation(CxB2Units::toEngineRotation(body_->GetAngle()));
}

void CxUiB2BodySprite::onAfterReady() {}

void CxUiB2BodySprite::onBeforeJudge() {}
