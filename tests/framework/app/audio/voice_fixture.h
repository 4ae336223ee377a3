// Test fixture: the disk audio driver, a fresh director stepped in frames of exactly 1/60 s, tones.
#pragma once

#include <string>

#include "engine/scene/director.h"
#include "framework/app/audio/audio.h"
#include "framework/app/audio/audio_manager.h"
#include "tests/engine/audio/audio_fixture.h"

namespace audio_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class VoiceTest : public DiskAudioTest {
  protected:
    void SetUp() override {
        DiskAudioTest::SetUp();
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        director->setAnimationInterval(kFrame);
        // The manager lives as long as the process: every test starts it from its first state.
        ccx::CCxAudioManager* manager = ccx::CCxAudioManager::ref();
        manager->setEnabledEffect(true);
        manager->setEffectsVolume(1.0f);
        ccx::CCxAudio* music = manager->getMusic();
        music->stop();
        music->setEnabled(true);
        music->setBaseVolume(1.0f);
        music->setFadeVolume(0.0f, 1.0f, false);
        first_ = tone("first.wav", 0.5);
        second_ = tone("second.wav", 0.5);
    }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        DiskAudioTest::TearDown();
    }
    /// Runs frames of exactly 1/60 s.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop();
    }
    static bool isScheduled(const ccx::CCxAudio* voice, const char* key) {
        return eng::Director::getInstance()->getScheduler()->isScheduled(key, voice);
    }

    std::string first_, second_;
};

}  // namespace audio_test
