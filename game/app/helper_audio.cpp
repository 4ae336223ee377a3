// The screens' helpers that time sounds with their animations.
#include "game/app/helper_audio.h"

#include "engine/core/ref.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/node.h"
#include "framework/app/audio/audio.h"
#include "framework/app/audio/audio_manager.h"

namespace CxHelper {

eng::Action* playEffectDelay(eng::Node* node, float delay, const std::string& path, bool loop, float volume) {
    if (!node) return nullptr;
    auto* play = eng::CallFunc::create(
        [path, loop, volume] { ccx::CCxAudioManager::ref()->playEffect(path, loop, volume); });
    return node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), play));
}

eng::Action* playEffectDelay(eng::Node* node, float delay, float duration, const std::string& path, bool loop,
                             float volume) {
    if (!node) return nullptr;
    eng::RefPtr<ccx::CCxAudio> voice = ccx::CCxAudio::create();
    voice->setBaseVolume(volume);
    // Attached, the voice hears the node leave the scene (it stops) and its cleanup or end (it is
    // detached and stops); the closures hold it only so that they never see it freed.
    node->addComponent(voice.get());
    auto* start = eng::CallFunc::create([voice, path, loop, volume] {
        if (!voice->getOwner()) return;  // detached before its time: nothing to play for
        // As for a delayed effect, the effects switch and volume count when the sound starts.
        ccx::CCxAudioManager* manager = ccx::CCxAudioManager::ref();
        voice->setEnabled(manager->isEnabledEffect());
        voice->setBaseVolume(manager->getEffectsVolume() * volume);
        voice->play(path, loop);
    });
    auto* finish = eng::CallFunc::create([voice] {
        voice->stop();
        if (eng::Node* owner = voice->getOwner()) owner->removeComponent(voice.get());
    });
    return node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), start,
                                                 eng::DelayTime::create(duration), finish));
}

}  // namespace CxHelper
