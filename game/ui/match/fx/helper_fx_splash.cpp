// The gate splash between screens.
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/node_factory.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/helper_fx_files.h"

namespace {

using namespace CxHelperFxFiles;

// One leaf: it parts by 2 % of the window, pauses, and slides off by the other 98 %; `direction`
// is 1 for the upper leaf, -1 for the lower one.
eng::FiniteTimeAction* leafOpening(float delay, float duration, float height, float direction) {
    // After the delay the steps take 0.1 + 0.5 + 1.5 = 2.1 durations. With duration 1 and height
    // 1000 the leaf moves 20 units in 0.1 s, rests 0.5 s, then moves 980 in 1.5 s.
    return eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::MoveBy::create(0.1f * duration, eng::Vec2(0, direction * 0.02f * height)),
        eng::DelayTime::create(0.5f * duration),
        eng::MoveBy::create(1.5f * duration, eng::Vec2(0, direction * 0.98f * height)));
}

}  // namespace

const char* CxHelperFx::getGateSplashSheet() {
    return kSplashSheet;
}

// The sheet is loaded first because the leaves are created by frame name. The layer is returned
// without a parent, so the caller has to add it.
eng::Layer* CxHelperFx::showGateSplash(float delay, float duration) {
    ccx::CCxNodeFactory::spriteframe(kSplashSheet);
    eng::Layer* layer = eng::Layer::create();
    layer->setName(kGateSplashName);
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    eng::Sprite* above = eng::Sprite::createWithSpriteFrameName(kSplashAbove);
    eng::Sprite* below = eng::Sprite::createWithSpriteFrameName(kSplashBelow);
    for (eng::Sprite* leaf : {above, below}) {
        if (!leaf) continue;
        screen->fitSpriteInWindowFixAspect(leaf);
        layer->addChild(leaf);
    }
    // Such a cover plays no sound and never removes itself, so the caller must take it down. A
    // delay of 0 with a positive duration still opens, at once.
    if (delay < 0 || duration <= 0) return layer;  // a still cover

    const float height = screen->getWinHeight();
    if (above) above->runAction(leafOpening(delay, duration, height, 1));
    if (below) below->runAction(leafOpening(delay, duration, height, -1));
    // The sound falls on the moment the leaves part. The 2.1 must match the sum of the steps in
    // leafOpening, as a shorter wait would cut the slide off.
    layer->runAction(eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::CallFunc::create([] { ccx::CCxAudioManager::ref()->playEffect(kSoundOpenScene); }),
        eng::DelayTime::create(2.1f * duration), eng::RemoveSelf::create()));
    return layer;
}
