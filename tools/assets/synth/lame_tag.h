// The LAME tag in the first frame of an MP3 file: it tells a decoder how many samples of encoder
// delay to drop at the start and of padding at the end, which is what makes playback gapless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace maho_synth {

/// Where the gapless fields of a file's LAME tag are, and their values.
struct LameTag {
    size_t delayOffset = 0;  ///< offset of the three bytes holding delay and padding
    size_t crcOffset = 0;    ///< offset of the tag's own CRC (over every byte of the frame before it)
    int delay = 0;           ///< samples the decoder drops at the start (besides its own delay)
    int padding = 0;         ///< samples it drops at the end
};

/// Finds the LAME tag in the first frame; false when there is none.
bool readLameTag(const std::vector<uint8_t>& file, LameTag& tag);

/// Rewrites the delay and padding (each at most 4095) and the tag's CRC. False when the file has
/// no LAME tag, its CRC does not match what it covers, or a value does not fit.
bool writeLameGapless(std::vector<uint8_t>& file, int delay, int padding);

/// CRC-16 as the LAME tag uses it (polynomial 0x8005, reflected, starting at 0).
uint16_t lameCrc16(const uint8_t* data, size_t size);

}  // namespace maho_synth
