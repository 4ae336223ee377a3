// Particle systems from particle files: their settings, and the texture (file or embedded).
#include <algorithm>
#include <cmath>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/format/particle_config.h"
#include "engine/format/particle_image_data.h"
#include "engine/particle/particle_system.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace eng {
namespace {

// The key of the soft dot drawn by systems without a texture of their own.
constexpr const char* kDefaultTextureKey = "/engine/particle/default-dot";
constexpr int kDefaultTextureSize = 32;

// The trailing slash stays, so a file name can be appended directly: "fx/fire.plist" gives "fx/".
// A path without a slash gives an empty folder, which makes loadTexture skip its look beside the
// particle file.
std::string folderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// A soft round dot: white, its alpha falling off smoothly towards the rim.
Image* makeDefaultDot() {
    Image* image = Image::create();
    image->initWithColor(kDefaultTextureSize, kDefaultTextureSize, Color4B::TRANSPARENT_BLACK);
    // Pixel indices run from 0 to 31, so the middle lies between two pixels at 15.5; this keeps
    // the dot symmetric.
    const float centre = (kDefaultTextureSize - 1) / 2.0f;
    for (int y = 0; y < kDefaultTextureSize; ++y) {
        for (int x = 0; x < kDefaultTextureSize; ++x) {
            // Distance in units of the 16 pixel radius: a corner pixel lies at about 21.9 / 16 =
            // 1.37, outside the dot, and stays clear.
            const float d = std::hypot(x - centre, y - centre) / (kDefaultTextureSize / 2.0f);
            // A cubic that is 1 at the centre and 0 at the rim, flat at both ends, so no edge
            // shows. Halfway out, d = 0.5 gives 0.25 * 2 = 0.5, stored as alpha 128.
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
    // Until autorelease is called this function alone owns the system, so a failed init has to
    // delete it here.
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
    // The folder comes from the resolved path, not from the name passed in, so a particle file
    // found along a search path still finds the texture lying next to it.
    return initWithDictionary(root.asValueMap(), folderOf(path));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, std::string_view dirname) {
    const ParticleConfig c = readParticleConfig(d);
    // Runs before the settings are copied: it sets the particle limit, reserves the storage and
    // schedules the updates.
    if (!initWithTotalParticles(c.totalParticles)) return false;
    duration_ = c.duration;
    life_ = c.life;
    lifeVar_ = c.lifeVar;
    emissionRate_ = c.emissionRate;
    mode_ = c.mode;
    positionType_ = c.positionType;
    angle_ = c.angle;
    angleVar_ = c.angleVar;
    sourcePosition_ = c.sourcePosition;
    posVar_ = c.posVar;
    startSize_ = c.startSize;
    startSizeVar_ = c.startSizeVar;
    endSize_ = c.endSize;
    endSizeVar_ = c.endSizeVar;
    startSpin_ = c.startSpin;
    startSpinVar_ = c.startSpinVar;
    endSpin_ = c.endSpin;
    endSpinVar_ = c.endSpinVar;
    // Copied straight into the field, because setEndSpin would clear this flag.
    keepStartSpin_ = c.keepStartSpin;
    startColor_ = c.startColor;
    startColorVar_ = c.startColorVar;
    endColor_ = c.endColor;
    endColorVar_ = c.endColorVar;
    gravity_ = c.gravity;
    speed_ = c.speed;
    speedVar_ = c.speedVar;
    radialAccel_ = c.radialAccel;
    radialAccelVar_ = c.radialAccelVar;
    tangentialAccel_ = c.tangentialAccel;
    tangentialAccelVar_ = c.tangentialAccelVar;
    rotationIsDir_ = c.rotationIsDir;
    startRadius_ = c.startRadius;
    startRadiusVar_ = c.startRadiusVar;
    endRadius_ = c.endRadius;
    endRadiusVar_ = c.endRadiusVar;
    rotatePerSecond_ = c.rotatePerSecond;
    rotatePerSecondVar_ = c.rotatePerSecondVar;
    blend_ = c.blend;
    // A missing or unreadable texture does not fail the init; the system falls back to the soft
    // dot.
    if (!loadTexture(c.textureFileName, c.textureImageData, dirname)) useDefaultTexture();
    return true;
}

// Tries the named file, then a cached embedded image, then decodes the embedded data. True means
// setTexture has been called; on false the texture is left as it was and the caller picks the
// fallback.
bool ParticleSystem::loadTexture(const std::string& name, const std::string& data, std::string_view dirname) {
    TextureCache* cache = TextureCache::getInstance();
    if (!name.empty()) {
        // Beside the particle file first, then along the search paths.
        FileUtils* files = FileUtils::getInstance();
        const std::string beside = std::string(dirname) + name;
        const std::string path =
            !dirname.empty() && !FileUtils::isAbsolutePath(name) && files->isFileExist(beside) ? beside
                                                                                               : name;
        if (files->isFileExist(path)) {
            // A file that exists but yields no texture falls through to the embedded data.
            if (Texture* texture = cache->addImage(path)) {
                setTexture(texture);
                return true;
            }
        }
    }
    if (data.empty()) {
        // Having neither a name nor data is a normal case and passes without a warning.
        if (!name.empty()) log(LogLevel::kWarning, "particle texture %s not found", name.c_str());
        return false;
    }
    // The embedded image is kept under the file name it stands for (or, without one, under its
    // own bytes' place in this file), so systems of the same file share one texture.
    const std::string key =
        "/engine/particle/embedded/" +
        (name.empty() ? std::string(dirname) + "#" + std::to_string(std::hash<std::string>{}(data))
                      : std::string(dirname) + name);
    // Looked up before decoding, so only the first system with this key pays for unpacking the
    // image. Folder "fx/" and name "dot.png" give a key ending in "embedded/fx/dot.png".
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
    // The dot is drawn only when the cache has none under its key; later systems share that
    // texture.
    if (!texture) texture = cache->addImage(makeDefaultDot(), kDefaultTextureKey);
    // Must come before the next assignment: setTexture marks the default as tried even for a null
    // texture, and the flag has to go back to false then for draw to try again.
    setTexture(texture);
    // Without a render device there is none yet: the first drawing tries again.
    triedDefaultTexture_ = texture != nullptr;
}

}  // namespace eng
