// The invisible turning ring that holds the shuffled koma, on a motorised pivot.
#pragma once

#include "engine/base/color.h"
#include "game/ui/match/shuffle/b2_barrier.h"

class b2RevoluteJoint;
class CxUiB2WorldLayer;

/// A ring of eight four-sided walls, 2 m thick, whose distance from the centre varies by
/// direction; a dynamic body pinned to a static ground body by a revolute joint whose motor turns
/// it counter-clockwise at a quarter turn a second. It has no picture.
///
/// The orbit angle is kept for the whole process: the shuffle moves the ring round its orbit
/// and each new shuffle goes on from where the previous one stopped.
class CxBarrierVesel : public CxUiB2Barrier {
  public:
    /// Motor of the pivot: rad/s and N m.
    static constexpr float kMotorSpeed = 1.5707963267948966f;
    static constexpr float kMaxMotorTorque = 100000000.0f;

    /// An autoreleased vessel with no body yet.
    static CxBarrierVesel* create();

    /// Builds the ring's body in the layer's world at (x, y) metres turned by `angle` degrees,
    /// binds it, adds the vessel to the layer at z 0 and pins it there with the motorised joint.
    /// The colour is accepted and not applied (the ring is not drawn). False without a layer or
    /// when the vessel was set up already.
    virtual bool setup(CxUiB2WorldLayer* layer, float x, float y, float angle, const eng::Color3B& color);

    /// The pivot joint while the vessel is bound to its body, else none.
    b2RevoluteJoint* getJoint() const { return getBody() ? joint_ : nullptr; }

    /// The process-wide orbit angle, radians (0 at the program's start, never reset).
    static float getOrbitAngle();
    static void setOrbitAngle(float radians);

  private:
    b2RevoluteJoint* joint_ = nullptr;
};
