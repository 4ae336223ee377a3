// Particle systems: emitters of many small textured quads, configured in code or from particle files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/blend_func.h"
#include "engine/core/value.h"
#include "engine/format/particle_config.h"
#include "engine/scene/node.h"

namespace eng {

class Texture;

/// Emits particles from the node's origin (plus the source position and its variance) and moves
/// them until their life runs out. Two emitter modes: gravity (each particle leaves at a speed
/// and angle, then feels gravity and accelerations along and across the line from the origin)
/// and radius (each particle circles the source, its radius going from the start to the end
/// radius). Colour, size and spin go from their start to their end values over a particle's life.
/// Every setting has a variance: a particle takes value + variance x u, u uniform in [-1, 1] from
/// the engine's random numbers (so eng::setRandomSeed makes a run repeat exactly).
///
/// Angles: the emission angle is in degrees counter-clockwise from the x axis (90 is up); the
/// spin of a particle is in the engine's clockwise degrees. Emission: `emissionRate` particles
/// per second while active, as long as fewer than `totalParticles` live; a finite duration stops
/// the emission after that many seconds (the living particles play out). Each frame first moves
/// the living particles, then adds the new ones, aged by the part of the frame since their birth.
///
/// Position types: free particles stay where they were born in the world when the emitter
/// moves; relative ones follow the emitter's parent but not the emitter's own moves; grouped ones
/// move with the emitter. Blending follows the blend function set, applied as if the texture and
/// the particle colours were premultiplied: with a texture of straight alpha, a source factor of
/// one is drawn as source alpha, so the premultiplied blend (one, one minus source alpha) looks
/// right on any texture. Without a texture of its own a system draws soft round dots.
class ParticleSystem : public Node {
  public:
    using Mode = ParticleMode;
    using PositionType = ParticlePositionType;

    /// Emission without end.
    static constexpr float kDurationInfinity = kParticleDurationInfinity;
    /// As an end size: the particle keeps its start size.
    static constexpr float kStartSizeEqualToEndSize = kParticleKeepStartValue;
    /// As an end radius: the particle keeps its start radius.
    static constexpr float kStartRadiusEqualToEndRadius = kParticleKeepStartValue;

    /// One living particle (positions in the emitter's space, relative to where it was born).
    struct Particle {
        Vec2 pos;
        Vec2 startPos;  ///< where the emitter was at the birth (world or parent space by position type)
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f;
        float deltaSize = 0.0f;
        float rotation = 0.0f;
        float deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        float life = 0.0f;  ///< the whole life it was given
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0.0f;
        float tangentialAccel = 0.0f;
        // Radius mode.
        Vec2 centre;
        float angle = 0.0f;             ///< radians
        float degreesPerSecond = 0.0f;  ///< radians per second
        float radius = 0.0f;
        float deltaRadius = 0.0f;
    };

    /// A system read from a particle file (see initWithDictionary); none when the file is missing
    /// or is not a property list of a dict.
    static ParticleSystem* create(std::string_view plistFile);
    /// An empty system for `count` particles, configured in code (defaults below).
    static ParticleSystem* createWithTotalParticles(int count);
    /// A system from the settings of a particle file; `dirname` is where its texture is looked
    /// for first.
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary, std::string_view dirname = {});

    bool init() override { return initWithTotalParticles(100); }
    bool init(int count) { return initWithTotalParticles(count); }
    bool init(std::string_view plistFile) { return initWithFile(plistFile); }
    bool initWithTotalParticles(int count);
    bool initWithFile(std::string_view plistFile);
    /// Reads the keys of a particle file (at most 100000 particles). A missing key leaves its
    /// default: 100 particles that live 1 s, emitted without end at total / life per second, from
    /// the origin, without motion, variance or change over their life, white and opaque, 16 units
    /// wide, normally blended.
    bool initWithDictionary(const ValueMap& dictionary, std::string_view dirname);
    ~ParticleSystem() override;

    // --- Running ----------------------------------------------------------------------------------
    /// Kills every particle and starts emitting again from time 0.
    void resetSystem();
    /// Stops emitting; the living particles play out.
    void stopSystem();
    /// Emitting (or about to): not stopped and the duration not over.
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= static_cast<size_t>(totalParticles_); }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    /// Seconds of emission so far.
    float getElapsed() const { return static_cast<float>(elapsed_); }
    /// Removes the system from its parent once it is no longer active and no particle lives.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    /// Advances the system (the scheduler calls it every frame while the node runs; call it
    /// directly to run a system ahead).
    void update(float dt) override;

    // --- Settings ---------------------------------------------------------------------------------
    void setEmitterMode(Mode mode) { mode_ = mode; }
    Mode getEmitterMode() const { return mode_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    /// The most particles alive at once (0 or more); fewer survive when it shrinks.
    void setTotalParticles(int count);
    int getTotalParticles() const { return totalParticles_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    /// Seconds of emission, or kDurationInfinity.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setLife(float seconds) { life_ = seconds; }
    float getLife() const { return life_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLifeVar() const { return lifeVar_; }
    void setSourcePosition(const Vec2& position) { sourcePosition_ = position; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setPosVar(const Vec2& variance) { posVar_ = variance; }
    const Vec2& getPosVar() const { return posVar_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }

    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    float getStartSizeVar() const { return startSizeVar_; }
    /// kStartSizeEqualToEndSize keeps the start size.
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float degrees) {
        endSpin_ = degrees;
        keepStartSpin_ = false;
    }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setStartColor(const Color4F& color) { startColor_ = color; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& color) { startColorVar_ = color; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const Color4F& color) { endColor_ = color; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& color) { endColorVar_ = color; }
    const Color4F& getEndColorVar() const { return endColorVar_; }

    // Gravity mode.
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    const Vec2& getGravity() const { return gravity_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    float getSpeedVar() const { return speedVar_; }
    /// Acceleration away from the origin (negative: towards it).
    void setRadialAccel(float accel) { radialAccel_ = accel; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccelVar(float accel) { radialAccelVar_ = accel; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    /// Acceleration across the line from the origin (positive: counter-clockwise).
    void setTangentialAccel(float accel) { tangentialAccel_ = accel; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccelVar(float accel) { tangentialAccelVar_ = accel; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    /// Turns each particle to its direction of motion (its spin is then ignored).
    void setRotationIsDir(bool enabled) { rotationIsDir_ = enabled; }
    bool getRotationIsDir() const { return rotationIsDir_; }

    // Radius mode.
    void setStartRadius(float radius) { startRadius_ = radius; }
    float getStartRadius() const { return startRadius_; }
    void setStartRadiusVar(float radius) { startRadiusVar_ = radius; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    /// kStartRadiusEqualToEndRadius keeps the start radius.
    void setEndRadius(float radius) { endRadius_ = radius; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadiusVar(float radius) { endRadiusVar_ = radius; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    /// Degrees per second, counter-clockwise.
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecondVar(float degrees) { rotatePerSecondVar_ = degrees; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }

    // --- Looks ------------------------------------------------------------------------------------
    /// The picture of every particle (the whole texture, or a rectangle of it in pixels, y down).
    /// A system that never had one set gets the soft dot when it is first drawn; setting none on
    /// purpose draws flat squares.
    void setTexture(Texture* texture);
    void setTextureWithRect(Texture* texture, const Rect& rect);
    Texture* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// Additive blending on (source alpha, one), or back to normal alpha blending.
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;

    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  private:
    void addParticle(float age);
    /// Moves one particle on by dt; false once its life is over.
    bool advance(Particle& p, float dt) const;
    Vec2 emitterOrigin() const;
    bool loadTexture(const std::string& fileName, const std::string& imageData, std::string_view dirname);
    void useDefaultTexture();

    std::vector<Particle> particles_;
    int totalParticles_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;

    Mode mode_ = Mode::kGravity;
    PositionType positionType_ = PositionType::kFree;
    float emissionRate_ = 100.0f;
    float duration_ = kDurationInfinity;
    float life_ = 1.0f, lifeVar_ = 0.0f;
    Vec2 sourcePosition_, posVar_;
    float angle_ = 0.0f, angleVar_ = 0.0f;
    float startSize_ = 16.0f, startSizeVar_ = 0.0f;
    float endSize_ = kStartSizeEqualToEndSize, endSizeVar_ = 0.0f;
    float startSpin_ = 0.0f, startSpinVar_ = 0.0f;
    float endSpin_ = 0.0f, endSpinVar_ = 0.0f;
    bool keepStartSpin_ = false;  // a file without an end spin: particles do not spin
    Color4F startColor_{1.0f, 1.0f, 1.0f, 1.0f}, startColorVar_{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor_{1.0f, 1.0f, 1.0f, 1.0f}, endColorVar_{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 gravity_;
    float speed_ = 0.0f, speedVar_ = 0.0f;
    float radialAccel_ = 0.0f, radialAccelVar_ = 0.0f;
    float tangentialAccel_ = 0.0f, tangentialAccelVar_ = 0.0f;
    bool rotationIsDir_ = false;
    float startRadius_ = 0.0f, startRadiusVar_ = 0.0f;
    float endRadius_ = kStartRadiusEqualToEndRadius, endRadiusVar_ = 0.0f;
    float rotatePerSecond_ = 0.0f, rotatePerSecondVar_ = 0.0f;

    Texture* texture_ = nullptr;  // retained
    bool triedDefaultTexture_ = false;
    Rect textureRect_;  // pixels; empty: the whole texture
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

/// The usual name of a particle system drawn as quads.
using ParticleSystemQuad = ParticleSystem;

}  // namespace eng
