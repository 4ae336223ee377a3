// One scrambler run over a block of 32-bit words, keyed by two passcodes.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/storage/value64.h"

namespace ccx {

/// Scrambles (or unscrambles) one source block word by word. After every word the 80-byte state
/// is stirred with the pair (plain word, scrambled word), so a decode run begun with the same
/// passcodes restores exactly what an encode run produced.
///
/// Use: `begin` once, then any number of `encode` calls or any number of `decode` calls (not
/// mixed), each continuing where the last one stopped; a further `begin` starts over.
class CCxALogicCipher {
public:
    static constexpr unsigned kStateSize = 80;

    CCxALogicCipher() = default;
    CCxALogicCipher(const CCxALogicCipher&) = delete;
    CCxALogicCipher& operator=(const CCxALogicCipher&) = delete;

    /// Starts a run over source[0, length). Fails, changing nothing, unless length is a positive
    /// multiple of 4 below 2^31 and source and both passcodes are given.
    bool begin(const void* source, unsigned length, const CCxValue64* passA, const CCxValue64* passB);
    /// Scrambles up to length bytes from the cursor into destination (which may be the cursor
    /// itself but must not otherwise overlap the source range). Returns the bytes processed, 0 on
    /// failure.
    unsigned encode(void* destination, unsigned length);
    /// The inverse of `encode`, with the same checks.
    unsigned decode(void* destination, unsigned length);

    /// Bytes of the source not processed yet.
    unsigned getRemaining() const { return remaining_; }

    /// Stirs the state with the pair of words (a, b).
    static void updateState(uint8_t* state, uint32_t a, uint32_t b);

private:
    bool checkCall(const void* destination, unsigned length) const;

    std::unique_ptr<uint8_t[]> state_;
    const uint8_t* cursor_ = nullptr;
    unsigned remaining_ = 0;
};

}  // namespace ccx
