// The level curve in single precision, and the running averages of the records.
#include <cmath>
#include <limits>

#include "game/progress/game_entity_base.h"

namespace {
// The experience at which level n ends: 3000 n^2 + 1000 n, as the single-precision expression
// that the level is measured against.
float levelEnd(float n) {
    return 6000.0f * n * (n - 1.0f) * 0.5f + 4000.0f * n;
}
}  // namespace

uint32_t CxGameEntityBase::getLevel(uint32_t experience, uint32_t* nextOut, float* progressOut) {
    const auto x = static_cast<float>(experience);
    const float root = std::sqrt(1'000'000.0f + 12'000.0f * x);
    const auto level = static_cast<uint32_t>(std::floor((root - 1000.0f) / 6000.0f)) + 1;
    const auto n = static_cast<float>(level);
    const float end = levelEnd(n);
    if (nextOut) {
        const float left = std::floor(end - x);
        *nextOut = left > 0.0f ? static_cast<uint32_t>(left) : 0;
    }
    if (progressOut) {
        const float start = levelEnd(n - 1.0f);
        *progressOut = (x - start) / (end - start);
    }
    return level;
}

uint32_t CxGameEntityBase::getLevel(uint32_t* nextOut, float* progressOut) const {
    const int32_t own = getItemOwn(kGameItemExperience);
    return getLevel(own > 0 ? static_cast<uint32_t>(own) : 0, nextOut, progressOut);
}

uint32_t CxGameEntityBase::getLevel() const {
    return getLevel(nullptr, nullptr);
}

uint32_t CxGameEntityBase::addAverage(uint32_t average, uint32_t count, int64_t value) {
    if (count == std::numeric_limits<uint32_t>::max()) return 0;
    const uint64_t sum = static_cast<uint64_t>(average) * count;
    const uint64_t divisor = static_cast<uint64_t>(count) + 1;
    if (value >= 0) return static_cast<uint32_t>((sum + 100 * static_cast<uint64_t>(value)) / divisor);
    // A negative value (a final score below zero) pulls the average down, never below 0.
    const uint64_t cut = 100 * static_cast<uint64_t>(-value);
    return sum > cut ? static_cast<uint32_t>((sum - cut) / divisor) : 0;
}
