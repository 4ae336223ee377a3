// The framework's xorshift generators (64-bit and 32-bit state), seeded by adding into their state.
#pragma once

#include <cstdint>

namespace ccx {

/// Marsaglia's 64-bit xorshift (shifts 13, 7, 17). The state is never 0: a seed that would make it
/// 0 puts back the initial state. `ref()` is the process-wide instance that start-up seeds.
class RandXorshift64 {
  public:
    static constexpr uint64_t kInitialState = 88172645463325252ull;

    /// The process-wide generator, created on first use and kept until the process ends.
    static RandXorshift64& ref();

    RandXorshift64() = default;
    explicit RandXorshift64(uint64_t state) : state_(state == 0 ? kInitialState : state) {}

    /// Adds `seed` into the state (wrapping), so seeding mixes with what was there.
    void addSeed(uint64_t seed);
    uint64_t getState() const { return state_; }

    uint64_t next();
    /// Uniform in [0, 1), from the high 53 bits.
    double nextDouble();

  private:
    uint64_t state_ = kInitialState;
};

/// Marsaglia's 32-bit xorshift (shifts 13, 17, 5), the same way round as the 64-bit one.
class RandXorshift32 {
  public:
    static constexpr uint32_t kInitialState = 2463534242u;

    static RandXorshift32& ref();

    RandXorshift32() = default;
    explicit RandXorshift32(uint32_t state) : state_(state == 0 ? kInitialState : state) {}

    void addSeed(uint32_t seed);
    uint32_t getState() const { return state_; }

    uint32_t next();
    /// Uniform in [0, 1), from the high 24 bits.
    float nextFloat();

  private:
    uint32_t state_ = kInitialState;
};

}  // namespace ccx
