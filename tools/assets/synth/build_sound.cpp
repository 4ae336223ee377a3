// Recipe to checked MP3 file.
#include "tools/assets/synth/build_sound.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "tools/assets/synth/mp3.h"
#include "tools/assets/synth/recipe.h"
#include "tools/assets/synth/render.h"

namespace maho_synth {

namespace {

// Decoded peaks must stay below this, so a 16-bit decoder never clips.
constexpr float kDecodedPeakLimit = 0.97f;
// Bounds the encode, decode and lower-the-level loop, so a sound that never gets under the limit
// ends in an error.
constexpr int kAttempts = 4;

bool writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// WAV fields are little-endian, so the low byte goes first whatever the machine: 0x1234 is written
// as 34 12.
void put16(std::ofstream& out, uint32_t v) {
    out.put(char(v & 0xFF)).put(char((v >> 8) & 0xFF));
}
void put32(std::ofstream& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

bool writeWav(const std::filesystem::path& path, int channels, const std::vector<float>& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Two bytes for each 16-bit sample; samples counts every channel's values, not frames.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: the 44-byte header less 8 is 36, plus the
    // data.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, kSampleRate);
    // Bytes per second; stereo gives 44100 * 2 * 2 = 176400.
    put32(out, kSampleRate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamping comes before scaling, so a sample of 1.3 is stored as 32767 and does not wrap
        // round to a negative value.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<uint32_t>(v) & 0xFFFF);
    }
    return static_cast<bool>(out);
}

bool buildSound(const std::filesystem::path& recipeFile, const std::filesystem::path& outFile,
                const std::filesystem::path& wavFile, BuildReport& report, std::string& error) {
    Recipe recipe;
    if (!loadRecipe(recipeFile, recipe, error)) return false;
    Audio audio = render(recipe);
    // Written before the loop below, so the WAV holds the level as rendered, without any later
    // reduction.
    if (!wavFile.empty() && !writeWav(wavFile, audio.channels, audio.samples)) {
        error = wavFile.filename().string() + ": cannot write";
        return false;
    }
    std::filesystem::path temporary = outFile;
    // The suffix is appended to the whole name, so the temporary file lies in the same folder as
    // outFile and a plain rename can put it in place.
    temporary += ".part";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::vector<uint8_t> bytes;
        if (!encodeMp3(audio, recipe.bitrateKbps, recipe.loop, bytes, error)) return false;
        if (!writeBytes(temporary, bytes)) {
            error = temporary.filename().string() + ": cannot write";
            return false;
        }
        Audio decoded;
        int rate = 0;
        if (!decodeMp3(temporary, decoded, rate, error)) return false;
        // The decoded file must match the recipe frame for frame; a difference here does not come
        // from the level, so it fails at once without another attempt.
        if (rate != kSampleRate || decoded.channels != recipe.channels ||
            decoded.frames() != recipe.frameCount()) {
            error = recipe.name + ": decoded " + std::to_string(decoded.frames()) + " frames, " +
                    std::to_string(decoded.channels) + " channels at " + std::to_string(rate) +
                    " Hz; expected " + std::to_string(recipe.frameCount()) + " frames";
            std::filesystem::remove(temporary);
            return false;
        }
        const float peak = decoded.peak();
        if (peak < kDecodedPeakLimit) {
            std::error_code ec;
            // outFile is touched only here, after length and peak have passed, so a failed build
            // leaves the earlier file as it was.
            std::filesystem::rename(temporary, outFile, ec);
            if (ec) {
                error = outFile.filename().string() + ": cannot replace (" + ec.message() + ")";
                return false;
            }
            report = {decoded.frames(), decoded.channels, peak, bytes.size()};
            return true;
        }
        // The encoder overshot the peak: lower the level a little below the limit and try again.
        const float scale = 0.98f * kDecodedPeakLimit / peak;
        // The scaling is applied to the audio itself and adds up over the attempts. A decoded peak
        // of 1.05 gives 0.9506 / 1.05, about 0.905, which aims the next peak at 0.95.
        for (float& s : audio.samples) s *= scale;
    }
    std::filesystem::remove(temporary);
    error = recipe.name + ": the decoded peak stays at full scale";
    return false;
}

}  // namespace maho_synth
