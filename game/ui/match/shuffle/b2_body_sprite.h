// A sprite that shows one physics body: its position and angle, in the layer's units.
#pragma once

#include "engine/sprite/sprite.h"

class b2Body;

/// A sprite bound to a body of its world layer's world (not owned). While they are bound, the
/// body's user data points back at the sprite; unbinding (or the sprite's destruction) clears it.
class CxUiB2BodySprite : public eng::Sprite {
  public:
    /// An autoreleased sprite with no picture and no body yet.
    static CxUiB2BodySprite* create();

    /// Binds a body (none unbinds): the previous body's user data is cleared, the new one's
    /// points at this sprite.
    void setBody(b2Body* body);
    b2Body* getBody() const { return body_; }
    /// The sprite a body is bound to, or none.
    static CxUiB2BodySprite* fromBody(const b2Body* body);

    /// Whether a point query may pick this sprite's body (no screen sets it).
    void setPickable(bool pickable) { pickable_ = pickable; }
    bool isPickable() const { return pickable_; }

    /// Per-frame work of the body after the world stepped; nothing here.
    virtual void updateOnTick(float dt);
    /// Follows the body: position = 100 x its position (metres), rotation = -its angle in degrees
    /// (the body turns counter-clockwise, the engine's rotation clockwise).
    virtual void updateTransformByBody();
    /// Hooks for a screen that readies bodies and judges where they came to rest; nothing here.
    virtual void onAfterReady();
    virtual void onBeforeJudge();

    /// Sprites are made by `create()`.
    CxUiB2BodySprite() = default;
    ~CxUiB2BodySprite() override;

  private:
    b2Body* body_ = nullptr;
    bool pickable_ = false;
};
