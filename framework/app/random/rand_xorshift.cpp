// The xorshift generators.
#include "framework/app/random/rand_xorshift.h"

namespace ccx {

RandXorshift64& RandXorshift64::ref() {
    static RandXorshift64 instance;
    return instance;
}

void RandXorshift64::addSeed(uint64_t seed) {
    state_ += seed;
    // An all-zero state would give zeros for ever.
    if (state_ == 0) state_ = kInitialState;
}

uint64_t RandXorshift64::next() {
    // Each xor-shift step can be undone, so a nonzero state never turns into zero; checking for
    // zero at seeding is enough.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
}

double RandXorshift64::nextDouble() {
    return static_cast<double>(next() >> 11) / 9007199254740992.0;
}

RandXorshift32& RandXorshift32::ref() {
    static RandXorshift32 instance;
    return instance;
}

void RandXorshift32::addSeed(uint32_t seed) {
    state_ += seed;
    // Adding 1831433054 to the initial state 2463534242 wraps to exactly 0, which next() could
    // never leave.
    if (state_ == 0) state_ = kInitialState;
}

uint32_t RandXorshift32::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float RandXorshift32::nextFloat() {
    // A float holds 24 bits exactly, so the largest result is 16777215/16777216 and never rounds
    // to 1.
    return static_cast<float>(next() >> 8) / 16777216.0f;
}

}  // namespace ccx
