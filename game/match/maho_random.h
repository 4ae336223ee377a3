// The one source of the game's 48-bit random draws (master draw, shuffles, computer layouts, feints).
#pragma once

#include <cstdint>

/// Every 48-bit draw of the game goes through here, so tests and tools can seed it. By default the
/// draws are the C library's process-wide `lrand48` sequence; a thread may instead install its own
/// 48-bit state, whose `nrand48` draws reproduce the same sequence a `srand48` seed would give.
namespace CxMahoRandom {

/// One draw: a non-negative 31-bit value, as `lrand48` gives.
long next();
/// Seeds the process-wide sequence (`srand48`).
void seed(long seedValue);

/// A private 48-bit generator state for one thread (for example one game of a tournament).
struct State {
    unsigned short xsubi[3];
    /// The state that `srand48(seedValue)` would give the process-wide generator.
    static State fromSeed(long seedValue);
};

/// While alive, the calling thread draws from `state` instead of the process-wide sequence.
class ScopedState {
public:
    explicit ScopedState(State& state);
    ~ScopedState();
    ScopedState(const ScopedState&) = delete;
    ScopedState& operator=(const ScopedState&) = delete;

private:
    State* previous_;
};

}  // namespace CxMahoRandom
