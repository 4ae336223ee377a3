// A sprite whose two axes can turn by different angles (a rotation skew), for slanted shadows.
#include "game/ui/match/shuffle/skew_sprite.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/sprite/sprite_frame_cache.h"

CxUiSkewSprite* CxUiSkewSprite::createWithFrameName(std::string_view name) {
    auto* sprite = eng::createAutoreleased<CxUiSkewSprite>();
    if (!sprite) return nullptr;
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        sprite->initWithSpriteFrame(frame);
    } else {
        eng::log(eng::LogLevel::kWarning, "no sprite frame named %.*s", static_cast<int>(name.size()),
                 name.data());
    }
    return sprite;
}

void CxUiSkewSprite::setRotation(float degrees) {
    skewX_ = degrees;
    skewY_ = degrees;
    eng::Sprite::setRotation(degrees);
}

void CxUiSkewSprite::setRotationSkewX(float degrees) {
    skewX_ = degrees;
}

void CxUiSkewSprite::setRotationSkewY(float degrees) {
    skewY_ = degrees;
}

void CxUiSkewSprite::visit(eng::RenderQueue& queue, const eng::AffineTransform& parentTransform,
                           const eng::Color3B& parentColor, uint8_t parentOpacity) {
    if (!isVisible()) return;
    if (skewX_ == skewY_ && skewX_ == getRotation()) {  // a plain turn
        eng::Sprite::visit(queue, parentTransform, parentColor, parentOpacity);
        return;
    }
    // As the node's own transform (translate * turn * scale * translate(-anchor)), with the
    // x axis turned by the skew along Y and the y axis by the skew along X.
    constexpr double kRadians = std::numbers::pi / 180.0;
    const double ry = static_cast<double>(skewY_) * kRadians;
    const double rx = static_cast<double>(skewX_) * kRadians;
    const eng::Vec2 ap = getAnchorPointInPoints();
    eng::Vec2 pos = getPosition();
    if (isIgnoreAnchorPointForPosition()) pos += ap;
    eng::AffineTransform t;
    t.a = static_cast<float>(std::cos(ry)) * getScaleX();
    t.b = static_cast<float>(-std::sin(ry)) * getScaleX();
    t.c = static_cast<float>(std::sin(rx)) * getScaleY();
    t.d = static_cast<float>(std::cos(rx)) * getScaleY();
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    visitWithTransform(queue, parentTransform * t, parentColor, parentOpacity);
}
