// Reading and patching the LAME tag. Layout after the "Info"/"Xing" word: flags, frame count,
// byte count, 100-byte seek table and quality (120 bytes in all, as LAME writes every field),
// then the LAME extension: version (9), revision (1), low-pass (1), replay gain (8), flags (1),
// bitrate (1), delay and padding (3, 12 bits each), and further fields up to the CRC at 34.
#include "tools/assets/synth/lame_tag.h"

#include <algorithm>
#include <cstring>

namespace maho_synth {

namespace {

constexpr size_t kXingFields = 120;
constexpr size_t kDelayInExtension = 21;
constexpr size_t kCrcInExtension = 34;

uint32_t readBE32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

uint16_t lameCrc16(const uint8_t* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

bool readLameTag(const std::vector<uint8_t>& file, LameTag& tag) {
    // The tag sits in the first frame, after the 4-byte header and the side information.
    const size_t searchEnd = std::min<size_t>(file.size(), 64);
    for (size_t at = 4; at + 4 <= searchEnd; ++at) {
        if (std::memcmp(&file[at], "Info", 4) != 0 && std::memcmp(&file[at], "Xing", 4) != 0) continue;
        if (at + 8 > file.size() || readBE32(&file[at + 4]) != 0x0F) return false;  // all four fields present
        const size_t extension = at + kXingFields;
        if (extension + kCrcInExtension + 2 > file.size() || std::memcmp(&file[extension], "LAME", 4) != 0)
            return false;
        tag.delayOffset = extension + kDelayInExtension;
        tag.crcOffset = extension + kCrcInExtension;
        const uint8_t* p = &file[tag.delayOffset];
        tag.delay = (p[0] << 4) | (p[1] >> 4);
        tag.padding = ((p[1] & 0x0F) << 8) | p[2];
        return true;
    }
    return false;
}

bool writeLameGapless(std::vector<uint8_t>& file, int delay, int padding) {
    LameTag tag;
    if (!readLameTag(file, tag) || delay < 0 || padding < 0 || delay > 4095 || padding > 4095) return false;
    const uint16_t stored = uint16_t((file[tag.crcOffset] << 8) | file[tag.crcOffset + 1]);
    if (lameCrc16(file.data(), tag.crcOffset) != stored) return false;
    file[tag.delayOffset] = uint8_t(delay >> 4);
    file[tag.delayOffset + 1] = uint8_t(((delay & 0x0F) << 4) | (padding >> 8));
    file[tag.delayOffset + 2] = uint8_t(padding & 0xFF);
    const uint16_t crc = lameCrc16(file.data(), tag.crcOffset);
    file[tag.crcOffset] = uint8_t(crc >> 8);
    file[tag.crcOffset + 1] = uint8_t(crc & 0xFF);
    return true;
}

}  // namespace maho_synth
