// Units between the physics world (metres, counter-clockwise radians) and the layer (units, clockwise
// degrees).
#pragma once

#include <numbers>

namespace CxB2Units {

/// One metre of the world is 100 units of the layer's space; y points up in both.
inline constexpr float kUnitsPerMetre = 100.0f;
inline constexpr float kMetresPerUnit = 0.01f;

/// A body's angle (radians, counter-clockwise) as the engine's rotation (degrees, clockwise).
inline float toEngineRotation(float radians) {
    return -radians * 180.0f / std::numbers::pi_v<float>;
}
/// Degrees (counter-clockwise, as a body's angle is given in degrees) to radians.
inline float toRadians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

}  // namespace CxB2Units
