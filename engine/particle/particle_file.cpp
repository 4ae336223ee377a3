// Particle systems from particle files: the keys, their defaults, and the texture (file or embedded).
#include <algorithm>
#include <cmath>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/particle/particle_image_data.h"
#include "engine/particle/particle_system.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace eng {
namespace {

// The key of the soft dot drawn by systems without a texture of their own.
constexpr const char* kDefaultTextureKey = "/engine/particle/default-dot";
constexpr int kDefaultTextureSize = 32;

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

std::string folderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// A soft round dot: white, its alpha falling off smoothly towards the rim.
Image* makeDefaultDot() {
    Image* image = Image::create();
    image->initWithColor(kDefaultTextureSize, kDefaultTextureSize, Color4B::TRANSPARENT_BLACK);
    const float centre = (kDefaultTextureSize - 1) / 2.0f;
    for (int y = 0; y < kDefaultTextureSize; ++y) {
        for (int x = 0; x < kDefaultTextureSize; ++x) {
            const float d = std::hypot(x - centre, y - centre) / (kDefaultTextureSize / 2.0f);
            const float a = d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d) * (1.0f + 2.0f * d);
            image->setPixel(x, y, Color4B(255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.0f))));
        }
    }
    return image;
}

}  // namespace

ParticleSystem* ParticleSystem::create(std::string_view plistFile) {
    return createAutoreleased<ParticleSystem>(plistFile);
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary, std::string_view dirname) {
    auto* system = new ParticleSystem();
    if (!system->initWithDictionary(dictionary, dirname)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithFile(std::string_view plistFile) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        log(LogLevel::kWarning, "particle file %.*s not found", static_cast<int>(plistFile.size()),
            plistFile.data());
        return false;
    }
    const Value root = readPlistValueFile(path);
    if (!root.isMap()) {
        log(LogLevel::kWarning, "particle file %s is not a property list of a dict", path.c_str());
        return false;
    }
    return initWithDictionary(root.asValueMap(), folderOf(path));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, std::string_view dirname) {
    // A file cannot make us reserve without bound: a hundred thousand particles at most.
    const int total = static_cast<int>(std::clamp(number(d, "maxParticles", 100.0f), 0.0f, 1.0e5f));
    if (!initWithTotalParticles(total)) return false;

    duration_ = number(d, "duration", kDurationInfinity);
    if (duration_ < 0.0f) duration_ = kDurationInfinity;
    life_ = std::max(0.0f, number(d, "particleLifespan", 1.0f));
    lifeVar_ = number(d, "particleLifespanVariance", 0.0f);
    // Files without a rate of their own keep the system full: as many per second as live at once.
    emissionRate_ = has(d, "emissionRate")
                        ? number(d, "emissionRate", 0.0f)
                        : (life_ > 0.0f ? static_cast<float>(total) / life_ : static_cast<float>(total));
    mode_ = number(d, "emitterType", 0.0f) == 1.0f ? Mode::kRadius : Mode::kGravity;
    const int positionType = static_cast<int>(number(d, "positionType", 0.0f));
    positionType_ = positionType == 1   ? PositionType::kRelative
                    : positionType == 2 ? PositionType::kGrouped
                                        : PositionType::kFree;

    angle_ = number(d, "angle", 0.0f);
    angleVar_ = number(d, "angleVariance", 0.0f);
    sourcePosition_ = Vec2(number(d, "sourcePositionx", 0.0f), number(d, "sourcePositiony", 0.0f));
    posVar_ = Vec2(number(d, "sourcePositionVariancex", 0.0f), number(d, "sourcePositionVariancey", 0.0f));

    startSize_ = number(d, "startParticleSize", 16.0f);
    startSizeVar_ = number(d, "startParticleSizeVariance", 0.0f);
    endSize_ = number(d, "finishParticleSize", kStartSizeEqualToEndSize);
    endSizeVar_ = number(d, "finishParticleSizeVariance", 0.0f);
    startSpin_ = number(d, "rotationStart", 0.0f);
    startSpinVar_ = number(d, "rotationStartVariance", 0.0f);
    // A file without an end spin means no spinning: each particle keeps its start spin.
    endSpin_ = number(d, "rotationEnd", startSpin_);
    endSpinVar_ = number(d, "rotationEndVariance", 0.0f);
    keepStartSpin_ = !has(d, "rotationEnd");
    startColor_ = color(d, "startColor", Color4F(1, 1, 1, 1));
    startColorVar_ = colorVariance(d, "startColor");
    endColor_ = color(d, "finishColor", startColor_);
    endColorVar_ = colorVariance(d, "finishColor");

    gravity_ = Vec2(number(d, "gravityx", 0.0f), number(d, "gravityy", 0.0f));
    speed_ = number(d, "speed", 0.0f);
    speedVar_ = number(d, "speedVariance", 0.0f);
    radialAccel_ = number(d, "radialAcceleration", 0.0f);
    radialAccelVar_ = number(d, "radialAccelVariance", 0.0f);
    tangentialAccel_ = number(d, "tangentialAcceleration", 0.0f);
    tangentialAccelVar_ = number(d, "tangentialAccelVariance", 0.0f);
    rotationIsDir_ = valueAt(d, "rotationIsDir").asBool();

    startRadius_ = number(d, "maxRadius", 0.0f);
    startRadiusVar_ = number(d, "maxRadiusVariance", 0.0f);
    endRadius_ = number(d, "minRadius", kStartRadiusEqualToEndRadius);
    endRadiusVar_ = number(d, "minRadiusVariance", 0.0f);
    rotatePerSecond_ = number(d, "rotatePerSecond", 0.0f);
    rotatePerSecondVar_ = number(d, "rotatePerSecondVariance", 0.0f);

    blend_.src = blendFactor(d, "blendFuncSource", gl::kSrcAlpha);
    blend_.dst = blendFactor(d, "blendFuncDestination", gl::kOneMinusSrcAlpha);

    if (!loadTexture(d, dirname)) useDefaultTexture();
    return true;
}

bool ParticleSystem::loadTexture(const ValueMap& d, std::string_view dirname) {
    TextureCache* cache = TextureCache::getInstance();
    const std::string name = valueAt(d, "textureFileName").asString();
    if (!name.empty()) {
        // Beside the particle file first, then along the search paths.
        FileUtils* files = FileUtils::getInstance();
        const std::string beside = std::string(dirname) + name;
        const std::string path =
            !dirname.empty() && !FileUtils::isAbsolutePath(name) && files->isFileExist(beside) ? beside
                                                                                               : name;
        if (files->isFileExist(path)) {
            if (Texture* texture = cache->addImage(path)) {
                setTexture(texture);
                return true;
            }
        }
    }
    const std::string data = valueAt(d, "textureImageData").asString();
    if (data.empty()) {
        if (!name.empty()) log(LogLevel::kWarning, "particle texture %s not found", name.c_str());
        return false;
    }
    // The embedded image is kept under the file name it stands for (or, without one, under its
    // own bytes' place in this file), so systems of the same file share one texture.
    const std::string key =
        "/engine/particle/embedded/" +
        (name.empty() ? std::string(dirname) + "#" + std::to_string(std::hash<std::string>{}(data))
                      : std::string(dirname) + name);
    if (Texture* texture = cache->getTextureForKey(key)) {
        setTexture(texture);
        return true;
    }
    const std::string bytes = decodeParticleImageData(data);
    RefPtr<Image> image = Image::create();
    if (bytes.empty() ||
        !image->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        log(LogLevel::kWarning, "particle texture data cannot be decoded");
        return false;
    }
    Texture* texture = cache->addImage(image.get(), key);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

void ParticleSystem::useDefaultTexture() {
    TextureCache* cache = TextureCache::getInstance();
    Texture* texture = cache->getTextureForKey(kDefaultTextureKey);
    if (!texture) texture = cache->addImage(makeDefaultDot(), kDefaultTextureKey);
    setTexture(texture);
    // Without a render device there is none yet: the first drawing tries again.
    triedDefaultTexture_ = texture != nullptr;
}

}  // namespace eng
