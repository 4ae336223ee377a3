// Instant actions: show, hide, toggle visibility, place, remove-self and call-backs.
#pragma once

#include <functional>

#include "engine/base/geometry.h"
#include "engine/scene/action.h"

namespace eng {

/// Makes the node visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    void update(float t) override;
};

/// Makes the node invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    void update(float t) override;
};

/// Flips the node's visibility.
class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    bool init() { return true; }
    ToggleVisibility* clone() const override;
    void update(float t) override;
};

/// Puts the node at a position.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

  private:
    Vec2 position_;
};

/// Removes the node from its parent (with cleanup by default, which also stops this action).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    void update(float t) override;

  private:
    bool cleanup_ = true;
};

/// Calls a function.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    CallFunc* clone() const override;
    void update(float t) override;

  private:
    std::function<void()> callback_;
};

/// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    bool init(std::function<void(Node*)> callback);
    CallFuncN* clone() const override;
    void update(float t) override;

  private:
    std::function<void(Node*)> callback_;
};

}  // namespace eng
