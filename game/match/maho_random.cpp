// The one source of the game's 48-bit random draws.
#include "game/match/maho_random.h"

#include <cstdlib>

namespace CxMahoRandom {
namespace {
thread_local State* threadState = nullptr;
}

long next() { return threadState ? nrand48(threadState->xsubi) : lrand48(); }

void seed(long seedValue) { srand48(seedValue); }

State State::fromSeed(long seedValue) {
    // srand48 puts the seed's low 32 bits above the fixed low word 0x330E.
    const auto bits = static_cast<uint32_t>(seedValue);
    return State{{0x330E, static_cast<unsigned short>(bits & 0xFFFF), static_cast<unsigned short>(bits >> 16)}};
}

ScopedState::ScopedState(State& state) : previous_(threadState) { threadState = &state; }
ScopedState::~ScopedState() { threadState = previous_; }

}  // namespace CxMahoRandom
