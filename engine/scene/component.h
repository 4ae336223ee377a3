// A piece of behaviour attached to a node: it follows the node's lifecycle and is retained by it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace eng {

class Node;

/// A component of a node (`Node::addComponent`). The node retains it while attached and tells it
/// of its lifecycle:
/// - `onAdd` when it is attached (then `onEnter` at once when the node is running);
/// - `onEnter` / `onExit` when the node joins or leaves a running scene;
/// - `onRemove` when it is detached: by `removeComponent`, by the node's cleanup (removal with
///   cleanup, which detaches every component for good) or by the node's destruction; a node that
///   is running calls `onExit` first.
/// The owner is set during all of these. The enabled flag is the component's own switch (true on
/// creation): the node delivers lifecycle calls whatever its value.
class Component : public Ref {
  public:
    /// A new unnamed enabled component, autoreleased.
    static Component* create();
    virtual bool init() { return true; }

    /// The node this is attached to, or none.
    Node* getOwner() const { return owner_; }
    /// The name the owner finds it by (`Node::getComponent`); empty for none.
    const std::string& getName() const { return name_; }
    /// Renaming an attached component is refused (false) when its owner has another of that name.
    bool setName(std::string_view name);
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    virtual void onAdd() {}
    virtual void onRemove() {}
    virtual void onEnter() {}
    virtual void onExit() {}

    /// Components are made by `create()` functions (which run `init`).
    Component() = default;

  private:
    friend class Node;
    Node* owner_ = nullptr;  // not retained: the owner retains its components
    bool entered_ = false;   // heard onEnter and not yet onExit: exits pair with enters
    std::string name_;
    bool enabled_ = true;
};

}  // namespace eng
