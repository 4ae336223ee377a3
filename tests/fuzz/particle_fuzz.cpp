// Fuzzes the particle-file reader and the decoder of embedded textures: any property list must
// give settings a system can run on (finite numbers, a bounded count, known blend factors), and
// any embedded image text (base64, gzip, zlib, or raw bytes) must decode within its limit or to
// nothing, without a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/format/particle_config.h"
#include "engine/format/particle_image_data.h"

namespace {

// Aborts in every build, where assert would vanish under NDEBUG; libFuzzer treats the abort as a
// crash and keeps the input that caused it.
void check(bool condition) {
    if (!condition) std::abort();
}

// NaN and both infinities fail here. Sign and size are not looked at, so a negative variance
// passes.
void checkFinite(std::initializer_list<float> values) {
    for (float v : values) check(std::isfinite(v));
}

// Matches by exact value, so a factor newly accepted by the reader has to be listed here too, or
// valid files will abort the run.
bool knownFactor(uint32_t factor) {
    switch (factor) {
        case eng::gl::kZero:
        case eng::gl::kOne:
        case eng::gl::kSrcColor:
        case eng::gl::kOneMinusSrcColor:
        case eng::gl::kSrcAlpha:
        case eng::gl::kOneMinusSrcAlpha:
        case eng::gl::kDstAlpha:
        case eng::gl::kOneMinusDstAlpha:
        case eng::gl::kDstColor:
        case eng::gl::kOneMinusDstColor:
            return true;
        default:
            return false;
    }
}

void checkColor(const eng::Color4F& c) {
    checkFinite({c.r, c.g, c.b, c.a});
}

void checkConfig(const eng::ParticleConfig& c) {
    check(c.totalParticles >= 0 && c.totalParticles <= eng::kMaxParticleFileParticles);
    // The endless duration is matched by exact equality, before the sign test. NaN fails both
    // halves; positive infinity could pass the second and is left to checkFinite below, which the
    // endless value must pass as well.
    check(c.duration == eng::kParticleDurationInfinity || c.duration >= 0.0f);
    check(c.life >= 0.0f);
    checkFinite({c.duration,
                 c.life,
                 c.lifeVar,
                 c.emissionRate,
                 c.angle,
                 c.angleVar,
                 c.sourcePosition.x,
                 c.sourcePosition.y,
                 c.posVar.x,
                 c.posVar.y,
                 c.startSize,
                 c.startSizeVar,
                 c.endSize,
                 c.endSizeVar,
                 c.startSpin,
                 c.startSpinVar,
                 c.endSpin,
                 c.endSpinVar,
                 c.gravity.x,
                 c.gravity.y,
                 c.speed,
                 c.speedVar,
                 c.radialAccel,
                 c.radialAccelVar,
                 c.tangentialAccel,
                 c.tangentialAccelVar,
                 c.startRadius,
                 c.startRadiusVar,
                 c.endRadius,
                 c.endRadiusVar,
                 c.rotatePerSecond,
                 c.rotatePerSecondVar});
    checkColor(c.startColor);
    checkColor(c.startColorVar);
    checkColor(c.endColor);
    checkColor(c.endColorVar);
    // An enum variable can hold a number that matches none of its enumerators, so the mode and
    // position type are compared with each accepted one.
    check(c.mode == eng::ParticleMode::kGravity || c.mode == eng::ParticleMode::kRadius);
    check(c.positionType == eng::ParticlePositionType::kFree ||
          c.positionType == eng::ParticlePositionType::kRelative ||
          c.positionType == eng::ParticlePositionType::kGrouped);
    check(knownFactor(c.blend.src) && knownFactor(c.blend.dst));
}

}  // namespace

// libFuzzer calls this once before the first input, so the log stays silent for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSilenced(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A view, not a copy: the bytes belong to libFuzzer and last only for this call.
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The input as the embedded image's text itself: base64, or compressed or raw bytes.
    check(eng::decodeParticleImageData(input).size() <= eng::kMaxParticleImageBytes);

    // The same bytes are now read a second time, as a property list, so one input exercises both
    // readers.
    const eng::Value root = eng::readPlistValueString(input);
    if (!root.isMap()) return 0;
    const eng::ParticleConfig config = eng::readParticleConfig(root.asValueMap());
    checkConfig(config);
    // Reaches the decoder with text that has passed through the property list. The limit is on the
    // decoded size, as a short compressed text can expand enormously.
    if (!config.textureImageData.empty())
        check(eng::decodeParticleImageData(config.textureImageData).size() <= eng::kMaxParticleImageBytes);
    return 0;
}
