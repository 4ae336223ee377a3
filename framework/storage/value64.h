// A 64-bit unsigned value kept as two 32-bit words, low word first.
#pragma once

#include <cstdint>

namespace ccx {

/// A plain 64-bit value of two words. Read as a byte string, its eight bytes are the low word's
/// four bytes (least significant first) followed by the high word's.
struct CCxValue64 {
    uint32_t lo = 0;
    uint32_t hi = 0;

    static CCxValue64 fromU64(uint64_t value) {
        return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
    }
    uint64_t toU64() const { return (static_cast<uint64_t>(hi) << 32) | lo; }
    friend bool operator==(const CCxValue64&, const CCxValue64&) = default;
};

}  // namespace ccx
