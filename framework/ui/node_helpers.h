// Finding, casting and driving nodes by tag: the small helpers every screen uses.
#pragma once

#include <functional>

#include "engine/menu/menu_item.h"
#include "engine/scene/node.h"

namespace eng {
class Action;
}  // namespace eng

namespace ccx {

/// How a screen looks a child up (a bit set).
namespace CCxUi {
enum Mode : int {
    /// The direct child with the tag.
    Mode_Direct = 0,
    /// Bit 0: search the whole subtree, depth first (`Node_find`).
    Mode_Deep = 1,
    /// Bit 1: carried by callers for their own use; the lookup does not read it.
    Mode_Keep = 2,
};
}  // namespace CCxUi

/// None for none; otherwise the object as a T, or none when it is not one.
template <typename T, typename U>
T* CCxCast(U* object) {
    return object ? dynamic_cast<T*>(object) : nullptr;
}

/// None for no node; the direct child with the tag when there is one; otherwise each child in
/// child order is searched the same way, depth first, and the first hit is returned. So a direct
/// child wins over a grandchild with the same tag that comes earlier.
eng::Node* Node_find(eng::Node* node, int tag);

template <typename T>
T* Node_findT(eng::Node* node, int tag) {
    return CCxCast<T>(Node_find(node, tag));
}

/// With bit 0 of `mode` (`CCxUi::Mode_Deep`) a deep search (`Node_find`); otherwise the direct
/// child with the tag. Cast to T; none when missing or of another type.
template <typename T>
T* Node_getChild(eng::Node* node, int tag, int mode) {
    if (!node) return nullptr;
    if (mode & CCxUi::Mode_Deep) return Node_findT<T>(node, tag);
    return CCxCast<T>(node->getChildByTag(tag));
}

/// Sets the callback of the menu item found by `Node_getChild`; nothing when there is none.
void MenuItem_setCallback(eng::Node* node, int tag, eng::MenuItem::Callback callback, int mode);
/// Enables or disables the menu item found by `Node_getChild`.
void MenuItem_setEnabled(eng::Node* node, int tag, bool enabled, int mode);
/// Shows sub-item 1 of the toggle found by `Node_getChild` for true, sub-item 0 for false.
void MenuToggle_setSelectedBoolean(eng::Node* node, int tag, bool value, int mode);

/// Stops the node's actions with the tag; then, when an action is given, tags it and runs it on
/// the node. Nothing for no node.
void Node_restartAction(eng::Node* node, int tag, eng::Action* action);

/// True only when the node and every ancestor up to the root are visible (false for no node).
bool Node_isActualVisible(const eng::Node* node);

}  // namespace ccx
