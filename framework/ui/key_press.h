// Pressing a menu item from the keyboard as a touch would: effect on the key going down, firing
// on its release.
#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/touch.h"

namespace eng {
class Node;
}  // namespace eng

namespace ccx {

/// Whether a menu item can be pressed now: enabled, shown with every ancestor, in an enabled
/// menu (when its parent is one), and not in the middle of a touch on the same menu.
bool CCxIsItemPressable(const eng::MenuItem* item);

/// One key held on one item. `press` selects the item (its press effect plays) when it can be
/// pressed; `release` of the same key unselects it and activates it when it still can be pressed
/// (the item's own rules, such as a lock-out, apply). A release without a press does nothing.
class CCxKeyPress {
  public:
    /// True when the item was selected.
    bool press(eng::KeyCode key, eng::MenuItem* item);
    /// True when the key was the one held (whether or not the item fired).
    bool release(eng::KeyCode key);
    /// Forgets the held item, unselecting it.
    void cancel();
    bool isHeld() const { return static_cast<bool>(item_); }

  private:
    eng::RefPtr<eng::MenuItem> item_;
    eng::KeyCode key_ = eng::KeyCode::kNone;
};

/// The back key of a screen: Escape (the back key), heard at the place of `node` in the drawing
/// order, so that popups and covers drawn in front of it take the key first and the screen only
/// gets it when nothing in front wants it. Either a menu item is pressed (with its press effect,
/// firing on release) or an action runs on release. The hook lives on the node (a component) and
/// goes with it; attaching again replaces it.
namespace CCxBackKey {
/// Escape presses the item.
void attach(eng::Node* node, eng::MenuItem* item);
/// Escape runs the action once released.
void attach(eng::Node* node, std::function<void()> action);
/// Removes the hook.
void detach(eng::Node* node);
/// Whether the node has a hook.
bool isAttached(const eng::Node* node);
}  // namespace CCxBackKey

}  // namespace ccx
