// Particle files read into plain data: every setting of a system, with its default, and the
// texture it names or embeds.
#pragma once

#include <string>

#include "engine/base/blend_func.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/core/value.h"

namespace eng {

/// How particles move: leaving at a speed and angle under gravity, or circling the source.
enum class ParticleMode { kGravity = 0, kRadius = 1 };
/// Where born particles stay when the emitter moves: in the world, with the emitter's parent, or
/// with the emitter.
enum class ParticlePositionType { kFree = 0, kRelative = 1, kGrouped = 2 };

/// The most particles a particle file may ask for: a file cannot make a system reserve without
/// bound.
inline constexpr int kMaxParticleFileParticles = 100000;
/// As a duration: emission without end.
inline constexpr float kParticleDurationInfinity = -1.0f;
/// As an end size or end radius: the particle keeps its start one.
inline constexpr float kParticleKeepStartValue = -1.0f;

/// The settings of a particle file (see ParticleSystem for what they mean). Every number is
/// finite.
struct ParticleConfig {
    int totalParticles = 100;  ///< 0 .. kMaxParticleFileParticles
    float duration = kParticleDurationInfinity;
    float life = 1.0f;  ///< 0 or more
    float lifeVar = 0.0f;
    float emissionRate = 100.0f;
    ParticleMode mode = ParticleMode::kGravity;
    ParticlePositionType positionType = ParticlePositionType::kFree;
    float angle = 0.0f, angleVar = 0.0f;
    Vec2 sourcePosition, posVar;
    float startSize = 16.0f, startSizeVar = 0.0f;
    float endSize = kParticleKeepStartValue, endSizeVar = 0.0f;
    float startSpin = 0.0f, startSpinVar = 0.0f;
    float endSpin = 0.0f, endSpinVar = 0.0f;
    bool keepStartSpin = true;  ///< the file has no end spin: particles do not spin
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f}, startColorVar{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor{1.0f, 1.0f, 1.0f, 1.0f}, endColorVar{0.0f, 0.0f, 0.0f, 0.0f};
    // Gravity mode.
    Vec2 gravity;
    float speed = 0.0f, speedVar = 0.0f;
    float radialAccel = 0.0f, radialAccelVar = 0.0f;
    float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
    bool rotationIsDir = false;
    // Radius mode.
    float startRadius = 0.0f, startRadiusVar = 0.0f;
    float endRadius = kParticleKeepStartValue, endRadiusVar = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;

    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::string textureFileName;   ///< "" when the file names none
    std::string textureImageData;  ///< the embedded image as the file gives it (decodeParticleImageData)
};

/// Reads the keys of a particle file: "maxParticles", "duration", "particleLifespan",
/// "emissionRate", "emitterType", "positionType", "angle", "sourcePositionx", "startParticleSize",
/// "rotationStart", "startColorRed" (variances as "startColorVarianceRed" or
/// "startColorRedVariance"), "finishColor...", "gravityx", "speed", "radialAcceleration",
/// "tangentialAcceleration", "rotationIsDir", "maxRadius", "minRadius", "rotatePerSecond",
/// "blendFuncSource", "blendFuncDestination" (GL enum values), "textureFileName",
/// "textureImageData", and their variances. A missing key, a number that is not finite and an
/// unknown blend factor keep the default; files without a rate of their own emit total / life
/// particles a second.
ParticleConfig readParticleConfig(const ValueMap& file);

}  // namespace eng
