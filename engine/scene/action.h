// Actions: changes of a node over time, stepped by the action manager once per frame.
#pragma once

#include "engine/core/ref.h"

namespace eng {

class Node;

/// Something done to a node over time. An action runs on one node at a time; to run the same
/// thing on several nodes, run clones. Timing: an action started during a frame (in a touch
/// handler, a scheduled callback or a callback action) is first stepped by the next action
/// update, and a running action advances by exactly the frame's time each frame, so after N
/// frames of dt it has run for N x dt. Once an action is done it is updated with t = 1 (its end
/// state, exactly), stopped and removed.
class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    /// A new copy (autoreleased, not started) of this action and of everything it holds.
    virtual Action* clone() const = 0;
    /// Called when the action starts on a node (again, when it repeats).
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is stopped; the action forgets its node.
    virtual void stop();
    /// True once the action has nothing more to do.
    virtual bool isDone() const = 0;
    /// Advances by `dt` seconds of the frame.
    virtual void step(float dt) = 0;
    /// Shows the action's state at normalised time t (0 start, 1 end). Containers call it directly.
    virtual void update(float t);

    /// The node the action runs on, or none when it is not running.
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;

  protected:
    float duration_ = 0.0f;
};

/// An action that happens at one moment: it completes at its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    ActionInstant* clone() const override = 0;
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

  private:
    bool done_ = false;
};

/// An action that lasts a duration. A duration of 0 completes at the first step.
class ActionInterval : public FiniteTimeAction {
  public:
    ActionInterval* clone() const override = 0;
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    /// Seconds run since the start.
    double getElapsed() const { return elapsed_; }

  protected:
    double elapsed_ = 0.0;
};

/// Timing tolerance of actions: an action within this many seconds of its end counts as done,
/// so that 60 steps of 1/60 s finish a one-second action despite rounding.
inline constexpr double kActionTimeEpsilon = 1e-5;

}  // namespace eng
