// The linear congruential generator.
#include "framework/app/random/rand_linear.h"

namespace ccx {

RandLinear& RandLinear::ref() {
    static RandLinear instance;
    return instance;
}

uint32_t RandLinear::next() {
    state_ = state_ * 1664525u + 1013904223u;  // wraps modulo 2^32
    return state_;
}

float RandLinear::nextFloat() {
    return static_cast<float>(next() >> 8) / 16777216.0f;
}

int32_t RandLinear::nextInt(int32_t min, int32_t max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    // The high bits carry the randomness; their product with the span is an unbiased enough pick.
    const uint64_t pick = (static_cast<uint64_t>(next()) * span) >> 32;
    return static_cast<int32_t>(min + static_cast<int64_t>(pick));
}

}  // namespace ccx
