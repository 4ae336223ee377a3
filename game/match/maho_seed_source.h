// Seeds of the computer players' per-decision generators: the operating system's random device,
// or a seeded sequence that tests and tools install so that a run repeats.
#pragma once

#include <cstdint>
#include <random>

namespace CxMahoSeedSource {

/// One seed. By default a value read from the random device ("/dev/urandom"); while a
/// `ScopedSequence` is alive on the calling thread, the next value of that sequence.
uint32_t next();

/// A fresh generator of the kind every computer decision draws from, seeded with `next()`.
inline std::mt19937 makeGenerator() { return std::mt19937(next()); }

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
