// One managed voice: its file and loop flag, a volume of base x fade, fades and a queued next track.
#include "framework/app/audio/audio.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/audio/audio_engine.h"
#include "engine/base/scheduler.h"
#include "engine/scene/director.h"

namespace ccx {
namespace {

using eng::AudioEngine;

float clampUnit(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

CCxAudio* CCxAudio::create() {
    return eng::createAutoreleased<CCxAudio>();
}

CCxAudio::CCxAudio()
    : scheduler_(eng::Director::getInstance()->getScheduler()), audioId_(AudioEngine::INVALID_AUDIO_ID) {}

bool CCxAudio::init() {
    return true;
}

CCxAudio::~CCxAudio() {
    cancelSteps();
    stop();
}

bool CCxAudio::play(const std::string& path, bool loop) {
    if (!isEnabled()) return false;
    if (isPlaying(path)) return true;
    stop();
    path_ = path;
    loop_ = loop;
    audioId_ = AudioEngine::play2d(path, loop, baseVolume_ * fadeVolume_);
    updateVolume();
    return audioId_ != AudioEngine::INVALID_AUDIO_ID;
}

void CCxAudio::stop() {
    if (audioId_ == AudioEngine::INVALID_AUDIO_ID) return;
    AudioEngine::stop(audioId_);
    audioId_ = AudioEngine::INVALID_AUDIO_ID;
}

bool CCxAudio::isPlaying() const {
    return audioId_ != AudioEngine::INVALID_AUDIO_ID &&
           AudioEngine::getState(audioId_) == eng::AudioState::kPlaying;
}

bool CCxAudio::isPlaying(const std::string& path) const {
    return isPlaying() && path == path_;
}

bool CCxAudio::replay() {
    if (!isEnabled() || path_.empty() || !loop_) return false;
    // Also frees an id whose stream failed, which the engine keeps until it is stopped.
    stop();
    audioId_ = AudioEngine::play2d(path_, true, baseVolume_ * fadeVolume_);
    updateVolume();
    return audioId_ != AudioEngine::INVALID_AUDIO_ID;
}

void CCxAudio::pause() {
    if (audioId_ != AudioEngine::INVALID_AUDIO_ID) AudioEngine::pause(audioId_);
}

void CCxAudio::resume() {
    if (audioId_ != AudioEngine::INVALID_AUDIO_ID) AudioEngine::resume(audioId_);
}

bool CCxAudio::setCurrentTime(float seconds) {
    return audioId_ != AudioEngine::INVALID_AUDIO_ID && AudioEngine::setCurrentTime(audioId_, seconds);
}

void CCxAudio::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    eng::Component::setEnabled(enabled);
    if (!enabled) {
        // A track queued before the switch must not start when the voice is enabled again.
        cancelSteps();
        stop();
    }
}

void CCxAudio::setBaseVolume(float volume) {
    baseVolume_ = clampUnit(volume);
    updateVolume();
}

void CCxAudio::updateVolume() {
    if (audioId_ != AudioEngine::INVALID_AUDIO_ID)
        AudioEngine::setVolume(audioId_, baseVolume_ * fadeVolume_);
}

void CCxAudio::setFadeVolume(float delay, float duration, float target, bool stopAtSilence) {
    if (!isEnabled()) return;
    scheduler_->unschedule(kFadeVolumeKey, this);
    if (!(target >= FLT_MIN)) target = 0.0f;  // tiny, negative or not a number
    target = std::min(target, 1.0f);
    const float diff = target - fadeVolume_;
    if (delay <= 0.001f && (duration <= 0.001f || std::fabs(diff) < FLT_MIN)) {
        fadeVolume_ = target;
        updateVolume();
        if (stopAtSilence && fadeVolume_ <= FLT_MIN) stop();
        return;
    }
    const float rate = diff / std::max(duration, 0.001f);
    // The first step comes once the delay is over and is handed all the time since now: only the
    // part after the delay counts, so the fade lasts its duration whatever the delay.
    fadeDelayLeft_ = std::max(delay, 0.0f);
    scheduler_->schedule(
        [this, target, rate, stopAtSilence](float dt) { stepFade(dt, target, rate, stopAtSilence); }, this,
        0.0f, eng::Scheduler::kRepeatForever, fadeDelayLeft_, false, kFadeVolumeKey);
}

void CCxAudio::stepFade(float dt, float target, float rate, bool stopAtSilence) {
    eng::RefPtr<CCxAudio> keep(this);  // stop() may end the last holder's interest
    const float run = std::max(0.0f, dt - fadeDelayLeft_);
    fadeDelayLeft_ = 0.0f;
    fadeVolume_ += rate * run;
    const bool reached = rate > 0.0f ? fadeVolume_ > target : fadeVolume_ < target;
    if (reached) {
        fadeVolume_ = target;
        scheduler_->unschedule(kFadeVolumeKey, this);
    }
    if (fadeVolume_ < FLT_MIN) {
        fadeVolume_ = 0.0f;
    } else if (fadeVolume_ > 1.0f) {
        fadeVolume_ = 1.0f;
    }
    updateVolume();
    if (reached && stopAtSilence && fadeVolume_ == 0.0f) stop();
}

void CCxAudio::setNextPlay(float delay, const std::string& path, bool loop, std::function<void()> callback) {
    if (!isEnabled()) return;
    scheduler_->scheduleOnce(
        [this, path, loop, callback = std::move(callback)](float) {
            eng::RefPtr<CCxAudio> keep(this);  // the callback may drop the voice's last holder
            if (callback) callback();
            play(path, loop);
        },
        this, std::max(delay, 0.0f), false, kNextPlayKey);  // replaces a queued play
}

void CCxAudio::setFadeAndPlay(float fadeTime, float startDelay, const std::string& path, bool loop,
                              float volume) {
    if (!isEnabled()) return;
    cancelSteps();
    volume = clampUnit(volume);
    if (isPlaying(path)) {
        setFadeVolume(fadeTime, volume, true);
    } else if (isPlaying()) {
        setFadeVolume(fadeTime, 0.0f, true);
        const float delay = startDelay <= fadeTime ? fadeTime + 0.01f : startDelay;
        setNextPlay(delay, path, loop, [this, volume] {
            // The fade-out has ended by now; should a frame's rounding leave it one step short, that
            // step must not reach the new track.
            scheduler_->unschedule(kFadeVolumeKey, this);
            fadeVolume_ = volume;
            updateVolume();
        });
    } else {
        fadeVolume_ = volume;
        updateVolume();
        play(path, loop);
    }
}

void CCxAudio::onExit() {
    cancelSteps();
    stop();
}

void CCxAudio::onRemove() {
    cancelSteps();
    stop();
}

void CCxAudio::cancelSteps() {
    scheduler_->unschedule(kFadeVolumeKey, this);
    scheduler_->unschedule(kNextPlayKey, this);
}

}  // namespace ccx
