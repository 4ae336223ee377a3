// The audio engine under churn: many short sounds started, sought, paused, stopped and ended while
// the mixer runs, past the last free channel, as a game running faster than real time does.
#include <random>
#include <set>

#include "tests/engine/audio/audio_fixture.h"

namespace {

using audio_test::DiskAudioTest;
using eng::AudioEngine;
using eng::AudioState;

// Drives the engine with 20000 random steps from a fixed seed, so the sequence of picks is the
// same on each run. Of 100 picks, 60 play, 10 stop, 10 seek, 5 pause, 5 resume and 10 read the
// time. The live set holds the ids handed out and not yet stopped or seen to be invalid, and the
// calls on a sound draw from it.
TEST_F(DiskAudioTest, ChurnPastTheLastChannelKeepsEveryIdConsistent) {
    const std::vector<std::string> paths = {tone("a.wav", 0.02), tone("b.wav", 0.2), tone("c.wav", 1.5)};
    std::mt19937 random(7);
    std::set<int> live;
    int refused = 0;
    for (int step = 0; step < 20000; ++step) {
        const int pick = static_cast<int>(random() % 100);
        if (pick < 60) {
            const int id = AudioEngine::play2d(paths[random() % paths.size()], random() % 8 == 0, 0.5f);
            if (id == AudioEngine::INVALID_AUDIO_ID) {
                ++refused;
            } else {
                live.insert(id);
            }
        } else if (!live.empty()) {
            auto it = live.begin();
            std::advance(it, random() % live.size());
            const int id = *it;
            if (pick < 70) {
                AudioEngine::stop(id);
                live.erase(it);
            } else if (pick < 80) {
                // Targets run from 0.00 to 0.99 s, so many lie past the end of the 0.02 s and 0.2
                // s tones; the result is ignored, as a refusal is fine here.
                AudioEngine::setCurrentTime(id, static_cast<float>(random() % 100) / 100.0f);
            } else if (pick < 85) {
                AudioEngine::pause(id);
            } else if (pick < 90) {
                AudioEngine::resume(id);
            } else {
                AudioEngine::getCurrentTime(id);
            }
        }
        if (step % 50 == 0) {
            AudioEngine::update();
            // Between sweeps the set may hold ids of sounds that have ended, so the calls above
            // also meet stale ids.
            for (auto it = live.begin(); it != live.end();) {
                it = AudioEngine::getState(*it) == AudioState::kInvalid ? live.erase(it) : std::next(it);
            }
        }
        if (step % 5000 == 4999) AudioEngine::uncache(paths[0]);
    }
    EXPECT_GT(refused, 0);  // the channels really ran out
    EXPECT_LE(AudioEngine::getPlayingAudioCount(), 128);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

}  // namespace
