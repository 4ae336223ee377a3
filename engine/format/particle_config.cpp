// Reading particle files: the keys and their defaults.
#include "engine/format/particle_config.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace eng {
namespace {

float number(const ValueMap& map, std::string_view key, float fallback) {
    const Value& v = valueAt(map, key);
    if (v.isNull()) return fallback;
    const float f = v.asFloat();
    return std::isfinite(f) ? f : fallback;
}

bool has(const ValueMap& map, std::string_view key) {
    return !valueAt(map, key).isNull();
}

// The blend factors a file may name (GL enum values); anything else keeps the default.
uint32_t blendFactor(const ValueMap& map, std::string_view key, uint32_t fallback) {
    const Value& v = valueAt(map, key);
    if (v.isNull()) return fallback;
    const auto factor = static_cast<uint32_t>(v.asInt64());
    switch (factor) {
        case gl::kZero:
        case gl::kOne:
        case gl::kSrcColor:
        case gl::kOneMinusSrcColor:
        case gl::kSrcAlpha:
        case gl::kOneMinusSrcAlpha:
        case gl::kDstAlpha:
        case gl::kOneMinusDstAlpha:
        case gl::kDstColor:
        case gl::kOneMinusDstColor:
            return factor;
        default:
            log(LogLevel::kWarning, "particle file: unknown blend factor %u under %.*s", factor,
                static_cast<int>(key.size()), key.data());
            return fallback;
    }
}

// A colour from the four keys of a prefix: "startColor" + "Red", ... A variance is under
// "startColorVariance" + "Red" (the usual spelling) or "startColor" + "Red" + "Variance".
Color4F color(const ValueMap& map, const std::string& prefix, const Color4F& fallback) {
    return {number(map, prefix + "Red", fallback.r), number(map, prefix + "Green", fallback.g),
            number(map, prefix + "Blue", fallback.b), number(map, prefix + "Alpha", fallback.a)};
}

Color4F colorVariance(const ValueMap& map, const std::string& prefix) {
    auto channel = [&map, &prefix](const char* name, float fallback) {
        return number(map, prefix + "Variance" + name, fallback);
    };
    return {channel("Red", number(map, prefix + "RedVariance", 0.0f)),
            channel("Green", number(map, prefix + "GreenVariance", 0.0f)),
            channel("Blue", number(map, prefix + "BlueVariance", 0.0f)),
            channel("Alpha", number(map, prefix + "AlphaVariance", 0.0f))};
}

}  // namespace

ParticleConfig readParticleConfig(const ValueMap& d) {
    ParticleConfig c;
    c.totalParticles = static_cast<int>(
        std::clamp(number(d, "maxParticles", 100.0f), 0.0f, static_cast<float>(kMaxParticleFileParticles)));
    c.duration = number(d, "duration", kParticleDurationInfinity);
    if (c.duration < 0.0f) c.duration = kParticleDurationInfinity;
    c.life = std::max(0.0f, number(d, "particleLifespan", 1.0f));
    c.lifeVar = number(d, "particleLifespanVariance", 0.0f);
    // Files without a rate of their own keep the system full: as many per second as live at once.
    const auto total = static_cast<float>(c.totalParticles);
    c.emissionRate =
        has(d, "emissionRate") ? number(d, "emissionRate", 0.0f) : (c.life > 0.0f ? total / c.life : total);
    c.mode = number(d, "emitterType", 0.0f) == 1.0f ? ParticleMode::kRadius : ParticleMode::kGravity;
    // Compared as the number it is: turned into an int, a value beyond an int's range would be
    // undefined behaviour (fractions are cut off, as before).
    const float positionType = std::trunc(number(d, "positionType", 0.0f));
    c.positionType = positionType == 1.0f   ? ParticlePositionType::kRelative
                     : positionType == 2.0f ? ParticlePositionType::kGrouped
                                            : ParticlePositionType::kFree;

    c.angle = number(d, "angle", 0.0f);
    c.angleVar = number(d, "angleVariance", 0.0f);
    c.sourcePosition = Vec2(number(d, "sourcePositionx", 0.0f), number(d, "sourcePositiony", 0.0f));
    c.posVar = Vec2(number(d, "sourcePositionVariancex", 0.0f), number(d, "sourcePositionVariancey", 0.0f));

    c.startSize = number(d, "startParticleSize", 16.0f);
    c.startSizeVar = number(d, "startParticleSizeVariance", 0.0f);
    c.endSize = number(d, "finishParticleSize", kParticleKeepStartValue);
    c.endSizeVar = number(d, "finishParticleSizeVariance", 0.0f);
    c.startSpin = number(d, "rotationStart", 0.0f);
    c.startSpinVar = number(d, "rotationStartVariance", 0.0f);
    // A file without an end spin means no spinning: each particle keeps its start spin.
    c.endSpin = number(d, "rotationEnd", c.startSpin);
    c.endSpinVar = number(d, "rotationEndVariance", 0.0f);
    c.keepStartSpin = !has(d, "rotationEnd");
    c.startColor = color(d, "startColor", Color4F(1, 1, 1, 1));
    c.startColorVar = colorVariance(d, "startColor");
    c.endColor = color(d, "finishColor", c.startColor);
    c.endColorVar = colorVariance(d, "finishColor");

    c.gravity = Vec2(number(d, "gravityx", 0.0f), number(d, "gravityy", 0.0f));
    c.speed = number(d, "speed", 0.0f);
    c.speedVar = number(d, "speedVariance", 0.0f);
    c.radialAccel = number(d, "radialAcceleration", 0.0f);
    c.radialAccelVar = number(d, "radialAccelVariance", 0.0f);
    c.tangentialAccel = number(d, "tangentialAcceleration", 0.0f);
    c.tangentialAccelVar = number(d, "tangentialAccelVariance", 0.0f);
    c.rotationIsDir = valueAt(d, "rotationIsDir").asBool();

    c.startRadius = number(d, "maxRadius", 0.0f);
    c.startRadiusVar = number(d, "maxRadiusVariance", 0.0f);
    c.endRadius = number(d, "minRadius", kParticleKeepStartValue);
    c.endRadiusVar = number(d, "minRadiusVariance", 0.0f);
    c.rotatePerSecond = number(d, "rotatePerSecond", 0.0f);
    c.rotatePerSecondVar = number(d, "rotatePerSecondVariance", 0.0f);

    c.blend.src = blendFactor(d, "blendFuncSource", gl::kSrcAlpha);
    c.blend.dst = blendFactor(d, "blendFuncDestination", gl::kOneMinusSrcAlpha);

    c.textureFileName = valueAt(d, "textureFileName").asString();
    c.textureImageData = valueAt(d, "textureImageData").asString();
    return c;
}

}  // namespace eng
