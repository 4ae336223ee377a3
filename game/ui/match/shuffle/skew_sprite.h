// A sprite whose two axes can turn by different angles (a rotation skew), for slanted shadows.
#pragma once

#include <string_view>

#include "engine/sprite/sprite.h"

/// A sprite with a rotation per axis, clockwise degrees like the engine's rotation: the skew
/// along Y turns only the sprite's x axis (its horizontal edges slant, its vertical edges stay
/// upright), the skew along X only its y axis. `setRotation` turns both, as a plain sprite.
/// The skew shows in drawing only; the node's conversions and bounding box ignore it.
class CxUiSkewSprite : public eng::Sprite {
  public:
    /// A sprite of the named frame of the sprite-frame cache; an empty one (with a log line)
    /// when there is no such frame, so its holder can still place it.
    static CxUiSkewSprite* createWithFrameName(std::string_view name);

    void setRotation(float degrees) override;
    /// The turn of the y axis, clockwise degrees.
    void setRotationSkewX(float degrees);
    /// The turn of the x axis, clockwise degrees.
    void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return skewX_; }
    float getRotationSkewY() const { return skewY_; }

    void visit(eng::RenderQueue& queue, const eng::AffineTransform& parentTransform,
               const eng::Color3B& parentColor, uint8_t parentOpacity) override;

    /// Sprites are made by `createWithFrameName()`.
    CxUiSkewSprite() = default;

  private:
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
};
