// The audio manager: effects with their switch and volume, the music voice, background and foreground.
#include "tests/framework/app/audio/voice_fixture.h"

namespace {

using audio_test::VoiceTest;
using ccx::CCxAudioManager;
using eng::AudioEngine;
using eng::AudioState;

// Drives the process-wide manager through effects, music and switches between background and
// foreground. Results are checked from two sides: the getters of the manager and its music voice,
// and AudioEngine's own state, volume and count of playing sounds. Effects are addressed by the id
// playEffect returns, while music goes through the single voice from getMusic. Since the manager
// outlives each test, these tests depend on the fixture's SetUp to restore the switch, the volumes
// and the music voice first.
TEST_F(VoiceTest, ManagerIsOneInstanceWithAMusicVoice) {
    CCxAudioManager* manager = CCxAudioManager::ref();
    EXPECT_EQ(CCxAudioManager::ref(), manager);
    ASSERT_NE(manager->getMusic(), nullptr);
    EXPECT_TRUE(manager->isEnabledEffect());
    EXPECT_FLOAT_EQ(manager->getEffectsVolume(), 1.0f);
}

TEST_F(VoiceTest, EffectsPlayAtEffectsVolumeTimesTheirOwn) {
    CCxAudioManager* manager = CCxAudioManager::ref();
    manager->setEffectsVolume(0.5f);
    const int id = manager->playEffect(first_, true, 0.8f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    // The engine gets the product of the two factors: 0.5 for all effects times 0.8 for this one
    // gives 0.4.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.4f);
    EXPECT_TRUE(mix().waitForSound(0));
    manager->stopEffect(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
    manager->stopEffect(AudioEngine::INVALID_AUDIO_ID);  // ignored

    // The effects volume is held to 0..1, so 1.5 is kept as 1 and -1 as 0.
    for (const auto& [given, kept] : {std::pair{1.5f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
        manager->setEffectsVolume(given);
        EXPECT_FLOAT_EQ(manager->getEffectsVolume(), kept);
    }
    EXPECT_EQ(manager->playEffect("sounds/no_such_effect.mp3"), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(VoiceTest, SwitchedOffEffectsPlayNothing) {
    CCxAudioManager* manager = CCxAudioManager::ref();
    // The switch is checked when an effect starts, looping or not, and a refused effect reports
    // the same invalid id as a missing file.
    manager->setEnabledEffect(false);
    EXPECT_EQ(manager->playEffect(first_, false, 1.0f), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(manager->playEffect(first_, true, 1.0f), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    // Measuring begins beyond what is already mixed, so earlier output cannot affect the peak. A
    // peak of 0 shows real silence, which the playing count alone would not.
    const uint64_t settled = mix().size() + 44100;
    EXPECT_EQ(mix().peakOver(settled, 44100 * 4), 0);
    manager->setEnabledEffect(true);
    EXPECT_NE(manager->playEffect(first_, false, 1.0f), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(VoiceTest, BackgroundStopsEverythingAndForegroundRestartsOnlyTheLoopingMusic) {
    CCxAudioManager* manager = CCxAudioManager::ref();
    ccx::CCxAudio* music = manager->getMusic();
    music->setBaseVolume(0.9f);
    ASSERT_TRUE(music->play(first_, true));
    // Moves well into the 0.5 s tone, so that a restart from the beginning can later be told from
    // a resume at the old position.
    ASSERT_TRUE(music->setCurrentTime(0.4f));
    const int effect = manager->playEffect(second_, true, 1.0f);

    manager->onBackground();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::kInvalid);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);

    manager->onForeground();
    ASSERT_TRUE(music->isPlaying(first_));
    // A position below 0.4 means the loop began again instead of continuing. The voice is asked
    // for its id anew because the earlier sound was stopped.
    EXPECT_LT(AudioEngine::getCurrentTime(music->getAudioId()), 0.4f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(music->getAudioId()), 0.9f);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);  // the effect stays stopped

    // A track that did not loop does not come back.
    music->play(second_, false);
    manager->onBackground();
    manager->onForeground();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(VoiceTest, DisabledMusicStaysSilentThroughForeground) {
    CCxAudioManager* manager = CCxAudioManager::ref();
    ccx::CCxAudio* music = manager->getMusic();
    music->play(first_, true);
    // Disabling comes before the round trip to show that onForeground does not revive a looping
    // track on a disabled voice.
    music->setEnabled(false);
    manager->onBackground();
    manager->onForeground();
    music->setNextPlay(0.1f, second_, true, nullptr);
    music->setFadeAndPlay(0.5f, 0.0f, second_, true, 1.0f);
    // Sixty frames are one second, longer than both the 0.1 s queue delay and the 0.5 s fade, so a
    // request that slipped through would be heard by now.
    step(60);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(VoiceTest, StopPauseResumeAndUncacheAll) {
    CCxAudioManager* manager = CCxAudioManager::ref();
    ccx::CCxAudio* music = manager->getMusic();
    music->play(first_, true);
    const int effect = manager->playEffect(second_, true, 1.0f);

    // Pausing keeps both ids valid, so resumeAll can continue the same sounds. stopAll below
    // invalidates them instead.
    manager->pauseAll();
    EXPECT_EQ(AudioEngine::getState(music->getAudioId()), AudioState::kPaused);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::kPaused);
    manager->resumeAll();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::kPlaying);

    manager->stopAll();
    EXPECT_EQ(music->getAudioId(), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);

    music->play(first_, true);
    manager->playEffect(second_, true, 1.0f);
    // Uncaching a file also stops the sounds playing from it. The music uses the other file, so
    // exactly one sound remains.
    manager->uncacheEffect(second_);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    manager->uncacheAll();
    EXPECT_EQ(music->getAudioId(), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    EXPECT_TRUE(music->play(first_, true));  // loads again

    // Ending closes the driver, seen by its empty name, and clears the voice's id. The manager
    // stays usable because the next effect opens the driver again.
    manager->end();
    EXPECT_EQ(music->getAudioId(), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getDriverName(), "");
    EXPECT_NE(manager->playEffect(second_, false, 1.0f), AudioEngine::INVALID_AUDIO_ID);  // opens again
}

}  // namespace
