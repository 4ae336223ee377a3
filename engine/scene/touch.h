// One touch (a finger, or the mouse's left button) and the events that carry touches and keys.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/geometry.h"
#include "engine/core/ref.h"

namespace eng {

class Node;

/// A touch in design units (y up). The mouse's left button is touch 0; fingers get the ids 1, 2, ...
class Touch : public Ref {
  public:
    Touch() = default;
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    /// Places a touch at its start (`begin`) or moves it.
    void setTouchInfo(int id, const Vec2& location, bool begin);

  private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

/// What a listener is handed along with the touch or key; it can stop the event from going on to
/// listeners behind.
class Event {
  public:
    enum class Type { kTouch, kKeyboard, kCustom };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    /// The node of the listener being called (none for listeners with a fixed priority).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

  private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

/// The phase of a touch.
enum class TouchPhase { kBegan, kMoved, kEnded, kCancelled };

class EventTouch : public Event {
  public:
    explicit EventTouch(TouchPhase phase) : Event(Type::kTouch), phase_(phase) {}
    TouchPhase getPhase() const { return phase_; }

  private:
    TouchPhase phase_;
};

/// Keys the engine reports. Escape is the "back" key.
enum class KeyCode {
    kNone,
    kBack,
    kEscape = kBack,
    kEnter,
    kSpace,
    kTab,
    kBackspace,
    kLeft,
    kRight,
    kUp,
    kDown,
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
    k0,
    k1,
    k2,
    k3,
    k4,
    k5,
    k6,
    k7,
    k8,
    k9,
    kA,
    kB,
    kC,
    kD,
    kE,
    kF,
    kG,
    kH,
    kI,
    kJ,
    kK,
    kL,
    kM,
    kN,
    kO,
    kP,
    kQ,
    kR,
    kS,
    kT,
    kU,
    kV,
    kW,
    kX,
    kY,
    kZ,
    // The numeric keypad's digits (after the letters, so earlier codes keep their values).
    kKp0,
    kKp1,
    kKp2,
    kKp3,
    kKp4,
    kKp5,
    kKp6,
    kKp7,
    kKp8,
    kKp9,
    // Paging keys (after the keypad, so earlier codes keep their values).
    kPageUp,
    kPageDown,
    kHome,
    kEnd,
};

class EventKeyboard : public Event {
  public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::kKeyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

  private:
    KeyCode key_;
    bool pressed_;
};

/// A named event with an optional pointer of user data. It lives only while it is delivered (the
/// name refers to the dispatcher's argument).
class EventCustom : public Event {
  public:
    explicit EventCustom(std::string_view name, void* userData = nullptr)
        : Event(Type::kCustom), name_(name), userData_(userData) {}
    std::string_view getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

  private:
    std::string_view name_;
    void* userData_;
};

}  // namespace eng
