// The slowly rising background motes, and the fade in and out of any node.
#include "engine/base/blend_func.h"
#include "engine/particle/particle_system.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "framework/app/screen/screen_utils.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/helper_fx_files.h"

namespace {

// One rising system's settings; the rest of the gravity mode is still (no variance, no radial
// or tangential acceleration, the end size equal to the start size).
struct SlowRise {
    // Divided by `life`, this also gives the emission rate.
    int total;
    float life;
    float speed, speedVar;
    float gravityY;
    float size, sizeVar;
};
// One mote a second (16 / 16), with a size of 120 and a variance of 40.
constexpr SlowRise kSlowRise1{16, 16, 10, 4, 12, 120, 40};
// 2.5 motes a second (20 / 8); higher speed and half the life make these the livelier layer.
constexpr SlowRise kSlowRise2{20, 8, 60, 30, 16, 12, 8};
// Already run this long when first shown, so the screen is filled at once.
constexpr int kWarmUpSteps = 70;
// 70 steps of 0.2 s make 14 s: more than a whole life of the second system and most of the first
// one's 16 s.
constexpr float kWarmUpStep = 0.2f;

// Builds both systems, which differ only in the SlowRise values, texture, blending and colours
// passed in. Gives null when the system cannot be created, and addBgParticle then leaves that
// layer out.
eng::ParticleSystem* createSlowRise(const SlowRise& r, const std::string& texture, bool additive,
                                    const eng::Color4F& startColor, const eng::Color4F& endColor) {
    eng::ParticleSystem* system = eng::ParticleSystem::createWithTotalParticles(r.total);
    if (!system) return nullptr;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float width = screen->getWinWidth();
    system->setEmitterMode(eng::ParticleSystem::Mode::kGravity);
    system->setTexture(eng::TextureCache::getInstance()->addImage(texture));
    system->setLife(r.life);
    system->setLifeVar(1);
    // Births at this rate replace the motes that die, which holds the number alive near `total`.
    system->setEmissionRate(static_cast<float>(r.total) / r.life);
    system->setDuration(-1);
    // Born below the bottom edge across the whole width.
    system->setPosition(width / 2, -200);
    // Half the width to either side of the middle covers 0 to the full width. Vertically births
    // fall between -280 and -120, so even a mote 160 in size starts out of sight.
    system->setPosVar(eng::Vec2(width / 2, 80));
    system->setAngle(90);
    system->setAngleVar(0);
    system->setSpeed(r.speed);
    system->setSpeedVar(r.speedVar);
    system->setGravity(eng::Vec2(0, r.gravityY));
    system->setRadialAccel(0);
    system->setRadialAccelVar(0);
    system->setTangentialAccel(0);
    system->setTangentialAccelVar(0);
    system->setStartSize(r.size);
    system->setStartSizeVar(r.sizeVar);
    // -1 stands for "same as the start size", so a mote keeps its size while it rises.
    system->setEndSize(-1);
    system->setEndSizeVar(0);
    system->setStartColor(startColor);
    system->setStartColorVar(eng::Color4F(0, 0, 0, 0));
    system->setEndColor(endColor);
    system->setEndColorVar(eng::Color4F(0, 0, 0, 0));
    system->setStartSpin(0);
    system->setStartSpinVar(540);
    system->setBlendAdditive(additive);
    // Must follow all the setters, because motes born in these steps take the settings in force at
    // that moment.
    for (int i = 0; i < kWarmUpSteps; ++i) system->update(kWarmUpStep);
    return system;
}

}  // namespace

eng::Node* CxHelperFx::addBgParticle() {
    eng::Node* node = eng::Node::create();
    // White with zero alpha: both layers fade out completely by the end of a mote's life.
    const eng::Color4F end(1, 1, 1, 0);
    if (eng::ParticleSystem* big =
            createBgParticleSlowRise1(CxHelperFxFiles::kBgParticleTexture, true,
                                      eng::Color4F(140 / 255.0f, 0, 80 / 255.0f, 16 / 255.0f), end)) {
        node->addChild(big);
    }
    if (eng::ParticleSystem* small =
            createBgParticleSlowRise2(CxHelperFxFiles::kBgParticleTexture, true,
                                      eng::Color4F(140 / 255.0f, 0, 80 / 255.0f, 96 / 255.0f), end)) {
        node->addChild(small);
    }
    return node;
}

eng::ParticleSystem* CxHelperFx::createBgParticleSlowRise1(const std::string& texture, bool additive,
                                                           const eng::Color4F& startColor,
                                                           const eng::Color4F& endColor) {
    return createSlowRise(kSlowRise1, texture, additive, startColor, endColor);
}

eng::ParticleSystem* CxHelperFx::createBgParticleSlowRise2(const std::string& texture, bool additive,
                                                           const eng::Color4F& startColor,
                                                           const eng::Color4F& endColor) {
    return createSlowRise(kSlowRise2, texture, additive, startColor, endColor);
}

// The hiding happens when the action first runs on a node, not when it is created. With delay 1,
// fadeIn 0.5, hold 2 and fadeOut 0.5 it lasts 4 s. Without removeAtEnd the node stays with its
// parent, at opacity 0 but still set visible.
eng::FiniteTimeAction* CxHelperFx::createActionFadeShowHide(float delay, float fadeIn, float hold,
                                                            float fadeOut, bool removeAtEnd) {
    return eng::Sequence::create(
        eng::Hide::create(), eng::FadeTo::create(0, 0), eng::DelayTime::create(delay), eng::Show::create(),
        eng::FadeTo::create(fadeIn, 255), eng::DelayTime::create(hold), eng::FadeTo::create(fadeOut, 0),
        removeAtEnd ? eng::RemoveSelf::create() : nullptr);
}
