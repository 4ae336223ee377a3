// The engine's uniform random numbers, for visual jitter (never for game rules).
#pragma once

#include <cstdint>

namespace eng {

/// Uniform in [0, 1].
float rand_0_1();
/// Uniform in [-1, 1].
float rand_minus1_1();
/// Uniform integer in [min, max] (inclusive); min when max < min.
int random(int min, int max);
/// Uniform real in [min, max].
float random(float min, float max);
/// Restarts the sequence (tests and screenshots fix it; otherwise it is seeded from the system).
void setRandomSeed(uint32_t seed);

}  // namespace eng
