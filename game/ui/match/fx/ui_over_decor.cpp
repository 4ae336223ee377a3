// The over decoration: its frame, its motes and the sway of the frame.
#include "game/ui/match/fx/ui_over_decor.h"

#include "engine/core/ref.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/node_helpers.h"
#include "game/ui/match/fx/helper_fx.h"

CxUiOverDecor* CxUiOverDecor::create() {
    return eng::createAutoreleased<CxUiOverDecor>();
}

// A missing frame picture does not fail the call: the layer then holds the particles alone.
// Cascading lets one fade on the layer dim both children.
bool CxUiOverDecor::init() {
    if (!eng::Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    frame_ = eng::Sprite::createWithSpriteFrameName(kFrame);
    if (frame_) {
        ccx::CCxScreenUtils::ref()->fitSpriteInWindowShowAll(frame_);
        // Stretched over the window, the opening alone would be a third of the frame's pixels.
        frame_->setOpening(kFrameOpening);
        // This opacity holds only until runActionSwayFrame sets its own.
        frame_->setColor(eng::Color3B::BLACK);
        frame_->setOpacity(kFrameOpacity);
        frame_->setCascadeOpacityEnabled(true);
        addChild(frame_, kZFrame);
    }
    particles_ = CxHelperFx::addBgParticle();
    particles_->setCascadeOpacityEnabled(true);
    addChild(particles_, kZParticles);
    return true;
}

// The sway acts on the frame alone, so a fade on the layer can run beside it. With (0, 1.5, 80,
// 255) the frame rises from 0 to 80, then swings between 255 and 80, 3 s a cycle; 0 is not seen
// again.
void CxUiOverDecor::runActionSwayFrame(uint8_t startOpacity, float duration, uint8_t opacityA,
                                       uint8_t opacityB) {
    if (!frame_) return;
    frame_->setOpacity(startOpacity);
    auto* sway = eng::RepeatForever::create(
        eng::Sequence::create(eng::EaseSineInOut::create(eng::FadeTo::create(duration, opacityA)),
                              eng::EaseSineInOut::create(eng::FadeTo::create(duration, opacityB))));
    // Restarting by tag keeps two endless fades from fighting over the frame's opacity.
    ccx::Node_restartAction(frame_, kSwayActionTag, sway);
}
