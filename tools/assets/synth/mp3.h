// MP3 files: encoding with libmp3lame (gapless information written), decoding with libmpg123.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assets/synth/render.h"

namespace maho_synth {

/// Encodes audio (44.1 kHz, 1 or 2 channels, samples in [-1, 1]) as constant-bitrate MP3 with a
/// LAME tag and no ID3 tag. With loop set, the encoder is also fed the end of the audio before
/// its start and its start after its end, and the tag's delay and padding cover that extra, so
/// a gapless decoder plays exactly the audio while the frames at both ends were encoded as part
/// of the endless loop: the join is as clean as the rest of the file.
bool encodeMp3(const Audio& audio, int bitrateKbps, bool loop, std::vector<uint8_t>& file,
               std::string& error);

/// Decodes a file with gapless decoding (encoder delay and padding removed) to float samples.
bool decodeMp3(const std::filesystem::path& path, Audio& audio, int& sampleRate, std::string& error);

}  // namespace maho_synth
