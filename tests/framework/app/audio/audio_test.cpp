// The managed voice: play and replay, the two-factor volume, fades, queued and cross-faded tracks.
#include <cfloat>
#include <cmath>
#include <limits>

#include "tests/framework/app/audio/voice_fixture.h"

namespace {

using audio_test::VoiceTest;
using ccx::CCxAudio;
using eng::AudioEngine;
using eng::AudioState;

/// A voice of the test's own (retained for the test's length).
eng::RefPtr<CCxAudio> makeVoice() {
    // The RefPtr holds its own reference, so the voice outlives a drain of the autorelease pool
    // for as long as the test keeps the pointer.
    return eng::RefPtr<CCxAudio>(CCxAudio::create());
}

// These are the starting values the later tests build on: both volume factors are 1, so a test
// that sets only one of them sees that value unchanged at the engine.
TEST_F(VoiceTest, NewVoiceIsEnabledSilentAndAtFullVolume) {
    auto voice = makeVoice();
    EXPECT_TRUE(voice->isEnabled());
    EXPECT_EQ(voice->getAudioId(), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(voice->getPath(), "");
    EXPECT_FALSE(voice->isLoop());
    EXPECT_FLOAT_EQ(voice->getBaseVolume(), 1.0f);
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 1.0f);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FALSE(voice->replay());  // nothing remembered
}

TEST_F(VoiceTest, PlayingTheSameFileAgainDoesNotRestartIt) {
    auto voice = makeVoice();
    ASSERT_TRUE(voice->play(first_, true));
    const int id = voice->getAudioId();
    // The position serves as a marker: if the second play restarted the sound, the time read below
    // would fall back under 0.3.
    ASSERT_TRUE(voice->setCurrentTime(0.3f));
    EXPECT_TRUE(voice->play(first_, true));
    EXPECT_EQ(voice->getAudioId(), id);
    EXPECT_GE(AudioEngine::getCurrentTime(id), 0.3f);
    EXPECT_TRUE(voice->isPlaying(first_));
    EXPECT_FALSE(voice->isPlaying(second_));

    // Another file replaces it.
    ASSERT_TRUE(voice->play(second_, false));
    // A voice holds one sound at a time, so starting another file stops the old one and its id
    // becomes invalid.
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
    EXPECT_EQ(voice->getPath(), second_);
    EXPECT_FALSE(voice->isLoop());

    // A paused sound is not playing: playing its file starts it afresh.
    voice->play(first_, true);
    const int paused = voice->getAudioId();
    voice->pause();
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_TRUE(voice->play(first_, true));
    EXPECT_NE(voice->getAudioId(), paused);
}

TEST_F(VoiceTest, VolumeIsBaseTimesFadeAndBaseIsClamped) {
    auto voice = makeVoice();
    voice->setBaseVolume(0.5f);
    // The fade factor is set before any sound exists. The voice keeps it and applies it when play
    // starts: 0.5 * 0.8 = 0.4.
    voice->setFadeVolume(0.0f, 0.8f, false);  // at once
    ASSERT_TRUE(voice->play(first_, true));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(voice->getAudioId()), 0.4f);
    // Values outside 0..1 go to the nearer end, and NaN, which compares false with everything,
    // must end as 0 and not reach the engine.
    const std::pair<float, float> clamped[] = {
        {1.5f, 1.0f}, {-2.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.25f, 0.25f}};
    for (const auto& [given, kept] : clamped) {
        SCOPED_TRACE(given);
        voice->setBaseVolume(given);
        EXPECT_FLOAT_EQ(voice->getBaseVolume(), kept);
        // Changing the base leaves the fade factor alone: a base of 0.25 gives 0.25 * 0.8 = 0.2 at
        // the engine.
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(voice->getAudioId()), kept * 0.8f);
    }
}

TEST_F(VoiceTest, MissingFileLeavesTheVoiceSilentAndIgnoringVolume) {
    auto voice = makeVoice();
    EXPECT_FALSE(voice->play("sounds/no_such_track.mp3", true));
    EXPECT_EQ(voice->getAudioId(), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(voice->getPath(), "sounds/no_such_track.mp3");  // remembered all the same
    // With no sound behind the voice these calls must do no harm, yet the stored factors still
    // move: the one-second fade reaches 0 within the 90 frames (1.5 s) below.
    voice->setBaseVolume(0.3f);
    voice->setFadeVolume(1.0f, 0.0f, true);
    voice->pause();
    voice->resume();
    EXPECT_FALSE(voice->setCurrentTime(1.0f));
    step(90);
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 0.0f);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(VoiceTest, FadeToSilenceIsLinearOverItsDurationAndThenStops) {
    auto voice = makeVoice();
    voice->setBaseVolume(0.5f);
    ASSERT_TRUE(voice->play(first_, true));
    const int id = voice->getAudioId();
    // The arguments are delay, duration, target and whether to stop at silence. The shorter
    // overload used elsewhere leaves out the delay.
    voice->setFadeVolume(0.0f, 2.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 1.0f);  // nothing before the first frame
    int frames = 0;
    // The values are total frame counts, so each pass steps only the difference. Two seconds are
    // 120 frames: at 30 the factor is 1 - 30/120 = 0.75 and the engine volume 0.5 * 0.75 = 0.375.
    // Frame 119 is the last point still above silence.
    for (int at : {30, 60, 90, 119}) {
        step(at - frames);
        frames = at;
        SCOPED_TRACE(at);
        const float expected = 1.0f - at / 120.0f;
        EXPECT_NEAR(voice->getFadeVolume(), expected, 1e-4f);
        EXPECT_NEAR(AudioEngine::getVolume(id), 0.5f * expected, 1e-4f);
        EXPECT_TRUE(voice->isPlaying());
    }
    step(2);  // two seconds and a frame's rounding
    EXPECT_EQ(voice->getFadeVolume(), 0.0f);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(voice->getAudioId(), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
    // A finished fade must unschedule itself, or it would go on running each frame and could act
    // on a sound started later.
    EXPECT_FALSE(isScheduled(voice.get(), CCxAudio::kFadeVolumeKey));
    // The voice still knows its track.
    EXPECT_EQ(voice->getPath(), first_);
}

TEST_F(VoiceTest, FadeTargetsAreClampedToTheUnitRange) {
    // FLT_MIN / 4 lies below the smallest normal float and is taken as 0, so such a target ends in
    // exact silence. NaN is taken as 0 too.
    const std::pair<float, float> targets[] = {
        {1.7f, 1.0f}, {-0.5f, 0.0f}, {FLT_MIN / 4, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& [target, reached] : targets) {
        SCOPED_TRACE(target);
        auto voice = makeVoice();
        // Starting from 0.5 lets the same loop cover fades in both directions: halfway to 1 is
        // 0.75, halfway to 0 is 0.25.
        voice->setFadeVolume(0.0f, 0.5f, false);
        voice->play(first_, true);
        voice->setFadeVolume(1.0f, target, false);
        step(30);
        EXPECT_NEAR(voice->getFadeVolume(), 0.5f + (reached - 0.5f) / 2, 1e-4f);  // halfway
        step(31);
        // Compared exactly, not within a tolerance: the last step has to set the target itself,
        // without leftover rounding from the frames.
        EXPECT_EQ(voice->getFadeVolume(), reached);
        EXPECT_FALSE(isScheduled(voice.get(), CCxAudio::kFadeVolumeKey));
        // Without stopAtSilence a fade to 0 leaves the sound running, silent.
        EXPECT_TRUE(voice->isPlaying());
    }
}

TEST_F(VoiceTest, ImmediateFadesNeedNoFrame) {
    auto voice = makeVoice();
    voice->play(first_, true);
    const int id = voice->getAudioId();
    voice->setFadeVolume(0.0f, 0.3f, false);  // no duration
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.3f);
    // The stop flag has no effect here because the target is 0.3, not silence.
    voice->setFadeVolume(5.0f, 0.3f, true);  // no change: at once, even with a duration
    EXPECT_FALSE(isScheduled(voice.get(), CCxAudio::kFadeVolumeKey));
    EXPECT_TRUE(voice->isPlaying());
    // With neither delay nor duration, reaching 0 stops the sound inside the call, before any
    // frame runs.
    voice->setFadeVolume(0.0005f, 0.0f, 0.0f, true);  // a delay below a millisecond counts as none
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
}

TEST_F(VoiceTest, DelayedFadeStartsAfterItsDelayAndLastsItsDuration) {
    auto voice = makeVoice();
    voice->play(first_, true);
    // One second of delay comes first, then one second of fading. The factor therefore still reads
    // 1 after 60 frames, 0.5 after 90 and 0 by frame 121.
    voice->setFadeVolume(1.0f, 1.0f, 0.0f, false);
    step(60);  // the delay
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 1.0f);
    step(30);
    EXPECT_NEAR(voice->getFadeVolume(), 0.5f, 1e-4f);
    step(31);
    EXPECT_EQ(voice->getFadeVolume(), 0.0f);
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(VoiceTest, NewFadeReplacesTheRunningOne) {
    auto voice = makeVoice();
    voice->play(first_, true);
    voice->setFadeVolume(1.0f, 0.0f, true);
    step(30);
    // The new fade starts from the current factor, not from 1, and its own stop flag replaces the
    // old one. After 15 of its 30 frames it stands at 0.5 + 0.5 * 0.5 = 0.75.
    voice->setFadeVolume(0.5f, 1.0f, false);  // from 0.5 back up over half a second
    step(15);
    EXPECT_NEAR(voice->getFadeVolume(), 0.75f, 1e-4f);
    step(20);
    EXPECT_EQ(voice->getFadeVolume(), 1.0f);
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(VoiceTest, DelayedFadeWithoutChangeWaitsUntilReplaced) {
    auto voice = makeVoice();
    voice->play(first_, true);
    // The target equals the current factor, but the delay keeps this from finishing at once as an
    // undelayed fade would. After 120 frames (2 s), past delay and duration together, the step is
    // still scheduled.
    voice->setFadeVolume(0.5f, 1.0f, 1.0f, true);
    step(120);
    EXPECT_TRUE(isScheduled(voice.get(), CCxAudio::kFadeVolumeKey));
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 1.0f);
    // Half a second is 30 frames: the sound still plays on the 30th and has ended by the 31st.
    voice->setStop(0.5f);
    step(30);
    EXPECT_TRUE(voice->isPlaying());
    step(1);
    EXPECT_FALSE(voice->isPlaying());
}

TEST_F(VoiceTest, QueuedPlayCallsItsCallbackThenPlaysAndIsReplacedByTheNextOne) {
    auto voice = makeVoice();
    std::vector<std::string> calls;
    voice->setNextPlay(1.0f, first_, true,
                       [&] { calls.push_back(voice->isPlaying() ? "playing" : "silent"); });
    // A voice holds only one queued track. This call replaces the first, whose callback must then
    // never run.
    voice->setNextPlay(0.5f, second_, true, [&] { calls.push_back("second"); });
    // The 0.5 s delay is 30 frames, so frame 29 is still silent and the next one starts the track.
    step(29);
    EXPECT_FALSE(voice->isPlaying());
    step(1);
    EXPECT_TRUE(voice->isPlaying(second_));
    // Runs past the one-second mark of the replaced request, to show that neither its callback nor
    // its track turns up late.
    step(60);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_TRUE(voice->isPlaying(second_));
    voice->setNextPlay(0.0f, first_, false, nullptr);  // no callback
    step(1);
    EXPECT_EQ(voice->getPath(), first_);
}

TEST_F(VoiceTest, CrossFadeToAnotherTrack) {
    auto voice = makeVoice();
    voice->setBaseVolume(0.9f);
    ASSERT_TRUE(voice->play(first_, true));
    const int old = voice->getAudioId();
    // The fade lasts 3 s and the given delay is only 2 s. The new track starts at the later of the
    // two, just after the fade ends, so it never cuts the old one short.
    voice->setFadeAndPlay(3.0f, 2.0f, second_, true, 1.0f);
    step(90);
    EXPECT_NEAR(voice->getFadeVolume(), 0.5f, 1e-4f);
    EXPECT_TRUE(voice->isPlaying(first_));
    step(90);  // 3.00 s: the old track is at (or one frame from) silence, the new one waits
    EXPECT_FALSE(voice->isPlaying(second_));
    step(1);  // 3.0167 s, the first frame past 3.01 s
    EXPECT_EQ(AudioEngine::getState(old), AudioState::kInvalid);
    ASSERT_TRUE(voice->isPlaying(second_));
    EXPECT_TRUE(voice->isLoop());
    // The given volume is set at once when the new track starts; otherwise it would inherit the
    // old track's silence. The engine then gets 0.9 * 1.0.
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(voice->getAudioId()), 0.9f);
    // Two more seconds show that nothing left over from the old fade lowers or stops the new
    // track.
    step(120);
    EXPECT_TRUE(voice->isPlaying(second_));
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 1.0f);
}

TEST_F(VoiceTest, CrossFadeStartsAtItsDelayWhenThatIsAfterTheFade) {
    auto voice = makeVoice();
    voice->play(first_, true);
    // Here the delay is the longer one: the fade ends after 30 frames, and the new track starts at
    // 2 s, frame 40 + 79 + 1 = 120. The voice is silent in between.
    voice->setFadeAndPlay(0.5f, 2.0f, second_, false, 0.6f);
    step(40);
    EXPECT_FALSE(voice->isPlaying());  // faded out and stopped
    step(79);
    EXPECT_FALSE(voice->isPlaying());
    step(1);
    EXPECT_EQ(voice->getPath(), second_);
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 0.6f);
}

TEST_F(VoiceTest, FadeAndPlayOfThePlayingTrackOnlyMovesItsVolume) {
    auto voice = makeVoice();
    voice->play(first_, true);
    const int id = voice->getAudioId();
    // The requested track is already playing, so nothing is queued and the sound keeps its id. The
    // factor moves from 1 to 0.4 over a second and passes 1 - 0.6 / 2 = 0.7 halfway.
    voice->setFadeAndPlay(1.0f, 0.0f, first_, true, 0.4f);
    step(30);
    EXPECT_NEAR(voice->getFadeVolume(), 0.7f, 1e-4f);
    step(31);
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 0.4f);
    EXPECT_EQ(voice->getAudioId(), id);
    EXPECT_FALSE(isScheduled(voice.get(), CCxAudio::kNextPlayKey));
}

TEST_F(VoiceTest, FadeAndPlayOnASilentVoiceStartsAtOnce) {
    auto voice = makeVoice();
    voice->setNextPlay(0.2f, second_, true, nullptr);
    // With nothing to fade out, the fade time and the delay are skipped and the volume applies
    // immediately.
    voice->setFadeAndPlay(3.0f, 2.0f, first_, true, 0.7f);  // also drops the queued track
    EXPECT_TRUE(voice->isPlaying(first_));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(voice->getAudioId()), 0.7f);
    // The dropped track was due after 0.2 s, 12 frames. Thirty frames prove that it does not
    // replace the one now playing.
    step(30);
    EXPECT_TRUE(voice->isPlaying(first_));
}

TEST_F(VoiceTest, ReplayStartsALoopingTrackFromItsBeginning) {
    auto voice = makeVoice();
    voice->setBaseVolume(0.5f);
    voice->play(first_, true);
    ASSERT_TRUE(voice->setCurrentTime(0.4f));
    const int old = voice->getAudioId();
    // Unlike play with the same file, replay does restart: the old id is stopped and a new one
    // begins at the track's start, with the base volume kept.
    ASSERT_TRUE(voice->replay());
    EXPECT_NE(voice->getAudioId(), old);
    EXPECT_EQ(AudioEngine::getState(old), AudioState::kInvalid);
    EXPECT_LT(AudioEngine::getCurrentTime(voice->getAudioId()), 0.4f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(voice->getAudioId()), 0.5f);
    // Stopping drops the sound but not the remembered path and loop flag, which is what replay
    // works from.
    voice->stop();
    EXPECT_TRUE(voice->replay());  // from silence too

    voice->play(second_, false);
    EXPECT_FALSE(voice->replay());  // only a loop comes back
}

TEST_F(VoiceTest, DisabledVoiceIgnoresPlaysFadesAndQueuedTracks) {
    auto voice = makeVoice();
    voice->play(first_, true);
    // Both a queued track and a fade are left pending, so the checks below show that disabling
    // cancels each of them and not just the sound.
    voice->setNextPlay(1.0f, second_, true, nullptr);
    voice->setFadeVolume(1.0f, 0.5f, false);
    voice->setEnabled(false);
    EXPECT_FALSE(voice->isEnabled());
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FALSE(isScheduled(voice.get(), CCxAudio::kNextPlayKey));
    EXPECT_FALSE(isScheduled(voice.get(), CCxAudio::kFadeVolumeKey));

    EXPECT_FALSE(voice->play(first_, true));
    EXPECT_FALSE(voice->replay());
    // The callback fails the test if it ever runs, so it also guards the frames after the voice is
    // enabled again.
    voice->setNextPlay(0.1f, first_, true, [] { FAIL() << "queued on a disabled voice"; });
    voice->setFadeAndPlay(0.5f, 0.0f, second_, true, 1.0f);
    // Even an immediate fade is ignored while disabled. No frame had run before the earlier fade
    // was cancelled, so the factor is still 1.
    voice->setFadeVolume(0.0f, 0.2f, false);
    step(120);
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_FLOAT_EQ(voice->getFadeVolume(), 1.0f);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);

    voice->setEnabled(true);
    step(120);  // nothing queued from before comes back
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_TRUE(voice->play(first_, true));
}

TEST_F(VoiceTest, LeavingOrDestructionCancelsStepsAndStops) {
    // The three passes end the voice by leaving the scene, by removal and by destruction. Each has
    // to stop the sound and cancel both scheduled steps.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        eng::RefPtr<CCxAudio> voice = makeVoice();
        voice->play(first_, true);
        const int id = voice->getAudioId();
        voice->setFadeVolume(1.0f, 0.0f, false);
        voice->setNextPlay(1.0f, second_, true, nullptr);
        // Taken before the voice may be destroyed. Afterwards it serves only as the key for
        // looking up scheduled steps and is not dereferenced here.
        const CCxAudio* address = voice.get();
        if (way == 0) voice->onExit();
        if (way == 1) voice->onRemove();
        if (way == 2) {
            voice.reset();
            // Giving up the RefPtr may leave a reference in the autorelease pool, so the pool is
            // drained to make the destructor run now.
            eng::AutoreleasePool::current().drain();
        }
        EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
        EXPECT_FALSE(isScheduled(address, CCxAudio::kFadeVolumeKey));
        EXPECT_FALSE(isScheduled(address, CCxAudio::kNextPlayKey));
        // Ninety frames are 1.5 s, past the one second at which both the fade and the queued track
        // would have finished.
        step(90);
        EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    }
}

TEST_F(VoiceTest, VoiceReleasedByItsOwnQueuedCallbackFinishesTheStepSafely) {
    eng::RefPtr<CCxAudio> voice = makeVoice();
    // The callback drops the test's reference while the queued step is still running, and that
    // step has yet to start its track after the callback returns.
    voice->setNextPlay(0.1f, first_, true, [&voice] { voice.reset(); });
    // Empties the pool before stepping, so that no reference parked there keeps the voice alive
    // and hides the case under test.
    eng::AutoreleasePool::current().drain();
    step(10);
    // The step kept the voice until it was done; its sound then went with it.
    EXPECT_FALSE(voice);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

}  // namespace
