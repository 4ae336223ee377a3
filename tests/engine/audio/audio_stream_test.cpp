// Long tracks: streamed one at a time and seekable; a second one at once still plays; MP3 files.
#include <filesystem>

#include "tests/engine/audio/audio_fixture.h"

namespace {

using audio_test::DiskAudioTest;
using eng::AudioEngine;
using eng::AudioState;

// Plays tones of 10.5 to 12 seconds, long enough for the engine to stream them, and checks that
// they answer to seek, pause, volume and stop as short effects do. Further tests play two long
// tracks at once, let one run out, and decode an MP3 from the build. Positions in the mix are
// bytes, where 44100 * 4 is one second.
TEST_F(DiskAudioTest, LongTrackIsStreamedAndSeekable) {
    const std::string path = tone("track.wav", 12.0);
    const int id = AudioEngine::play2d(path, true, 1.0f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(AudioEngine::getDuration(id), 12.0f, 0.05f);
    ASSERT_TRUE(mix().waitForSound(0));

    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 7.0f));
    const float now = AudioEngine::getCurrentTime(id);
    // Mixing goes on between the two calls, so the time may already be past 7 s but must not have
    // reached the end.
    EXPECT_GE(now, 7.0f);
    EXPECT_LT(now, 12.0f);
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, -1.0f));

    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kPaused);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kPlaying);
    AudioEngine::setVolume(id, 0.0f);
    // Skips a quarter second of mix, for buffers made before the volume changed.
    const uint64_t silent = mix().size() + 44100;
    EXPECT_EQ(mix().peakOver(silent, 44100 * 4), 0);
}

TEST_F(DiskAudioTest, SecondLongTrackPlaysBesideTheStream) {
    // At amplitude 0.01 this track peaks near 327, far below the 8000 waited for, so only the
    // second one, near 16384, can reach it.
    const std::string first = tone("first.wav", 11.0, 0.01);
    const std::string second = tone("second.wav", 11.0, 0.5);
    const int streamed = AudioEngine::play2d(first, true, 1.0f);
    const int beside = AudioEngine::play2d(second, true, 1.0f);
    ASSERT_NE(streamed, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(beside, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(streamed), AudioState::kPlaying);
    EXPECT_EQ(AudioEngine::getState(beside), AudioState::kPlaying);
    EXPECT_TRUE(mix().waitForSound(0, 8000));  // the loud one is heard
    // Both seek, whether streamed or decoded into memory.
    EXPECT_TRUE(AudioEngine::setCurrentTime(streamed, 2.0f));
    EXPECT_TRUE(AudioEngine::setCurrentTime(beside, 2.0f));
    EXPECT_NEAR(AudioEngine::getDuration(beside), 11.0f, 0.01f);

    // With the stream free again, long tracks keep playing.
    AudioEngine::stop(streamed);
    // The second track still plays at this point, so the new one must start without disturbing it.
    const int next = AudioEngine::play2d(first, false, 1.0f);
    EXPECT_EQ(AudioEngine::getState(next), AudioState::kPlaying);
    EXPECT_EQ(AudioEngine::getState(beside), AudioState::kPlaying);
}

TEST_F(DiskAudioTest, StreamedTrackThatEndsTurnsInvalid) {
    const int id = AudioEngine::play2d(tone("track.wav", 10.5), false, 1.0f);
    // Leaves 0.2 s of a track that does not loop, so the end comes soon without mixing all of it.
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 10.3f));
    bool finished = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    EXPECT_TRUE(audio_test::waitUntil([&] {
        AudioEngine::update();
        return finished;
    }));
    EXPECT_EQ(AudioEngine::getState(id), AudioState::kInvalid);
}

TEST_F(DiskAudioTest, BuiltMp3SoundIsMixed) {
    std::filesystem::path mp3;
    std::error_code error;
    // With the error_code overload a missing folder gives an empty iteration instead of an
    // exception, and the test is then skipped. The order of entries is unspecified, so any MP3
    // must do.
    for (const auto& entry : std::filesystem::directory_iterator(MAHO_BUILT_SOUNDS_DIR, error)) {
        if (entry.path().extension() == ".mp3") {
            mp3 = entry.path();
            break;
        }
    }
    if (mp3.empty()) GTEST_SKIP() << "no MP3 in the build's resources/sounds (built with the assets)";
    // Looped, so even a very short sound keeps playing until it is found in the mix.
    const int id = AudioEngine::play2d(mp3.string(), true, 1.0f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_GT(AudioEngine::getDuration(id), 0.0f);
    EXPECT_TRUE(mix().waitForSound(0));
}

}  // namespace
