// The audio manager: the music voice, fire-and-forget effects with a switch and a volume, background.
#include "framework/app/audio/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.h"

namespace ccx {

using eng::AudioEngine;

CCxAudioManager* CCxAudioManager::ref() {
    // Never released: the manager and its voice live as long as the process.
    static CCxAudioManager* instance = [] {
        auto* manager = new CCxAudioManager();
        manager->init();
        return manager;
    }();
    return instance;
}

bool CCxAudioManager::init() {
    AudioEngine::lazyInit();  // without audio every call still works, silently
    music_ = CCxAudio::create();
    return static_cast<bool>(music_);
}

int CCxAudioManager::playEffect(const std::string& path, bool loop, float volume) {
    if (!effectsEnabled_) return AudioEngine::INVALID_AUDIO_ID;
    return AudioEngine::play2d(path, loop, effectsVolume_ * volume);
}

void CCxAudioManager::stopEffect(int audioId) {
    if (audioId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(audioId);
}

void CCxAudioManager::uncacheEffect(const std::string& path) {
    AudioEngine::uncache(path);
}

void CCxAudioManager::setEffectsVolume(float volume) {
    effectsVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void CCxAudioManager::onBackground() {
    music_->stop();
    AudioEngine::stopAll();
}

void CCxAudioManager::onForeground() {
    music_->replay();
}

void CCxAudioManager::stopAll() {
    music_->stop();
    AudioEngine::stopAll();
}

void CCxAudioManager::pauseAll() {
    AudioEngine::pauseAll();
}

void CCxAudioManager::resumeAll() {
    AudioEngine::resumeAll();
}

void CCxAudioManager::uncacheAll() {
    music_->stop();
    AudioEngine::uncacheAll();
}

void CCxAudioManager::end() {
    music_->stop();
    AudioEngine::end();
}

}  // namespace ccx
