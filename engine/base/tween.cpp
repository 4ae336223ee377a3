// Easing curves.
#include "engine/base/tween.h"

#include <cmath>
#include <numbers>

namespace eng::tween {
namespace {

// Computes each curve directly from t, with no state and no clamping of t. The in-out forms mostly
// join a half-size ease-in to a half-size ease-out at t = 0.5, where both give 0.5. Curves built
// on powers of two return their end values explicitly where the formula would only come close.
constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the back curves: about 10 % beyond the end.
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

float easeIn(float t, float rate) {
    return std::pow(t, rate);
}

// The inverse power of easeIn, so rate must not be 0: with rate 2, t = 0.25 gives 0.5.
float easeOut(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

float easeInOut(float t, float rate) {
    // u runs from 0 to 2, one unit for each half. With rate 2, t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875.
    const float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * std::pow(u, rate);
    return 1.0f - 0.5f * std::pow(2.0f - u, rate);
}

float sineEaseIn(float t) {
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float sineEaseOut(float t) {
    return std::sin(t * kPi * 0.5f);
}
float sineEaseInOut(float t) {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float expoEaseIn(float t) {
    // The power alone would start at 2^-10, about 0.001; at t = 1 it is exactly 1 and needs no
    // special case.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float expoEaseOut(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float expoEaseInOut(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
}

float backEaseIn(float t) {
    const float s = kBackOvershoot;
    // Negative until t = s / (s + 1), about 0.63, with its lowest point of about -0.1 near t =
    // 0.42.
    return t * t * ((s + 1.0f) * t - s);
}
float backEaseOut(float t) {
    const float s = kBackOvershoot;
    const float u = t - 1.0f;
    // This is 1 - backEaseIn(1 - t) written out with u = t - 1, which runs from -1 to 0.
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
float backEaseInOut(float t) {
    // A larger overshoot for each half, so the whole curve overshoots by the same 10 %.
    const float s = kBackOvershoot * 1.525f;
    float u = t * 2.0f;
    if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
    u -= 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

float bounceEaseOut(float t) {
    // Four parabolic arcs; each bounce reaches a quarter of the previous height.
    constexpr float k = 7.5625f, d = 2.75f;
    // k is d squared, so the first arc reaches exactly 1 at t = 1 / d. The later arcs dip to 0.75,
    // 0.9375 and 0.984375, which are 1/4, 1/16 and 1/64 below 1.
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        const float u = t - 1.5f / d;
        return k * u * u + 0.75f;
    }
    if (t < 2.5f / d) {
        const float u = t - 2.25f / d;
        return k * u * u + 0.9375f;
    }
    const float u = t - 2.625f / d;
    return k * u * u + 0.984375f;
}
float bounceEaseIn(float t) {
    return 1.0f - bounceEaseOut(1.0f - t);
}
float bounceEaseInOut(float t) {
    if (t < 0.5f) return 0.5f * bounceEaseIn(t * 2.0f);
    return 0.5f * bounceEaseOut(t * 2.0f - 1.0f) + 0.5f;
}

float elasticEaseIn(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    // A shift of a quarter period makes the sine -1 at u = 0, so the curve meets 1 at its end
    // without a jump. The period must not be 0.
    const float s = period / 4.0f;
    const float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / period);
}
float elasticEaseOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}
float elasticEaseInOut(float t, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float s = period / 4.0f;
    const float u = t * 2.0f - 1.0f;
    if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / period);
    return std::pow(2.0f, -10.0f * u) * std::sin((u - s) * 2.0f * kPi / period) * 0.5f + 1.0f;
}

}  // namespace eng::tween
