// Test fixture: the audio engine opened on SDL's disk driver, writing into a temporary folder.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_engine.h"
#include "tests/engine/audio/disk_audio.h"

namespace audio_test {

/// SDL announces the disk driver on standard error at its highest priority; tests keep quiet.
inline void silenceSdlLog() {
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
}

class DiskAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "maho-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        silenceSdlLog();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir_ / "mix.raw").c_str(), 1);
        // A delay of 1 ms per buffer still mixes many times faster than real time, and keeps the file
        // small: with no delay the driver writes gigabytes while a test waits for a state.
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        ASSERT_TRUE(eng::AudioEngine::lazyInit());
        ASSERT_EQ(eng::AudioEngine::getDriverName(), "disk");
    }
    void TearDown() override {
        eng::AudioEngine::end();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    /// A tone written into the temporary folder; its full path.
    std::string tone(const std::string& name, double seconds, double amplitude = 0.5) {
        const auto path = dir_ / name;
        writeSineWav(path, seconds, 22050, 440.0, amplitude);
        return path.string();
    }
    DiskMix mix() const { return DiskMix(dir_ / "mix.raw"); }

    std::filesystem::path dir_;
};

}  // namespace audio_test
