// The start-up seed of the game's random sources, from the time of day or a given number.
#pragma once

#include <cstdint>

namespace CxAppRandomSeed {

/// (seconds mod 10 000 000) x 1000 + microseconds / 1000, in 32-bit arithmetic (wrapping).
uint32_t fromTimeOfDay(int64_t seconds, int64_t microseconds);
/// The same for the time of day now.
uint32_t fromTimeOfDay();

/// Seeds the C library's 48-bit sequence (`srand48`, behind every `lrand48` draw of the game), sets
/// the framework's linear generator to the seed and adds it into the states of its two xorshift
/// generators.
void seedGenerators(uint32_t seed);

}  // namespace CxAppRandomSeed
