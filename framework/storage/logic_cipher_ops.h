// The eight reversible word operations of the scrambler and the bit toggle they share.
#pragma once

#include <cstdint>

namespace ccx {

/// Flips, for each of the four low nibbles v of k, bit v of x, and for each of the four high
/// nibbles, bit 16 + v. A bit named twice comes back unchanged; the operation is its own inverse.
uint32_t toggleBits(uint32_t x, uint32_t k);

/// The forward form of operation op (low three bits used) on data word x with key word k.
uint32_t invokeEncode(uint32_t op, uint32_t x, uint32_t k);
/// The inverse form: invokeDecode(op, invokeEncode(op, x, k), k) == x for every op, x and k.
uint32_t invokeDecode(uint32_t op, uint32_t y, uint32_t k);

}  // namespace ccx
