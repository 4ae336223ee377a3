// The audio engine on the disk driver: ids and states, real mixing, volume, pause, finish, failures.
#include <unistd.h>

#include <fstream>
#include <set>
#include <vector>

#include "tests/engine/audio/audio_fixture.h"

namespace {

using audio_test::DiskAudioTest;
using eng::AudioEngine;
using eng::AudioState;

// A second of the mix: 44100 frames of two 16-bit samples.
constexpr uint64_t kSecond = 44100 * 4;

// Plays generated sounds and checks both what the engine reports and what reaches the raw file
// that mix() reads. Mixing runs on while a test does its checks, so positions are byte offsets in
// a growing file: a test notes the size, makes a change, and often skips a quarter second (kSecond
// / 4) of older buffers before it measures. Finish callbacks are awaited by polling update(). The
// fixture opens and closes the engine around each of its tests, while the fallback test at the end
// does both itself.
TEST_F(DiskAudioTest, EffectIsReallyMixed) {
    const std::string path = tone("beep.wav", 0.5, 0.5);
    const uint64_t start = mix().size();
    const int id = AudioEngine::play2d(path, true, 1.0f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kPlaying);
    uint64_t heard = 0;
    ASSERT_TRUE(mix().waitForSound(start, 1000, &heard));
    // Half of full scale, give or take the mixer's resampling.
    EXPECT_NEAR(mix().peakOver(heard, kSecond / 4), 16384, 1200);
}

TEST_F(DiskAudioTest, MissingOrUnplayableFilesGiveTheInvalidId) {
    const auto text = dir_ / "notes.wav";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine opens the file.
    std::ofstream(text) << "not a sound";
    std::ofstream(dir_ / "empty.mp3").flush();
    const std::string cases[] = {
        "",
        "sounds/no_such_sound.mp3",
        (dir_ / "missing.wav").string(),
        text.string(),
        (dir_ / "empty.mp3").string(),
        dir_.string(),  // a folder
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(AudioEngine::play2d(path, false, 1.0f), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_FALSE(AudioEngine::preload(path));
    }
    // A failed play must not leave a channel counted as playing.
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(DiskAudioTest, InvalidAndUnknownIdsAreHarmless) {
    for (int id : {AudioEngine::INVALID_AUDIO_ID, 12345, -7}) {
        SCOPED_TRACE(id);
        AudioEngine::stop(id);
        AudioEngine::pause(id);
        AudioEngine::resume(id);
        AudioEngine::setVolume(id, 0.5f);
        // Fails the test if it is ever called; the update() after the loop gives a wrongly stored
        // callback its chance to run.
        AudioEngine::setFinishCallback(id, [](int, const std::string&) { FAIL(); });
        EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
        EXPECT_EQ(AudioEngine::getVolume(id), 0.0f);
        EXPECT_EQ(AudioEngine::getCurrentTime(id), AudioEngine::TIME_UNKNOWN);
        EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::TIME_UNKNOWN);
        EXPECT_FALSE(AudioEngine::setCurrentTime(id, 1.0f));
        EXPECT_FALSE(AudioEngine::isLoop(id));
        EXPECT_EQ(AudioEngine::getPath(id), "");
    }
    AudioEngine::update();
}

TEST_F(DiskAudioTest, StatesThroughPauseResumeAndStop) {
    const std::string path = tone("loop.wav", 0.3);
    // Looped, so the 0.3 s tone cannot end by itself and turn invalid between the state checks.
    const int id = AudioEngine::play2d(path, true, 0.8f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(AudioEngine::isLoop(id));
    EXPECT_EQ(AudioEngine::getPath(id), path);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.8f);

    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kPaused);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kPlaying);
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kPaused);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kPlaying);

    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
    // A new play gets a new id, even on the freed channel.
    const int next = AudioEngine::play2d(path, true, 1.0f);
    EXPECT_NE(next, id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
    EXPECT_EQ(AudioEngine::getState(next), AudioState::kPlaying);
}

TEST_F(DiskAudioTest, PausedMixIsSilentUntilResumed) {
    const int id = AudioEngine::play2d(tone("loop.wav", 0.3), true, 1.0f);
    // Sound must be heard first, or the silence measured later would prove nothing about the
    // pause.
    ASSERT_TRUE(mix().waitForSound(0));
    AudioEngine::pauseAll();
    // Buffers mixed before the pause may still be on their way to the file.
    const uint64_t settled = mix().size() + kSecond / 4;
    EXPECT_EQ(mix().peakOver(settled, kSecond), 0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kPaused);

    AudioEngine::resumeAll();
    // Searches from the current end of the file, so sound written before the pause cannot satisfy
    // it.
    EXPECT_TRUE(mix().waitForSound(mix().size()));
}

TEST_F(DiskAudioTest, VolumeScalesTheMixAndIsClamped) {
    // Starting at volume 0 shows that the volume given to play2d already applies to the mix,
    // before any setVolume.
    const int id = AudioEngine::play2d(tone("loop.wav", 0.3, 0.5), true, 0.0f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    const uint64_t start = mix().size() + kSecond / 4;
    EXPECT_EQ(mix().peakOver(start, kSecond), 0);

    AudioEngine::setVolume(id, 0.5f);
    const uint64_t half = mix().size() + kSecond / 4;
    // Amplitude and volume multiply: 0.5 * 0.5 * 32767 is about 8192.
    EXPECT_NEAR(mix().peakOver(half, kSecond), 8192, 800);

    // Pairs of the volume given and the volume kept: 1.5 drops to 1, -0.5 rises to 0, and 0.25,
    // inside the range, stays as it is.
    const std::pair<float, float> clamped[] = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& [given, kept] : clamped) {
        AudioEngine::setVolume(id, given);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), kept);
    }
    // The clamp holds for the volume passed to play2d as well, not just for setVolume.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(AudioEngine::play2d(tone("b.wav", 0.3), true, 7.0f)), 1.0f);
}

TEST_F(DiskAudioTest, EndedEffectTurnsInvalidAndCallsItsFinishCallbackOnUpdate) {
    const std::string path = tone("short.wav", 0.05);
    std::vector<std::pair<int, std::string>> finished;
    const int ended = AudioEngine::play2d(path, false, 1.0f);
    const int stopped = AudioEngine::play2d(path, false, 1.0f);
    ASSERT_NE(ended, AudioEngine::INVALID_AUDIO_ID);
    // Both sounds get the same callback, so the recorded id tells which of them reported.
    for (int id : {ended, stopped}) {
        AudioEngine::setFinishCallback(
            id, [&](int audioId, const std::string& name) { finished.emplace_back(audioId, name); });
    }
    AudioEngine::stop(stopped);  // stopping is not finishing
    // The predicate calls update() on each poll because the callback is delivered from there;
    // waiting without it would leave the list empty.
    ASSERT_TRUE(audio_test::waitUntil([&] {
        AudioEngine::update();
        return !finished.empty();
    }));
    EXPECT_EQ(AudioEngine::getState(ended), AudioState::kInvalid);
    // One more update shows that the callback fires once, and that the stopped sound does not
    // report late.
    AudioEngine::update();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, ended);
    EXPECT_EQ(finished[0].second, path);
}

TEST_F(DiskAudioTest, FinishCallbackMayPlayTheNextSound) {
    const std::string path = tone("short.wav", 0.05);
    int next = AudioEngine::INVALID_AUDIO_ID;
    const int first = AudioEngine::play2d(path, false, 1.0f);
    // The callback starts a sound from inside update(), so the engine must cope with its own
    // records changing while it delivers callbacks. The new sound loops, so it is still playing
    // when its state is checked.
    AudioEngine::setFinishCallback(
        first, [&](int, const std::string& name) { next = AudioEngine::play2d(name, true); });
    ASSERT_TRUE(audio_test::waitUntil([&] {
        AudioEngine::update();
        return next != AudioEngine::INVALID_AUDIO_ID;
    }));
    EXPECT_EQ(AudioEngine::getState(next), AudioState::kPlaying);
}

TEST_F(DiskAudioTest, ManyEffectsAtOnceBeyondTheFirstChannels) {
    const auto path = (dir_ / "level.wav").string();
    audio_test::writeLevelWav(path, 0.3, 0.01);
    std::set<int> ids;
    for (int i = 0; i < 40; ++i) ids.insert(AudioEngine::play2d(path, true, 1.0f));
    // A set drops duplicates, so 40 entries mean that each play got an id of its own.
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(ids.count(AudioEngine::INVALID_AUDIO_ID), 0u);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 40);
    // Forty quiet copies (327 each) add up in the mix.
    EXPECT_TRUE(mix().waitForSound(0, 12000));
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    for (int id : ids) EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
}

TEST_F(DiskAudioTest, CurrentTimeOfAnEffectAdvancesWithTheMix) {
    const int id = AudioEngine::play2d(tone("long_effect.wav", 4.0), false, 1.0f);
    EXPECT_NEAR(AudioEngine::getDuration(id), 4.0f, 0.01f);
    // The time has to move past 0.5 s without any update() call, as it follows the mixing itself.
    ASSERT_TRUE(audio_test::waitUntil([&] { return AudioEngine::getCurrentTime(id) > 0.5f; }));
    EXPECT_LE(AudioEngine::getCurrentTime(id), 4.0f);
}

TEST_F(DiskAudioTest, SeekInAnEffectSkipsWhatCameBefore) {
    // Two loud seconds, then two silent ones.
    const auto path = (dir_ / "steps.wav").string();
    audio_test::writeLevelsWav(path, {{2.0, 0.5}, {2.0, 0.0}});
    // Played at volume 0 until the seek is done, so the loud first seconds cannot leak into the
    // part of the mix measured below.
    const int id = AudioEngine::play2d(path, false, 0.0f);
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 2.5f));
    AudioEngine::setVolume(id, 1.0f);
    const uint64_t after = mix().size() + kSecond / 4;
    EXPECT_EQ(mix().peakOver(after, kSecond), 0);

    const int again = AudioEngine::play2d(path, false, 1.0f);
    // A sound that does not loop refuses a target past its end (4.5 of 4 s) or before its start,
    // while 0 is still accepted. A looping one wraps instead, as the next test shows.
    for (float refused : {4.5f, -1.0f}) EXPECT_FALSE(AudioEngine::setCurrentTime(again, refused));
    EXPECT_TRUE(AudioEngine::setCurrentTime(again, 0.0f));
}

TEST_F(DiskAudioTest, SeekInAPausedLoopKeepsItPausedAndWrapsRound) {
    const int id = AudioEngine::play2d(tone("loop.wav", 1.0), true, 1.0f);
    // With the time standing still, the position can be compared to within a millisecond.
    AudioEngine::pause(id);
    // Pairs of the target and where it lands in the 1 s loop: whole rounds are dropped, so 1.25
    // gives 0.25 and 3.5 gives 0.5.
    const std::pair<float, float> seeks[] = {{0.75f, 0.75f}, {1.25f, 0.25f}, {3.5f, 0.5f}};
    for (const auto& [to, lands] : seeks) {
        SCOPED_TRACE(to);
        ASSERT_TRUE(AudioEngine::setCurrentTime(id, to));
        EXPECT_EQ(AudioEngine::getState(id), AudioState::kPaused);
        EXPECT_NEAR(AudioEngine::getCurrentTime(id), lands, 0.001f);
    }
    AudioEngine::resume(id);
    // The last seek left the loop at 0.5 s, so passing 0.6 s shows that it plays on from there.
    EXPECT_TRUE(audio_test::waitUntil([&] { return AudioEngine::getCurrentTime(id) > 0.6f; }));
    EXPECT_TRUE(mix().waitForSound(mix().size()));
}

TEST_F(DiskAudioTest, ALoopSeekedPlaysOnFromThereAndWrapsRoundTheWholeSound) {
    // One loud second, then one quiet second; seeked to 1.5 s: half a quiet second first.
    const auto path = (dir_ / "two_levels.wav").string();
    audio_test::writeLevelsWav(path, {{1.0, 0.6}, {1.0, 0.2}});
    const int id = AudioEngine::play2d(path, true, 1.0f);
    AudioEngine::pause(id);
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 1.5f));
    // Taken after the pause and the seek, so the search below starts beyond most of what the loud
    // opening may have written.
    const uint64_t before = mix().size();
    AudioEngine::resume(id);
    uint64_t start = 0;
    // The threshold of 1000 lies well under both levels, so start marks the first sound after the
    // resume, whichever level it has.
    ASSERT_TRUE(mix().waitForSound(before, 1000, &start));
    const uint64_t frame = 4;  // 16-bit stereo
    const auto level = [&](double from, double seconds) {
        // Turns seconds after start into a byte offset, cut down to a whole frame so that a window
        // never begins inside a sample. For example, 0.55 s is 97020 bytes, or 24255 frames.
        const auto at = [&](double t) { return start + static_cast<uint64_t>(t * kSecond) / frame * frame; };
        return mix().peakOver(at(from), at(from + seconds) - at(from));
    };
    const int quiet = static_cast<int>(0.2 * 32767), loud = static_cast<int>(0.6 * 32767);
    // Counted from start, the sound is quiet up to 0.5 s, loud to 1.5, quiet to 2.5 and loud to
    // 3.5. Each window stays 0.05 s clear of these changes, since a peak that touched a loud part
    // would hide the quiet one. The expected peaks are 6553 and 19660.
    EXPECT_NEAR(level(0.05, 0.4), quiet, 1200);
    EXPECT_NEAR(level(0.55, 0.9), loud, 1200);   // the start of the sound
    EXPECT_NEAR(level(1.55, 0.9), quiet, 1200);  // its second half, whole this time
    EXPECT_NEAR(level(2.55, 0.9), loud, 1200);
    // The seek must not shorten the reported length to the half second that was left.
    EXPECT_NEAR(AudioEngine::getDuration(id), 2.0f, 0.01f);
}

TEST_F(DiskAudioTest, UncacheStopsOnlyThatFilesSounds) {
    const std::string a = tone("a.wav", 0.3);
    const std::string b = tone("b.wav", 0.3);
    const int idA = AudioEngine::play2d(a, true);
    const int idB = AudioEngine::play2d(b, true);
    AudioEngine::uncache(a);
    EXPECT_EQ(AudioEngine::getState(idA), AudioState::kInvalid);
    EXPECT_EQ(AudioEngine::getState(idB), AudioState::kPlaying);
    // The file loads again on its next play.
    EXPECT_NE(AudioEngine::play2d(a, true), AudioEngine::INVALID_AUDIO_ID);
    // The looping sounds would never end by themselves, so a count of 0 shows that uncacheAll
    // stopped them.
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    EXPECT_NE(AudioEngine::play2d(b, false), AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(DiskAudioTest, UncacheUnusedFreesOnlyFilesNoSoundHolds) {
    const std::string ended = tone("ended.wav", 0.2);
    const std::string looping = tone("looping.wav", 0.3);
    const std::string paused = tone("paused.wav", 0.4);
    const int first = AudioEngine::play2d(ended, false);
    ASSERT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    // No update() is called here: the state turns invalid once the sound has ended, before any
    // callback is delivered.
    ASSERT_TRUE(audio_test::waitUntil([&] { return AudioEngine::getState(first) == AudioState::kInvalid; }));
    const int loop = AudioEngine::play2d(looping, true);
    const int held = AudioEngine::play2d(paused, true);
    AudioEngine::pause(held);
    // The files change on disk: only one whose data was freed plays its new length.
    for (const std::string& path : {ended, looping, paused})
        audio_test::writeSineWav(path, 1.0, 22050, 440.0, 0.5);
    // Runs after the files were rewritten, so the length of a new play tells old data from new:
    // the ended file gives 1.0 s, the looping and paused ones keep 0.3 and 0.4 s.
    AudioEngine::uncacheUnused();
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::kPlaying);
    EXPECT_EQ(AudioEngine::getState(held), AudioState::kPaused);
    // Stops its sound before returning, so no measuring play is left holding a channel.
    const auto lengthOfANewPlay = [](const std::string& path) {
        const int id = AudioEngine::play2d(path, false);
        const float seconds = AudioEngine::getDuration(id);
        AudioEngine::stop(id);
        return seconds;
    };
    EXPECT_NEAR(lengthOfANewPlay(ended), 1.0f, 0.01f);
    EXPECT_NEAR(lengthOfANewPlay(looping), 0.3f, 0.01f);
    EXPECT_NEAR(lengthOfANewPlay(paused), 0.4f, 0.01f);
}

TEST_F(DiskAudioTest, EndClosesAndTheNextPlayReopensWithNewIds) {
    const std::string path = tone("loop.wav", 0.3);
    const int before = AudioEngine::play2d(path, true);
    AudioEngine::end();
    // An empty driver name is how the engine shows that it is closed.
    EXPECT_EQ(AudioEngine::getDriverName(), "");
    EXPECT_EQ(AudioEngine::getState(before), AudioState::kInvalid);
    AudioEngine::stopAll();  // harmless while closed
    // There is no lazyInit() call in between: play2d opens the engine again by itself.
    const int after = AudioEngine::play2d(path, true);
    ASSERT_NE(after, AudioEngine::INVALID_AUDIO_ID);
    // Ids must not start over after a reopen, or an old id kept by a caller would point at a new
    // sound.
    EXPECT_NE(after, before);
    EXPECT_EQ(AudioEngine::getState(before), AudioState::kInvalid);
    EXPECT_EQ(AudioEngine::getState(after), AudioState::kPlaying);
}

TEST(AudioDeviceFallbackTest, WithoutAUsableDriverEverythingRunsSilentlyOnTheDummyOne) {
    audio_test::silenceSdlLog();
    // The driver is chosen when the engine opens, so this must come before lazyInit() and needs
    // the engine closed, as the fixture's TearDown leaves it.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    ASSERT_TRUE(AudioEngine::lazyInit());
    EXPECT_EQ(AudioEngine::getDriverName(), "dummy");
    // The process id keeps test processes that run at the same time from sharing the file.
    const auto path =
        std::filesystem::temp_directory_path() / ("maho-audio-fallback-" + std::to_string(getpid()) + ".wav");
    audio_test::writeSineWav(path, 0.2);
    const int id = AudioEngine::play2d(path.string(), true);
    EXPECT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kPlaying);
    // Closes the engine before the file is removed, which also lets a later test open it on
    // another driver.
    AudioEngine::end();
    std::filesystem::remove(path);
}

}  // namespace
