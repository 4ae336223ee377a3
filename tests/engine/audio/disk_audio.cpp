// Test support: WAV files made in code, and the disk audio driver's output read back.
#include "tests/engine/audio/disk_audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace audio_test {
namespace {

// Builds 16-bit mono WAV files from a function of the frame index, and measures the peak level in
// a raw sample file that may still be growing. The sine and level writers all end in writeWav,
// which puts out the header and then one sample per frame. The public queries poll the file size
// through waitUntil and read samples only once enough bytes are there. Offsets count bytes and are
// rounded down to even, so that reading starts on a whole sample.
void put32(std::ofstream& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void put16(std::ofstream& out, uint16_t value) {
    out.put(static_cast<char>(value & 0xFF));
    out.put(static_cast<char>(value >> 8));
}

void writeWav(const std::filesystem::path& path, double seconds, int frequency,
              const std::function<double(uint32_t)>& sampleAt) {
    // The fraction of a frame is dropped: 0.05 s at 22050 Hz gives 1102 frames, not 1102.5. The
    // header sizes and the sample loop share this count, so they agree.
    const auto frames = static_cast<uint32_t>(seconds * frequency);
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk head: 44 header bytes less 8 is 36.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(frequency));
    put32(out, static_cast<uint32_t>(frequency) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        // Clamping comes before the narrowing to 16 bits, where a louder value would wrap round. A
        // value of 0.5 becomes 16384.
        const double value = std::clamp(sampleAt(i), -1.0, 1.0) * 32767.0;
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value))));
    }
}

}  // namespace

void writeSineWav(const std::filesystem::path& path, double seconds, int frequency, double hertz,
                  double amplitude) {
    writeWav(path, seconds, frequency,
             [&](uint32_t i) { return amplitude * std::sin(2.0 * M_PI * hertz * i / frequency); });
}

void writeLevelWav(const std::filesystem::path& path, double seconds, double level, int frequency) {
    writeLevelsWav(path, {{seconds, level}}, frequency);
}

void writeLevelsWav(const std::filesystem::path& path, const std::vector<std::pair<double, double>>& steps,
                    int frequency) {
    double seconds = 0;
    for (const auto& step : steps) seconds += step.first;
    writeWav(path, seconds, frequency, [&](uint32_t i) {
        double end = 0;
        for (const auto& [length, level] : steps) {
            end += length;
            // A frame on the border belongs to the next step: with two steps of 1 s at 22050 Hz,
            // frame 22050 takes the second level.
            if (i < end * frequency) return level;
        }
        return steps.empty() ? 0.0 : steps.back().second;
    });
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // The time is checked after the condition, so `done` runs at least once even with a limit
        // of 0.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

uint64_t DiskMix::size() const {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file_, error);
    // A file that cannot be measured, such as one not created yet, counts as empty, so the waits
    // go on polling.
    return error ? 0 : bytes;
}

int DiskMix::peakOver(uint64_t offset, uint64_t bytes) const {
    offset &= ~uint64_t{1};
    if (!waitUntil([&] { return size() >= offset + bytes; })) return -1;
    return peakIn(offset, bytes);
}

bool DiskMix::waitForSound(uint64_t offset, int level, uint64_t* at) const {
    // The file grows while it is read: look at bounded pieces, on from where the last look ended.
    constexpr uint64_t kPiece = 64 * 1024;
    uint64_t cursor = offset & ~uint64_t{1};
    return waitUntil([&] {
        const uint64_t end = size();
        // One poll reads at most 64 pieces, 4 MiB, before the deadline is looked at again. Only
        // full pieces are read; the cursor keeps its place between polls.
        for (int pieces = 0; cursor + kPiece <= end && pieces < 64; ++pieces, cursor += kPiece) {
            if (peakIn(cursor, kPiece) > level) {
                if (at) *at = cursor;
                return true;
            }
        }
        return false;
    });
}

int DiskMix::peakIn(uint64_t offset, uint64_t bytes) const {
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<char> data(bytes);
    in.read(data.data(), static_cast<std::streamsize>(bytes));
    const auto got = static_cast<size_t>(in.gcount());
    int peak = 0;
    for (size_t i = 0; i + 1 < got; i += 2) {
        const auto sample = static_cast<int16_t>(
            static_cast<uint8_t>(data[i]) | (static_cast<uint16_t>(static_cast<uint8_t>(data[i + 1])) << 8));
        // Widened to int first, so that -32768 has an absolute value that fits.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

}  // namespace audio_test
