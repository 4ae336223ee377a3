// The shuffle shown between rounds: face-down koma tumbling in a turning, circling ring.
#include "game/ui/match/shuffle/shuffle_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/base/random.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "framework/app/audio/audio.h"
#include "framework/app/screen/screen_utils.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/shuffle/b2_koma.h"
#include "game/ui/match/shuffle/b2_units.h"

namespace {

constexpr float kStartScale = 1.1f;
constexpr float kEndScale = 3.3f;
constexpr float kZoomRate = 2.5f;
constexpr float kFadeTarget = 0.1f;
/// The ring circles clockwise along an ellipse of 1 m by 2 m, three quarter turns a second.
constexpr float kOrbitSpeed = 3.0f * std::numbers::pi_v<float> / 2.0f;
/// Koma whose centre is this far below the window are parked this far above it (plus up to 1 m).
constexpr float kFallMargin = 5.0f;
constexpr float kParkMargin = 3.0f;

}  // namespace

CxUiB2ShuffleLayer* CxUiB2ShuffleLayer::create() {
    return eng::createAutoreleased<CxUiB2ShuffleLayer>();
}

CxUiB2ShuffleLayer::CxUiB2ShuffleLayer() : voice_(ccx::CCxAudio::create()) {
    voice_->setEnabled(CxGameEntity::ref()->enabled_sound != 0);
    voice_->setBaseVolume(1.0f);
}

// The voice goes with the layer; its destruction cancels its fade and stops it.
CxUiB2ShuffleLayer::~CxUiB2ShuffleLayer() = default;

bool CxUiB2ShuffleLayer::init() {
    if (!CxUiB2WorldLayer::init()) return false;
    scheduleUpdate();
    return true;
}

void CxUiB2ShuffleLayer::show(float duration, const std::string& rearImage, std::function<void()> onDone) {
    createKomas(rearImage);
    setScale(kStartScale);
    // Removing the layer with cleanup stops its actions, so the removal and the call are one
    // step: the layer keeps itself alive until the callback has run.
    auto* finish = eng::CallFunc::create([this, onDone = std::move(onDone)] {
        eng::RefPtr<CxUiB2ShuffleLayer> keep(this);
        removeFromParent();
        if (onDone) onDone();
    });
    runAction(eng::Sequence::create(eng::EaseIn::create(eng::ScaleTo::create(duration, kEndScale), kZoomRate),
                                    finish));
    playSound(duration);
}

void CxUiB2ShuffleLayer::playSound(float duration) {
    voice_->play(kSoundFile, true);
    voice_->setCurrentTime(eng::rand_0_1() * kSoundSeekRange);
    voice_->setFadeVolume(duration, kFadeTarget, true);
}

void CxUiB2ShuffleLayer::createKomas(const std::string& rearImage) {
    getWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    setPosition(screen->getActiveCenterX(), screen->getActiveCenterY());

    if (!vessel_) {
        vessel_ = CxBarrierVesel::create();
        vessel_->setup(this, 0.0f, 0.0f, 0.0f, eng::Color3B(255, 255, 255));
    }

    // Rows 0.8 m apart inside a disc of 3.6 m, from the bottom row up: 5, 7 x 7, 5 koma.
    for (int i = -4; i <= 4; ++i) {
        for (int j = -3; j <= 3; ++j) {
            const float u = 0.8f * static_cast<float>(i);
            const float v = 0.8f * static_cast<float>(j);
            if (u * u + v * v >= 12.96f) continue;
            CxB2Koma* koma = CxB2Koma::create();
            const float angle = eng::rand_0_1() * 360.0f;
            koma->setup(this, rearImage, v - 0.025f, u - 1.1f, angle);
        }
    }
}

void CxUiB2ShuffleLayer::update(float dt) {
    const float frame = std::min(dt, kMaxFrame);
    CxUiB2WorldLayer::update(frame);

    accumulator_ += frame;
    while (accumulator_ >= kStep) {
        getWorld()->Step(kStep, kVelocityIterations, kPositionIterations);
        accumulator_ -= kStep;
        ++stepCount_;
    }

    parkFallenKomas();

    if (vessel_ && vessel_->getBody()) {
        float orbit = CxBarrierVesel::getOrbitAngle() - kOrbitSpeed * frame;
        CxBarrierVesel::setOrbitAngle(orbit);
        b2Body* body = vessel_->getBody();
        body->SetTransform(b2Vec2(std::cos(orbit), 2.0f * std::sin(orbit)), body->GetAngle());
    }

    callBodys_updateOnTick(frame);
    callBodys_updateTransformByBody();
}

void CxUiB2ShuffleLayer::parkFallenKomas() {
    // In metres of the layer's space; the layer's zoom is not taken into account.
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float layerY = getPositionY();
    const float top = (screen->getFullTop() - layerY) * CxB2Units::kMetresPerUnit + kParkMargin;
    const float bottom = (screen->getFullBottom() - layerY) * CxB2Units::kMetresPerUnit - kFallMargin;
    const std::vector<CxUiB2BodySprite*>& bodies = getBodies();
    for (size_t i = 0; i < bodies.size(); ++i) {
        auto* koma = dynamic_cast<CxB2Koma*>(bodies[i]);
        b2Body* body = koma ? koma->getBody() : nullptr;
        if (!body || body->GetPosition().y >= bottom) continue;
        // The spin is kept.
        const float r = eng::rand_minus1_1();
        const float rUp = eng::rand_0_1();
        body->SetTransform(b2Vec2(2.0f * r, top + rUp), 0.0f);
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
}

void CxUiB2ShuffleLayer::onExit() {
    CxUiB2WorldLayer::onExit();
    voice_->stop();
}
