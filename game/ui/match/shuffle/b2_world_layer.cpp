// A layer that owns a physics world and shows its bodies through body sprites.
#include "game/ui/match/shuffle/b2_world_layer.h"

#include <algorithm>

#include "game/ui/match/shuffle/b2_body_sprite.h"

void CxUiB2WorldLayer::CxDestructionListener::SayGoodbye(b2Joint* joint) {
    layer_->onB2_SayGoodbye(joint);
}

void CxUiB2WorldLayer::CxDestructionListener::SayGoodbye(b2Fixture* fixture) {
    layer_->onB2_SayGoodbye(fixture);
}

bool CxUiB2WorldLayer::CxQueryCallback::ReportFixture(b2Fixture* found) {
    return layer->onB2_ReportFixture(this, found);
}

CxUiB2WorldLayer* CxUiB2WorldLayer::create() {
    return eng::createAutoreleased<CxUiB2WorldLayer>();
}

CxUiB2WorldLayer::CxUiB2WorldLayer()
    : destructionListener_(std::make_unique<CxDestructionListener>(this)),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 9.8f))) {
    world_->SetWarmStarting(true);
    world_->SetContinuousPhysics(true);
    world_->SetAllowSleeping(true);
    world_->SetDestructionListener(destructionListener_.get());
    world_->SetContactListener(this);
}

CxUiB2WorldLayer::~CxUiB2WorldLayer() {
    // Every sprite still bound to a body of this world (listed or not) lets go before the bodies
    // go, so none keeps a pointer into the deleted world.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (CxUiB2BodySprite* sprite = CxUiB2BodySprite::fromBody(body)) sprite->setBody(nullptr);
    }
    bodies_.clear();
    world_.reset();
}

void CxUiB2WorldLayer::addSpriteBody(CxUiB2BodySprite* sprite, int z) {
    if (!sprite || sprite->getParent()) return;
    bodies_.push_back(sprite);
    addChild(sprite, z);
}

// The loops index the list afresh each time, so a body operation that removes a sprite cannot
// leave them reading a stale entry.
void CxUiB2WorldLayer::callBodys_updateOnTick(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->updateOnTick(dt);
}

void CxUiB2WorldLayer::callBodys_updateTransformByBody() {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->updateTransformByBody();
}

void CxUiB2WorldLayer::callBodys_onAfterReady() {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->onAfterReady();
}

void CxUiB2WorldLayer::callBodys_onBeforeJudge() {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->onBeforeJudge();
}

void CxUiB2WorldLayer::onB2_SayGoodbye(b2Fixture*) {}

void CxUiB2WorldLayer::onB2_SayGoodbye(b2Joint*) {}

bool CxUiB2WorldLayer::onB2_ReportFixture(CxQueryCallback* callback, b2Fixture* fixture) {
    b2Body* body = fixture->GetBody();
    if (body->GetType() != b2_dynamicBody) return true;
    const CxUiB2BodySprite* sprite = CxUiB2BodySprite::fromBody(body);
    if (!sprite || !sprite->isPickable()) return true;
    if (!fixture->GetShape()->TestPoint(body->GetTransform(), callback->point)) return true;
    callback->fixture = fixture;
    return false;
}

void CxUiB2WorldLayer::removeChild(eng::Node* child, bool cleanup) {
    auto it = std::find(bodies_.begin(), bodies_.end(), child);
    if (it != bodies_.end()) bodies_.erase(it);
    ccx::CCxTouchableView::removeChild(child, cleanup);
}

void CxUiB2WorldLayer::removeAllChildrenWithCleanup(bool cleanup) {
    bodies_.clear();
    ccx::CCxTouchableView::removeAllChildrenWithCleanup(cleanup);
}
