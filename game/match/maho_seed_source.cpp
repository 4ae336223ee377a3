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

ScopedSequence::ScopedSequence(uint32_t seed) : sequence_(seed), previous_(current) { current = this; }
ScopedSequence::~ScopedSequence() { current = previous_; }

}  // namespace CxMahoSeedSource
