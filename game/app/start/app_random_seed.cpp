// The start-up seed.
#include "game/app/start/app_random_seed.h"

#include <sys/time.h>

#include "framework/app/random/rand_linear.h"
#include "framework/app/random/rand_xorshift.h"
#include "game/match/maho_random.h"

namespace CxAppRandomSeed {

uint32_t fromTimeOfDay(int64_t seconds, int64_t microseconds) {
    const auto part = static_cast<uint32_t>(seconds % 10000000);
    return part * 1000u + static_cast<uint32_t>(microseconds / 1000);
}

uint32_t fromTimeOfDay() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return fromTimeOfDay(now.tv_sec, now.tv_usec);
}

void seedGenerators(uint32_t seed) {
    // srand48 keeps the low 32 bits of its argument, so the value passes whole.
    CxMahoRandom::seed(static_cast<long>(seed));
    ccx::RandLinear::ref().setSeed(seed);
    ccx::RandXorshift64::ref().addSeed(seed);
    ccx::RandXorshift32::ref().addSeed(seed);
}

}  // namespace CxAppRandomSeed
