// The whole making of one sound file from its recipe, as the resource build runs it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace maho_synth {

/// What was made, for the build's log and for checks.
struct BuildReport {
    size_t frames = 0;
    int channels = 0;
    float decodedPeak = 0;
    size_t bytes = 0;
};

/// Renders the recipe, encodes it to outFile and checks the result by decoding it: the decoded
/// length must be exactly the recipe's and the decoded peak below full scale (when the encoder
/// overshoots, the level is lowered and the sound encoded again). The file is replaced only
/// when everything succeeded. When wavFile is not empty the rendered audio is also written there
/// as 16-bit WAV, for listening.
bool buildSound(const std::filesystem::path& recipeFile, const std::filesystem::path& outFile,
                const std::filesystem::path& wavFile, BuildReport& report, std::string& error);

/// Writes interleaved float samples as a 16-bit PCM WAV file.
bool writeWav(const std::filesystem::path& path, int channels, const std::vector<float>& samples);

}  // namespace maho_synth
