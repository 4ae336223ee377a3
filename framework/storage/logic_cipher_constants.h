// The fixed constants of the scrambler, the passcode fold and the digest, all in one place.
//
// Every save file ever written depends on these values: changing any of them makes existing
// save files unreadable (their digests no longer match and their values no longer unscramble).
// The frozen vectors in tests/framework/storage/cipher_vector_test.cpp fail on any change.
#pragma once

#include <array>
#include <cstdint>

namespace ccx::cipher_constants {

// Scrambler state update: the masks XORed into the first two state words before they toggle
// the bits of the processed pair of words. Each names eight different bits per half and the two
// share none, so a zero state still yields a toggled pair whose bytes do not cancel each other.
inline constexpr uint32_t kStateMaskA = 0x7D2B4E81u;
inline constexpr uint32_t kStateMaskB = 0x3A6C05F9u;
// Byte walk of the state update: XORed into the 3-bit index of the selector byte.
inline constexpr uint8_t kSelectorMask = 0x5u;
// Word flips of the state update: the fallback mask for offsets beyond the last word (<= 76).
inline constexpr uint8_t kOffsetMask = 0x3Fu;
static_assert(kSelectorMask <= 7 && kOffsetMask <= 76);

// Passcode fold: where each of the four passes starts in the eight bytes (above 7 acts as 0).
// Folding an 8-byte seed is a linear map; four passes can never make it one-to-one, and these
// starts lose the least (one byte's worth of the seed).
inline constexpr std::array<uint8_t, 4> kPasscodeStarts = {0, 1, 3, 7};

// Digest: initial value, the five distinct byte offsets every input byte is folded into, and
// the walk of the position (step plus the byte index modulo the modulus, masked).
inline constexpr uint64_t kDigestInitial = 0x7F4A7C159E3779B9ull;
inline constexpr std::array<uint8_t, 5> kDigestOffsets = {0, 2, 3, 5, 7};
inline constexpr uint32_t kDigestModulus = 7;
inline constexpr uint32_t kDigestMask = 3;
inline constexpr uint32_t kDigestStep = 1;

constexpr bool offsetsDistinct() {
    for (size_t i = 0; i < kDigestOffsets.size(); ++i) {
        if (kDigestOffsets[i] > 7) return false;
        for (size_t j = i + 1; j < kDigestOffsets.size(); ++j) {
            if (kDigestOffsets[i] == kDigestOffsets[j]) return false;
        }
    }
    return true;
}
// Distinct offsets within one 8-byte block guarantee that a change of one byte changes the digest.
static_assert(offsetsDistinct());
static_assert(kDigestModulus > 0);

}  // namespace ccx::cipher_constants
