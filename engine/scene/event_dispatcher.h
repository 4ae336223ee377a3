// The event dispatcher: delivers touches, keys and named events to listeners in priority order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/event_listener.h"

namespace eng {

class Node;

/// Order of delivery: listeners with a negative fixed priority (lowest first), then listeners
/// registered with nodes, front-most node first (the reverse of the drawing order of the running
/// scene and the notification node above it), then listeners with a positive fixed priority.
/// Listeners added or removed while an event is being delivered take effect after it.
class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers a listener (retained) with a node: it is paused while the node is not running.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers a listener with a fixed priority, which must not be 0.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    /// Registers a listener for a named event, with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);

    /// Touches and keys are not delivered while disabled (during scene transitions).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    /// Delivers one phase of one touch to the one-by-one listeners.
    void dispatchTouchEvent(TouchPhase phase, Touch* touch);
    void dispatchKeyboardEvent(KeyCode key, bool pressed);
    void dispatchCustomEvent(std::string_view eventName, void* userData = nullptr);
    /// True when any listener waits for this named event (callers may skip building it).
    bool hasCustomEventListener(std::string_view eventName) const;

    /// Listeners registered for a node (for tests and tools).
    size_t getListenerCountForTarget(const Node* node) const;

  private:
    void add(EventListener* listener);
    void detach(EventListener* listener);
    /// The listeners of a type in delivery order, in a list of the current delivery depth (a
    /// handler may deliver another event); the lists keep their memory from frame to frame.
    std::vector<EventListener*>& collectOrdered(EventListener::Type type);
    void finishDispatch();
    void forgetTouch(Touch* touch);

    std::vector<EventListener*> listeners_;  // retained, in registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    std::vector<EventListener*> pendingAdds_;
    std::deque<std::vector<EventListener*>> ordered_;  // one per delivery depth
    std::vector<std::pair<uint64_t, EventListener*>> sceneScratch_;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool hasRemovals_ = false;
    bool enabled_ = true;
};

}  // namespace eng
