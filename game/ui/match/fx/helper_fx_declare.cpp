// The declaration panels and icons, the rings and the rolling glow.
#include <algorithm>

#include "engine/base/blend_func.h"
#include "engine/core/ref.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory_frame.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/helper_fx_files.h"
#include "game/ui/meta/ui_template.h"

namespace {

using namespace CxHelperFxFiles;

// A declare panel's size, and how far below its resting place it starts.
const eng::Size kDeclarePanelSize(180, 150);
constexpr float kDeclarePanelRise = 150;
constexpr float kDeclarePanelRiseTime = 1.5f;
// Where a panel holds its icon.
const eng::Vec2 kPanelIconPos(90, 65);
// The centre of a 100 x 100 icon, where its particles and ring sit.
const eng::Vec2 kIconCentre(50, 50);

// The first step of both icons: in to full opacity, over to the house colour and to `to`.
eng::FiniteTimeAction* arrive(const eng::Vec2& to) {
    return eng::Spawn::create(eng::FadeTo::create(0.5f, 255), eng::TintTo::create(1.5f, kCxThemeColor),
                              eng::MoveTo::create(1.5f, to));
}

// Opacity and scale set at once, as the first step of a pulse.
eng::FiniteTimeAction* resetPulse(float scale) {
    return eng::CallFuncN::create([scale](eng::Node* node) {
        node->setOpacity(255);
        node->setScale(scale);
    });
}

// A step of a sequence that sets an endless action going on the node (an endless action cannot
// be a step itself: it never ends).
eng::FiniteTimeAction* startForever(eng::ActionInterval* action) {
    return eng::CallFuncN::create([held = eng::RefPtr<eng::ActionInterval>(action)](eng::Node* node) {
        node->runAction(eng::RepeatForever::create(held.get()));
    });
}

eng::Color4F opaque(const eng::Color3B& c) {
    return eng::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
}

}  // namespace

eng::Scale9Sprite* CxHelperFx::createDeclarePanel() {
    ccx::CCxNodeFactoryFrame f;
    f.typeScale9(kDeclarePanel, kDeclarePanelInsets, kDeclarePanelSize)
        .basepos({ccx::NodeFactory::ActiveMin, ccx::NodeFactory::ActiveMin})
        .pos(110, -kDeclarePanelRise)
        .anchor(0.5f, 0);
    auto* panel = f.buildT<eng::Scale9Sprite>();
    if (!panel) return nullptr;
    // Rises until its bottom edge lies on the active area's.
    panel->runAction(eng::MoveBy::create(kDeclarePanelRiseTime, eng::Vec2(0, kDeclarePanelRise)));
    return panel;
}

eng::Scale9Sprite* CxHelperFx::createEuphoriaPanel() {
    eng::Scale9Sprite* panel = createDeclarePanel();
    if (!panel) return nullptr;
    if (eng::Sprite* icon = createEuphoriaIcon(kPanelIconPos, kPanelIconPos)) panel->addChild(icon);
    return panel;
}

eng::Scale9Sprite* CxHelperFx::createClausaPanel() {
    eng::Scale9Sprite* panel = createDeclarePanel();
    if (!panel) return nullptr;
    if (eng::Sprite* icon = createClausaIcon(kPanelIconPos, kPanelIconPos)) panel->addChild(icon);
    return panel;
}

eng::Sprite* CxHelperFx::createEuphoriaIcon(const eng::Vec2& from, const eng::Vec2& to) {
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(kEuphoriaIcon);
    if (!icon) return nullptr;
    icon->setPosition(from);
    icon->setColor(eng::Color3B::WHITE);
    // The particles start once the icon has arrived, in the colours of that moment.
    auto* sparkle = eng::CallFuncN::create([](eng::Node* node) {
        eng::ParticleSystem* particles = eng::ParticleSystem::create(kParticleEuphoria);
        if (!particles) return;
        particles->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
        particles->setPosition(kIconCentre);
        particles->setStartColor(opaque(kCxThemeColor));
        particles->setEndColor(opaque(s_roomBackColor));
        node->addChild(particles, -1);
    });
    icon->runAction(eng::Sequence::create(
        arrive(to), sparkle, eng::TintTo::create(8.0f, ccx::getChromaColor3B(kCxThemeColor, 0.95f)),
        eng::DelayTime::create(8.0f), eng::TintTo::create(8.0f, eng::Color3B::RED)));
    return icon;
}

eng::Sprite* CxHelperFx::createClausaIcon(const eng::Vec2& from, const eng::Vec2& to) {
    eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(kClausaIcon);
    if (!icon) return nullptr;
    icon->setPosition(from);
    icon->setColor(eng::Color3B::WHITE);
    // The ring takes the icon's tint and fading through the cascade.
    icon->setCascadeColorEnabled(true);
    icon->setCascadeOpacityEnabled(true);
    icon->runAction(eng::Sequence::create(arrive(to), eng::TintTo::create(8.0f, eng::Color3B(0, 120, 240))));

    if (eng::Sprite* ring = eng::Sprite::createWithSpriteFrameName(kRing120)) {
        ring->setPosition(kIconCentre);
        ring->setVisible(false);
        ring->setScale(0.8f);
        // One pulse every 1.8 s.
        auto* pulse = eng::Sequence::create(
            resetPulse(0.8f), eng::ScaleTo::create(0.8f, 1.3f),
            eng::Spawn::create(eng::FadeTo::create(0.8f, 0), eng::ScaleTo::create(0.8f, 1.8f)),
            eng::DelayTime::create(0.2f));
        ring->runAction(
            eng::Sequence::create(eng::DelayTime::create(1.6f), eng::Show::create(), startForever(pulse)));
        icon->addChild(ring, -1);
    }
    return icon;
}

eng::Sprite* CxHelperFx::createRing(float delay, float duration, float startScale, float endScale) {
    eng::Sprite* ring = eng::Sprite::createWithSpriteFrameName(kRing180);
    if (!ring) return nullptr;
    ring->setVisible(false);
    ring->setScale(startScale);
    const float half = duration / 2;
    ring->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay), eng::Show::create(), resetPulse(startScale),
        eng::ScaleTo::create(half, (startScale + endScale) / 2),
        eng::Spawn::create(eng::FadeTo::create(half, 0), eng::ScaleTo::create(half, endScale)),
        eng::RemoveSelf::create()));
    return ring;
}

eng::Node* CxHelperFx::createRollingEmit(const std::string& image) {
    eng::Node* node = eng::Node::create();
    node->setAnchorPoint(eng::Vec2::ZERO);
    // Turning against each other at different speeds, breathing out of step.
    const struct {
        float degrees, firstScale, secondScale;
    } kCopies[] = {{288, 1.4f, 1.1f}, {-240, 1.0f, 1.3f}};
    for (const auto& copy : kCopies) {
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(image);
        if (!sprite) continue;
        sprite->setColor(eng::Color3B::WHITE);
        sprite->setPosition(eng::Vec2::ZERO);
        sprite->runAction(eng::RepeatForever::create(
            eng::Spawn::create(eng::RotateBy::create(2.0f, copy.degrees),
                               eng::Sequence::create(eng::ScaleTo::create(1.0f, copy.firstScale),
                                                     eng::ScaleTo::create(1.0f, copy.secondScale)))));
        node->addChild(sprite, 0);
    }
    return node;
}
