// The event dispatcher.
#include "engine/scene/event_dispatcher.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace eng {
namespace {

// Numbers the nodes of a tree in drawing order (later is in front).
void numberInDrawingOrder(Node* node, uint64_t& counter,
                          const std::unordered_map<const Node*, std::vector<EventListener*>>& byNode,
                          std::vector<std::pair<uint64_t, EventListener*>>& out, EventListener::Type type) {
    // Sorting comes first because the loop below stops at the first child whose local z-order is
    // not negative, and the numbers must follow drawing order.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children behind the node are numbered before it. With children at z -1, 0 and 2 and the
    // counter at 0, the first gets 1, the node itself 2 and the others 3 and 4.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children[i], counter, byNode, out, type);
    }
    // A number is used up even when the node has no listeners. Listeners on the same node share
    // it, and their registration order settles the tie later.
    const uint64_t mine = ++counter;
    if (auto it = byNode.find(node); it != byNode.end()) {
        for (EventListener* l : it->second) {
            if (l->getType() == type) out.emplace_back(mine, l);
        }
    }
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], counter, byNode, out, type);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Clearing the flag lets anyone still holding the listener see that it is no longer
    // registered.
    for (EventListener* l : listeners_) {
        l->registered_ = false;
        l->release();
    }
    for (EventListener* l : pendingAdds_) l->release();
}

void EventDispatcher::add(EventListener* listener) {
    // This reference is given back in finishDispatch after a removal, or in the destructor.
    listener->retain();
    listener->registered_ = true;
    listener->order_ = ++nextOrder_;
    // During a delivery the listener waits in pendingAdds_ and moves to listeners_ when the
    // outermost delivery finishes.
    if (dispatching_ > 0) {
        pendingAdds_.push_back(listener);
    } else {
        listeners_.push_back(listener);
    }
    // The node index is filled at once, so pausing, counting or removing by node also finds a
    // listener that is still waiting in pendingAdds_.
    if (listener->node_) byNode_[listener->node_].push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        log(LogLevel::kWarning, "event listener registered twice; register a clone instead");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // The starting state is read from the node once, here. Later changes arrive through the pause
    // and resume methods.
    listener->paused_ = !node->isRunning() || node->isPaused();
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->registered_) {
        log(LogLevel::kWarning, "event listener registered twice; register a clone instead");
        return;
    }
    // collectOrdered picks fixed listeners below 0 and above 0 in separate passes, so one with
    // priority 0 would be in neither and would receive nothing.
    if (fixedPriority == 0) {
        log(LogLevel::kWarning, "fixed priority 0 is the scene graph's; using 1");
        fixedPriority = 1;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    listener->paused_ = false;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Registration retains the listener, so the returned pointer stays usable without a retain by
    // the caller until the listener is removed.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Unregisters at once but leaves the release to finishDispatch, because the list being delivered
// holds plain pointers. Outside a delivery that release happens before this returns, so a caller
// without its own reference must not use the listener afterwards.
void EventDispatcher::detach(EventListener* listener) {
    // A second removal does nothing, so the dispatcher's single reference is not given back twice.
    if (!listener->registered_) return;
    listener->registered_ = false;
    if (listener->node_) {
        auto it = byNode_.find(listener->node_);
        if (it != byNode_.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            if (list.empty()) byNode_.erase(it);
        }
        // Cleared only now, since node_ is the key for the lookup above.
        listener->node_ = nullptr;
    }
    // Old claims must not survive into a later registration of the same listener.
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener)) touch->claimed_.clear();
    hasRemovals_ = true;
    if (dispatching_ == 0) finishDispatch();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) detach(listener);
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (!node) return;
    if (auto it = byNode_.find(node); it != byNode_.end()) {
        const std::vector<EventListener*> list = it->second;  // detach edits the map
        for (EventListener* l : list) detach(l);
    }
    if (recursive) {
        for (const Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    const std::vector<EventListener*> all = listeners_;  // detach may shorten the list
    for (EventListener* l : all) {
        auto* custom = dynamic_cast<EventListenerCustom*>(l);
        if (custom && custom->getEventName() == eventName) detach(l);
    }
}

void EventDispatcher::removeAllEventListeners() {
    const std::vector<EventListener*> all = listeners_;
    for (EventListener* l : all) detach(l);
    for (EventListener* l : pendingAdds_) detach(l);
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive) {
    if (auto it = byNode_.find(node); it != byNode_.end()) {
        // Only the flag changes: claimed touches stay claimed, and listeners with a fixed priority
        // are not affected since they are not in byNode_.
        for (EventListener* l : it->second) l->paused_ = true;
    }
    if (recursive) {
        for (const Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive) {
    if (auto it = byNode_.find(node); it != byNode_.end()) {
        for (EventListener* l : it->second) l->paused_ = false;
    }
    if (recursive) {
        for (const Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
    }
}

size_t EventDispatcher::getListenerCountForTarget(const Node* node) const {
    auto it = byNode_.find(node);
    return it == byNode_.end() ? 0 : it->second.size();
}

bool EventDispatcher::hasCustomEventListener(std::string_view eventName) const {
    for (const EventListener* l : listeners_) {
        auto* custom = dynamic_cast<const EventListenerCustom*>(l);
        if (custom && custom->registered_ && custom->getEventName() == eventName) return true;
    }
    return false;
}

// Builds the list in three runs: negative priorities, node listeners, positive priorities. Fixed
// priorities 10, -1, 1 and -5 with node listeners numbered 1 to 3 give -5, -1, then nodes 3, 2, 1,
// then 1, 10. Disabled and paused listeners are included, so the dispatch loops have to skip them.
std::vector<EventListener*>& EventDispatcher::collectOrdered(EventListener::Type type) {
    // Called with dispatching_ already counting this delivery.
    const auto depth = static_cast<size_t>(dispatching_ - 1);
    while (ordered_.size() <= depth) ordered_.emplace_back();
    std::vector<EventListener*>& out = ordered_[depth];
    out.clear();
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    bool anySceneGraph = false;
    for (EventListener* l : listeners_) {
        if (l->type_ != type || !l->registered_) continue;
        if (l->node_) {
            anySceneGraph = true;
        } else if (l->fixedPriority_ < 0) {
            out.push_back(l);
        }
    }
    // Ties are broken by registration order, so the order is total and std::sort (which, unlike
    // stable_sort, needs no buffer) gives the same result every time.
    std::sort(out.begin(), out.end(), byPriority);
    // The walk over the whole tree is skipped when no registered listener of this type belongs to
    // a node.
    if (anySceneGraph) {
        sceneScratch_.clear();
        uint64_t counter = 0;
        Director* director = Director::getInstance();
        // The notification node is numbered after the scene, so its listeners come out in front. A
        // listener whose node is in neither tree gets no number and is not delivered to.
        for (Node* root :
             {static_cast<Node*>(director->getRunningScene()), director->getNotificationNode()}) {
            if (root) numberInDrawingOrder(root, counter, byNode_, sceneScratch_, type);
        }
        std::sort(sceneScratch_.begin(), sceneScratch_.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first > b.first;  // front-most first
            return a.second->order_ < b.second->order_;
        });
        for (const auto& entry : sceneScratch_) out.push_back(entry.second);
    }
    // Only the part from here on is sorted below, which keeps the negative and node listeners
    // ahead of it.
    const size_t positiveFrom = out.size();
    for (EventListener* l : listeners_) {
        if (l->type_ == type && l->registered_ && !l->node_ && l->fixedPriority_ > 0) out.push_back(l);
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(positiveFrom), out.end(), byPriority);
    return out;
}

void EventDispatcher::dispatchTouchEvent(TouchPhase phase, Touch* touch) {
    if (!touch) return;
    if (!enabled_) {
        // Claims are dropped even while disabled, otherwise a touch that ends during that time
        // would stay in claimed_ for good.
        if (phase == TouchPhase::kEnded || phase == TouchPhase::kCancelled) forgetTouch(touch);
        return;
    }
    ++dispatching_;
    const std::vector<EventListener*>& order = collectOrdered(EventListener::Type::kTouchOneByOne);
    EventTouch event(phase);
    for (EventListener* base : order) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        // A handler earlier in this loop may have removed this listener. The object is still alive
        // because its release waits for finishDispatch.
        if (!l->registered_) continue;
        if (phase == TouchPhase::kBegan) {
            // A listener skipped here claims nothing, so it gets none of the later phases of this
            // touch either.
            if (!l->enabled_ || l->paused_ || !l->onTouchBegan) continue;
            event.setCurrentTarget(l->node_);
            const bool claimed = l->onTouchBegan(touch, &event);
            // The callback may have removed its own listener, which emptied claimed_; adding the
            // touch now would leave a stale entry.
            if (claimed && l->registered_) {
                l->claimed_.push_back(touch);
                if (l->swallow_) break;
            }
        } else {
            // Later phases go only to listeners that claimed this touch when it began.
            auto it = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
            if (it == l->claimed_.end()) continue;
            // Erased before the handler runs, because the handler may change claimed_, for
            // instance by removing the listener, and make the iterator invalid. A paused or
            // disabled listener loses its claim here too, without a call.
            if (phase != TouchPhase::kMoved) l->claimed_.erase(it);
            if (l->enabled_ && !l->paused_) {
                event.setCurrentTarget(l->node_);
                const auto& handler = phase == TouchPhase::kMoved   ? l->onTouchMoved
                                      : phase == TouchPhase::kEnded ? l->onTouchEnded
                                                                    : l->onTouchCancelled;
                if (handler) handler(touch, &event);
            }
            // The swallowing listener stops the touch even when it was paused or disabled and its
            // handler was not called.
            if (l->swallow_) break;
        }
        if (event.isStopped()) break;
    }
    // The count must drop before finishDispatch, which does nothing while a delivery is running.
    --dispatching_;
    if (phase == TouchPhase::kEnded || phase == TouchPhase::kCancelled) forgetTouch(touch);
    finishDispatch();
}

// Removes claims the loop did not reach, such as those of listeners behind a swallowing one or
// after a stopped event. The view releases the touch after its last phase, so a pointer left here
// would dangle and could match a later touch at the same address.
void EventDispatcher::forgetTouch(Touch* touch) {
    for (EventListener* l : listeners_) {
        if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l)) {
            t->claimed_.erase(std::remove(t->claimed_.begin(), t->claimed_.end(), touch), t->claimed_.end());
        }
    }
}

void EventDispatcher::dispatchKeyboardEvent(KeyCode key, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    const std::vector<EventListener*>& order = collectOrdered(EventListener::Type::kKeyboard);
    EventKeyboard event(key, pressed);
    for (EventListener* base : order) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!l->registered_ || !l->enabled_ || l->paused_) continue;
        event.setCurrentTarget(l->node_);
        // Both choices are members of the listener, so this binds to the stored function without
        // copying it.
        const auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    finishDispatch();
}

void EventDispatcher::dispatchCustomEvent(std::string_view eventName, void* userData) {
    // Leaves before any ordering or tree walk when nobody is registered for the name. Unlike
    // touches and keys, named events are delivered while the dispatcher is disabled.
    if (!hasCustomEventListener(eventName)) return;
    ++dispatching_;
    const std::vector<EventListener*>& order = collectOrdered(EventListener::Type::kCustom);
    EventCustom event(eventName, userData);
    for (EventListener* base : order) {
        auto* l = static_cast<EventListenerCustom*>(base);
        // collectOrdered selects by type only, so listeners for other names are in the list and
        // are filtered out here.
        if (!l->registered_ || !l->enabled_ || l->paused_ || l->getEventName() != eventName) continue;
        event.setCurrentTarget(l->node_);
        if (l->onEvent) l->onEvent(&event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    finishDispatch();
}

// Applies the additions and removals put off during delivery. Nested deliveries return at once, so
// only the outermost one changes listeners_.
void EventDispatcher::finishDispatch() {
    if (dispatching_ > 0) return;
    if (!pendingAdds_.empty()) {
        std::vector<EventListener*> adds;
        // Taking the list away first means a call back into this method during a release finds
        // nothing pending and cannot disturb the loop.
        adds.swap(pendingAdds_);
        for (EventListener* l : adds) {
            if (l->registered_) {
                listeners_.push_back(l);
            } else {
                // Added and removed within the same delivery: it never reached listeners_, so the
                // reference from add is given back here.
                l->release();
            }
        }
    }
    if (hasRemovals_) {
        // Reset before the releases, so that a removal made from inside one of them sets the flag
        // again and gets its own pass.
        hasRemovals_ = false;
        std::vector<EventListener*> removed;
        // The stable form keeps the remaining listeners in registration order: A, removed B, C
        // becomes A, C, then B.
        auto kept = std::stable_partition(listeners_.begin(), listeners_.end(),
                                          [](const EventListener* l) { return l->registered_; });
        removed.assign(kept, listeners_.end());
        listeners_.erase(kept, listeners_.end());
        for (EventListener* l : removed) l->release();  // last: a release may call back in
    }
}

}  // namespace eng
