// Event listeners: one-by-one touches, keys and named events.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/touch.h"

namespace eng {

class Node;

/// Receives events once registered with the event dispatcher, either with a node (its priority
/// follows the node's place in the drawing order, front-most first, and it is paused while the
/// node is not running or is paused) or with a fixed priority.
class EventListener : public Ref {
  public:
    enum class Type { kTouchOneByOne, kKeyboard, kCustom };

    Type getType() const { return type_; }
    /// A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    /// The node it was registered with, or none.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;  // registration order, for ties
};

/// Touches one at a time. A listener claims a touch by returning true from onTouchBegan; it then
/// gets that touch's moved, ended or cancelled. With swallowing on, a claimed touch goes no
/// further to listeners behind.
class EventListenerTouchOneByOne : public EventListener {
  public:
    EventListenerTouchOneByOne() : EventListener(Type::kTouchOneByOne) {}
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    /// A new listener with the same callbacks and swallowing (not registered).
    EventListenerTouchOneByOne* clone() const;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    /// Touches this listener claimed and still follows.
    const std::vector<Touch*>& getClaimedTouches() const { return claimed_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<Touch*> claimed_;
};

/// Key presses and releases.
class EventListenerKeyboard : public EventListener {
  public:
    EventListenerKeyboard() : EventListener(Type::kKeyboard) {}
    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

/// Named events (for example the director's "director_after_draw").
class EventListenerCustom : public EventListener {
  public:
    EventListenerCustom() : EventListener(Type::kCustom) {}
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return eventName_; }

    std::function<void(EventCustom*)> onEvent;

  private:
    std::string eventName_;
};

}  // namespace eng
