// Test support: WAV files made in code, and the disk audio driver's output read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace audio_test {

/// Writes a 16-bit mono PCM WAV of a sine tone; amplitude in [0, 1].
void writeSineWav(const std::filesystem::path& path, double seconds, int frequency = 22050,
                  double hertz = 440.0, double amplitude = 0.5);

/// Writes a 16-bit mono PCM WAV holding one constant level in [-1, 1]: copies of it add up the
/// same whatever their phase.
void writeLevelWav(const std::filesystem::path& path, double seconds, double level, int frequency = 22050);
/// As writeLevelWav, with one level after another: (seconds, level) pairs.
void writeLevelsWav(const std::filesystem::path& path, const std::vector<std::pair<double, double>>& steps,
                    int frequency = 22050);

/// Polls `done` until it holds or `seconds` of real time pass (the disk driver mixes on its own
/// thread, faster than real time). True when it held.
bool waitUntil(const std::function<bool()>& done, double seconds = 10.0);

/// The mix the disk driver writes (16-bit samples, as the engine opens the device).
class DiskMix {
  public:
    explicit DiskMix(std::filesystem::path file) : file_(std::move(file)) {}
    /// Bytes written so far.
    uint64_t size() const;
    /// The largest absolute sample value in `bytes` bytes from `offset` (0 for silence), once
    /// they are written; -1 when they were not in time.
    int peakOver(uint64_t offset, uint64_t bytes) const;
    /// Waits until a sample louder than `level` appears after `offset`; `at` receives an offset
    /// at or a little before it.
    bool waitForSound(uint64_t offset, int level = 1000, uint64_t* at = nullptr) const;

  private:
    int peakIn(uint64_t offset, uint64_t bytes) const;
    std::filesystem::path file_;
};

}  // namespace audio_test
