// Seeds of the computer players' per-decision generators: the operating system's random device,
// or a seeded sequence that tests and tools install so that a run repeats.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace CxMahoSeedSource {

/// One seed. By default a value read from the random device ("/dev/urandom"); while a
/// `ScopedSequence` is alive on the calling thread, the next value of that sequence.
uint32_t next();

/// The 32-bit Mersenne Twister every computer decision draws from: exactly the values of
/// `std::mt19937` with the same seed. A decision needs only a handful of values, so the first 227
/// are computed on demand from the part of the seeded state they depend on, instead of seeding
/// and twisting all 624 words up front (which costs more than the rest of a decision).
class Generator {
public:
    using result_type = uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xFFFFFFFFu; }

    explicit Generator(uint32_t seed) : seed_(seed) {
        state_[0] = seed;
        seeded_ = 1;
    }
    result_type operator()();

private:
    static constexpr int kWords = 624;
    static constexpr int kShift = 397;
    static constexpr int kDirect = kWords - kShift;  // outputs that need only the seeded state

    uint32_t seed_;
    uint32_t state_[kWords];  // the seeded state, filled as far as needed
    int seeded_ = 0;
    int drawn_ = 0;
    std::optional<std::mt19937> rest_;  // beyond the first 227 values
};

/// A fresh generator seeded with `next()`.
inline Generator makeGenerator() { return Generator(next()); }

/// While alive, the calling thread's seeds come from an mt19937 seeded with `seed` instead of the
/// random device. Nested sequences stack; the previous one returns when this one ends.
class ScopedSequence {
public:
    explicit ScopedSequence(uint32_t seed);
    ~ScopedSequence();
    ScopedSequence(const ScopedSequence&) = delete;
    ScopedSequence& operator=(const ScopedSequence&) = delete;

private:
    std::mt19937 sequence_;
    ScopedSequence* previous_;
    friend uint32_t next();
};

}  // namespace CxMahoSeedSource
