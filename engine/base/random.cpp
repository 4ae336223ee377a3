// The engine's uniform random numbers: one Mersenne Twister on the main thread.
#include "engine/base/random.h"

#include <random>

namespace eng {
namespace {

std::mt19937& engine() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

float rand_0_1() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine());
}

float rand_minus1_1() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(engine());
}

int random(int min, int max) {
    if (max < min) return min;
    return std::uniform_int_distribution<int>(min, max)(engine());
}

float random(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine());
}

void setRandomSeed(uint32_t seed) {
    engine().seed(seed);
}

}  // namespace eng
