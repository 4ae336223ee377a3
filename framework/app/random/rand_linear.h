// The framework's linear congruential generator: a small, fast, seedable sequence for the screens.
#pragma once

#include <cstdint>

namespace ccx {

/// A 32-bit linear congruential generator (x' = 1664525 x + 1013904223 mod 2^32). Cheap and
/// repeatable; not for the rules (they draw from the 48-bit sequence) and never for secrets.
/// `ref()` is the process-wide instance that start-up seeds; other instances are independent.
/// Main thread only for the shared instance.
class RandLinear {
  public:
    /// The process-wide generator, created on first use and kept until the process ends.
    static RandLinear& ref();

    explicit RandLinear(uint32_t seed = 1) : state_(seed) {}

    /// Sets the state to `seed`: the sequence after it is always the same.
    void setSeed(uint32_t seed) { state_ = seed; }
    uint32_t getState() const { return state_; }

    /// The next 32-bit value.
    uint32_t next();
    /// Uniform in [0, 1), from the high 24 bits of the next value (the low bits of a linear
    /// congruential sequence repeat quickly).
    float nextFloat();
    /// Uniform integer in [min, max] (inclusive); min when max <= min.
    int32_t nextInt(int32_t min, int32_t max);

  private:
    uint32_t state_;
};

}  // namespace ccx
