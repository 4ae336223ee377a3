// The random device behind the computer players' decisions, and its seeded replacement.
#include "game/match/maho_seed_source.h"

#include <chrono>
#include <memory>

#include "engine/core/log.h"

namespace CxMahoSeedSource {
namespace {
thread_local ScopedSequence* current = nullptr;

std::unique_ptr<std::random_device> openDevice() {
    try {
        return std::make_unique<std::random_device>("/dev/urandom");
    } catch (...) {
        eng::log(eng::LogLevel::kWarning, "random device unavailable; decisions are seeded from the clock");
        return nullptr;
    }
}

// Opened once per thread: every decision still gets one fresh value from the device, without
// opening the device file again each time.
uint32_t readDevice() {
    thread_local std::unique_ptr<std::random_device> device = openDevice();
    if (device) {
        try {
            return static_cast<uint32_t>((*device)());
        } catch (...) {
            device.reset();
        }
    }
    thread_local uint32_t counter = 0;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(ticks) ^ (++counter * 0x9E3779B9u);
}
}  // namespace

uint32_t next() {
    if (current) return static_cast<uint32_t>(current->sequence_());
    return readDevice();
}

Generator::result_type Generator::operator()() {
    if (drawn_ >= kDirect) {
        if (!rest_) {
            rest_.emplace(seed_);
            rest_->discard(kDirect);
        }
        ++drawn_;
        return static_cast<result_type>((*rest_)());
    }
    const int k = drawn_++;
    while (seeded_ <= k + kShift) {
        const uint32_t previous = state_[seeded_ - 1];
        state_[seeded_] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<uint32_t>(seeded_);
        ++seeded_;
    }
    // Word k after the first twist: it reads only words k, k + 1 and k + 397 of the seeded state.
    const uint32_t mixed = (state_[k] & 0x80000000u) | (state_[k + 1] & 0x7FFFFFFFu);
    uint32_t y = state_[k + kShift] ^ (mixed >> 1) ^ ((mixed & 1u) ? 0x9908B0DFu : 0u);
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

ScopedSequence::ScopedSequence(uint32_t seed) : sequence_(seed), previous_(current) { current = this; }
ScopedSequence::~ScopedSequence() { current = previous_; }

}  // namespace CxMahoSeedSource
