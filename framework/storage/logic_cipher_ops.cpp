// The eight reversible word operations of the scrambler.
#include "framework/storage/logic_cipher_ops.h"

#include <bit>

namespace ccx {
namespace {

// Supplies the word operations that the cipher picks by number, each with an inverse under the
// same number. The encode and decode switches must change together, since a decode run undoes the
// encode steps in reverse order with the same key words. Operations 5, 6 and 7 are their own
// inverses.
uint16_t high(uint32_t x) {
    return static_cast<uint16_t>(x >> 16);
}
uint16_t low(uint32_t x) {
    return static_cast<uint16_t>(x);
}
uint32_t join(uint16_t hi, uint16_t lo) {
    return (static_cast<uint32_t>(hi) << 16) | lo;
}
uint32_t reverseBytes(uint32_t x) {
    return (x >> 24) | ((x >> 8) & 0xFF00u) | ((x << 8) & 0xFF0000u) | (x << 24);
}

}  // namespace

uint32_t toggleBits(uint32_t x, uint32_t k) {
    // With x = 0 and k = 0x21 the low nibbles are 1, 2, 0, 0: bits 1 and 2 are set and bit 0 flips
    // twice, giving 6. The four zero high nibbles cancel too.
    for (int n = 0; n < 4; ++n) x ^= 1u << ((k >> (4 * n)) & 0xFu);
    for (int n = 4; n < 8; ++n) x ^= 1u << (16 + ((k >> (4 * n)) & 0xFu));
    return x;
}

uint32_t invokeEncode(uint32_t op, uint32_t x, uint32_t k) {
    switch (op & 7u) {
        case 0:
            return x ^ k;
        case 1:
            return x + k;
        case 2:
            // The halves swap places and each sum wraps at 16 bits, with no carry between them.
            // For x = 0x0001FFFF and k = 0x00010002 the result is 0x00000003.
            return join(low(x) + high(k), high(x) + low(k));
        case 3:
            return std::rotr(x, static_cast<int>(k % 32));
        case 4:
            return join(std::rotr(low(x), static_cast<int>(high(k) % 16)),
                        std::rotr(high(x), static_cast<int>(low(k) % 16)));
        case 5:
            return reverseBytes(x);
        case 6:
            return ~x;
        default:
            return toggleBits(x, k);
    }
}

uint32_t invokeDecode(uint32_t op, uint32_t y, uint32_t k) {
    switch (op & 7u) {
        case 0:
            return y ^ k;
        case 1:
            return y - k;
        case 2:
            // The low half of y came from the high half of x plus low(k), so it is restored first:
            // 0x00000003 turns back into 0x0001FFFF.
            return join(low(y) - low(k), high(y) - high(k));
        case 3:
            return std::rotl(y, static_cast<int>(k % 32));
        case 4:
            return join(std::rotl(low(y), static_cast<int>(low(k) % 16)),
                        std::rotl(high(y), static_cast<int>(high(k) % 16)));
        case 5:
            return reverseBytes(y);
        case 6:
            return ~y;
        default:
            return toggleBits(y, k);
    }
}

}  // namespace ccx
