// The director's main loop does the audio engine's bookkeeping: ended sounds call back without
// anyone calling update, also while the director is paused or in the background.
#include "engine/core/frame_hooks.h"
#include "engine/scene/director.h"
#include "tests/engine/audio/audio_fixture.h"

namespace {

using audio_test::DiskAudioTest;
using eng::AudioEngine;
using eng::Director;

// Drives the director's frames by hand and watches what the audio engine does in them. Each test
// starts from a reset director on top of the disk audio fixture. The tests cover the finish
// callback in three director states, and the engine's update hook across closing and reopening the
// device.
class MainLoopAudioTest : public DiskAudioTest {
  protected:
    void SetUp() override {
        DiskAudioTest::SetUp();
        Director::getInstance()->reset();
    }
    void TearDown() override {
        Director* director = Director::getInstance();
        // A failed assertion can leave a test while the director is paused or stopped, so both are
        // undone here before the reset.
        director->resume();
        director->startAnimation();
        director->reset();
        DiskAudioTest::TearDown();
    }
};

TEST_F(MainLoopAudioTest, EndedSoundsCallBackFromTheDirectorsFrames) {
    const std::string path = tone("short.wav", 0.05);
    Director* director = Director::getInstance();
    enum class Mode { kRunning, kPaused, kInBackground };
    for (Mode mode : {Mode::kRunning, Mode::kPaused, Mode::kInBackground}) {
        SCOPED_TRACE(static_cast<int>(mode));
        if (mode == Mode::kPaused) director->pause();
        if (mode == Mode::kInBackground) director->stopAnimation();
        int finished = 0;
        const int id = AudioEngine::play2d(path, false, 1.0f);
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++finished; });
        // The wait pumps the loop itself, a frame per poll, until the callback has run.
        ASSERT_TRUE(audio_test::waitUntil([&] {
            director->mainLoop();
            return finished > 0;
        }));
        // One more frame would expose a callback that fires twice.
        director->mainLoop();
        EXPECT_EQ(finished, 1);
        director->resume();
        director->startAnimation();
    }
}

TEST_F(MainLoopAudioTest, TheEngineJoinsTheLoopWhileItsDeviceIsOpen) {
    EXPECT_TRUE(eng::FrameHooks::contains(&AudioEngine::update));
    AudioEngine::end();
    EXPECT_FALSE(eng::FrameHooks::contains(&AudioEngine::update));
    // Opening the device again must put the hook back after end() took it out.
    ASSERT_TRUE(AudioEngine::lazyInit());
    EXPECT_TRUE(eng::FrameHooks::contains(&AudioEngine::update));
}

}  // namespace
