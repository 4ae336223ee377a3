// Particle systems: emission, motion and drawing.
#include "engine/particle/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRadians = kPi / 180.0f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color4F varied(const Color4F& base, const Color4F& var) {
    return {clamp01(base.r + var.r * rand_minus1_1()), clamp01(base.g + var.g * rand_minus1_1()),
            clamp01(base.b + var.b * rand_minus1_1()), clamp01(base.a + var.a * rand_minus1_1())};
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f));
}

}  // namespace

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return createAutoreleased<ParticleSystem>(count);
}

bool ParticleSystem::initWithTotalParticles(int count) {
    totalParticles_ = std::max(0, count);
    particles_.reserve(static_cast<size_t>(totalParticles_));
    // Runs while the node is running (scheduled paused until it enters).
    scheduleUpdate();
    return true;
}

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

// --- Running -------------------------------------------------------------------------------------

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0.0;
}

void ParticleSystem::setTotalParticles(int count) {
    totalParticles_ = std::max(0, count);
    if (particles_.size() > static_cast<size_t>(totalParticles_))
        particles_.resize(static_cast<size_t>(totalParticles_));
    particles_.reserve(static_cast<size_t>(totalParticles_));
}

Vec2 ParticleSystem::emitterOrigin() const {
    switch (positionType_) {
        case PositionType::kFree:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::kRelative:
            return getPosition();
        case PositionType::kGrouped:
            return Vec2::ZERO;
    }
    return Vec2::ZERO;
}

void ParticleSystem::addParticle(float age) {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * rand_minus1_1());
    p.life = p.timeToLive;
    p.pos = sourcePosition_ + Vec2(posVar_.x * rand_minus1_1(), posVar_.y * rand_minus1_1());
    p.startPos = emitterOrigin();
    p.color = varied(startColor_, startColorVar_);
    const Color4F end = varied(endColor_, endColorVar_);
    const float lifeInv = p.timeToLive > 0.0f ? 1.0f / p.timeToLive : 0.0f;
    p.deltaColor = {(end.r - p.color.r) * lifeInv, (end.g - p.color.g) * lifeInv,
                    (end.b - p.color.b) * lifeInv, (end.a - p.color.a) * lifeInv};
    p.size = std::max(0.0f, startSize_ + startSizeVar_ * rand_minus1_1());
    if (endSize_ != kStartSizeEqualToEndSize) {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * rand_minus1_1());
        p.deltaSize = (endSize - p.size) * lifeInv;
    }
    p.rotation = startSpin_ + startSpinVar_ * rand_minus1_1();
    const float endSpin = endSpin_ + endSpinVar_ * rand_minus1_1();
    p.deltaRotation = keepStartSpin_ ? 0.0f : (endSpin - p.rotation) * lifeInv;
    const float angle = (angle_ + angleVar_ * rand_minus1_1()) * kRadians;
    if (mode_ == Mode::kGravity) {
        const float speed = speed_ + speedVar_ * rand_minus1_1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * rand_minus1_1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * rand_minus1_1();
        if (rotationIsDir_) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kRadians;
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * rand_minus1_1();
        p.radius = startRadius;
        if (endRadius_ != kStartRadiusEqualToEndRadius) {
            const float endRadius = endRadius_ + endRadiusVar_ * rand_minus1_1();
            p.deltaRadius = (endRadius - startRadius) * lifeInv;
        }
        p.angle = angle;
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * rand_minus1_1()) * kRadians;
        p.centre = p.pos;
        p.pos = p.centre + Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    if (age > 0.0f && !advance(p, age)) return;
    particles_.push_back(p);
}

bool ParticleSystem::advance(Particle& p, float dt) const {
    p.timeToLive -= dt;
    if (p.timeToLive <= 0.0f) return false;
    if (mode_ == Mode::kGravity) {
        const Vec2 radial = p.pos.getNormalized();
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = gravity_ + radial * p.radialAccel + tangential * p.tangentialAccel;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        if (rotationIsDir_) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kRadians;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    if (!rotationIsDir_) p.rotation += p.deltaRotation * dt;
    return true;
}

void ParticleSystem::update(float dt) {
    if (dt < 0.0f) return;
    // The living particles move first; the dead ones leave (order does not matter for drawing
    // additive effects, and keeping it costs nothing here).
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        if (advance(particles_[i], dt)) {
            if (kept != i) particles_[kept] = particles_[i];
            ++kept;
        }
    }
    particles_.resize(kept);

    if (active_) {
        // The part of the frame that still belongs to the duration.
        double emitTime = dt;
        elapsed_ += dt;
        if (duration_ >= 0.0f && elapsed_ >= duration_) {
            emitTime = std::max(0.0, dt - (elapsed_ - duration_));
            stopSystem();
        }
        if (emissionRate_ > 0.0f && particles_.size() < static_cast<size_t>(totalParticles_)) {
            const double interval = 1.0 / emissionRate_;
            emitCounter_ += emitTime;
            const auto room = static_cast<double>(static_cast<size_t>(totalParticles_) - particles_.size());
            const double due = std::floor(emitCounter_ / interval + 1e-9);
            const int count = static_cast<int>(std::min(room, due));
            // The j-th new particle was born when the counter passed j intervals: it is as old
            // as the rest of the counter beyond that.
            for (int j = 1; j <= count; ++j)
                addParticle(static_cast<float>(std::max(0.0, emitCounter_ - j * interval)));
            emitCounter_ -= count * interval;
            if (count == static_cast<int>(room)) emitCounter_ = std::min(emitCounter_, interval);
        }
    }

    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        // Leaving the tree may delete us: the pool keeps us until the frame ends.
        retain();
        unscheduleUpdate();
        removeFromParent();
        autorelease();
    }
}

// --- Looks ---------------------------------------------------------------------------------------

void ParticleSystem::setTexture(Texture* texture) {
    setTextureWithRect(texture, Rect::ZERO);
}

void ParticleSystem::setTextureWithRect(Texture* texture, const Rect& rect) {
    triedDefaultTexture_ = true;  // a texture (or none) chosen on purpose stays
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    textureRect_ = rect;
}

void ParticleSystem::setBlendAdditive(bool additive) {
    blend_ = additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

bool ParticleSystem::isBlendAdditive() const {
    return blend_.dst == gl::kOne;
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (particles_.empty() || getDrawOpacity() == 0) return;
    // Systems made in code get the soft dot at their first drawing (a renderer exists by then).
    if (!texture_ && !triedDefaultTexture_) {
        triedDefaultTexture_ = true;
        useDefaultTexture();
    }
    if (texture_ && !texture_->getSDLTexture()) return;
    // Straight textures draw a source factor of one as source alpha; premultiplied ones draw
    // source alpha as one and take premultiplied colours: the result is the same either way.
    const bool premultiplied = texture_ && texture_->hasPremultipliedAlpha();
    BlendFunc blend = blend_;
    if (premultiplied && blend.src == gl::kSrcAlpha) blend.src = gl::kOne;
    if (!premultiplied && blend.src == gl::kOne) blend.src = gl::kSrcAlpha;

    Vec2 uv0(0.0f, 0.0f), uv1(1.0f, 1.0f);
    if (texture_ && !textureRect_.size.isEmpty()) {
        const float tw = static_cast<float>(texture_->getPixelsWide()),
                    th = static_cast<float>(texture_->getPixelsHigh());
        if (tw > 0.0f && th > 0.0f) {
            uv0 = Vec2(textureRect_.getMinX() / tw, textureRect_.getMinY() / th);
            uv1 = Vec2(textureRect_.getMaxX() / tw, textureRect_.getMaxY() / th);
        }
    }
    // Free and relative particles stay where they were born: their offset from the emitter's
    // place now, in the emitter's space.
    Vec2 origin;
    AffineTransform toNode;
    if (positionType_ == PositionType::kFree) {
        origin = convertToWorldSpace(Vec2::ZERO);
        toNode = getWorldToNodeTransform();
    } else if (positionType_ == PositionType::kRelative) {
        origin = getPosition();
        toNode = getParentToNodeTransform();
    }
    const Color3B& tint = getDrawColor();
    const float opacity = getDrawOpacity() / 255.0f;
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;

    // A particle whose alpha rounds to nothing changes no pixel under a blend that weighs the
    // source by its alpha (or adds black) and keeps or adds to the target: left out. Faded
    // particles are many near the end of their lives. Added as it is (a source factor of one),
    // a clear straight particle still adds its colour unless that is black.
    const bool clearHides = blend.keepsTargetUnderClear(premultiplied);
    const bool blackHides = blend.keepsTargetUnderClear(true);
    auto shows = [&](const Particle& p) {
        const float a = clamp01(p.color.a) * opacity;
        if (toByte(a) != 0 || !blackHides) return true;
        if (clearHides) return false;
        return toByte(p.color.r * tr) != 0 || toByte(p.color.g * tg) != 0 || toByte(p.color.b * tb) != 0;
    };
    const size_t shown = static_cast<size_t>(std::count_if(particles_.begin(), particles_.end(), shows));
    if (shown == 0) return;
    Vertex* v = queue.addQuads(texture_, blend, shown);
    for (const Particle& p : particles_) {
        if (!shows(p)) continue;
        Vec2 centre = p.pos;
        if (positionType_ != PositionType::kGrouped) centre += toNode.applyToVector(p.startPos - origin);
        const float half = p.size * 0.5f;
        // Corners top-left, bottom-left, top-right, bottom-right, turned clockwise.
        Vec2 corners[4] = {{-half, half}, {-half, -half}, {half, half}, {half, -half}};
        if (p.rotation != 0.0f) {
            const float cs = std::cos(p.rotation * kRadians), sn = std::sin(p.rotation * kRadians);
            for (Vec2& c : corners) c = Vec2(cs * c.x + sn * c.y, -sn * c.x + cs * c.y);
        }
        const float a = clamp01(p.color.a) * opacity;
        const float k = premultiplied ? a : 1.0f;
        const uint8_t r = toByte(p.color.r * tr * k), g = toByte(p.color.g * tg * k),
                      b = toByte(p.color.b * tb * k);
        const uint8_t alpha = toByte(a);
        const Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 pixel = transform.apply(centre + corners[i]);
            v->x = pixel.x;
            v->y = pixel.y;
            v->r = r;
            v->g = g;
            v->b = b;
            v->a = alpha;
            v->u = uvs[i].x;
            v->v = uvs[i].y;
            ++v;
        }
    }
}

}  // namespace eng
