// Node lookups by tag and the menu and action helpers built on them.
#include "framework/ui/node_helpers.h"

#include "engine/scene/action.h"

namespace ccx {

// Looks nodes up by tag and applies one change to what is found: a menu item's callback or enabled
// state, a toggle's index, a node's tagged action. The menu helpers do nothing when the lookup
// fails or finds another type, so callers need no check of their own. The visibility test walks
// the other way, up through the parents.
eng::Node* Node_find(eng::Node* node, int tag) {
    if (!node) return nullptr;
    if (eng::Node* direct = node->getChildByTag(tag)) return direct;
    for (eng::Node* child : node->getChildren()) {
        if (eng::Node* found = Node_find(child, tag)) return found;
    }
    return nullptr;
}

void MenuItem_setCallback(eng::Node* node, int tag, eng::MenuItem::Callback callback, int mode) {
    if (auto* item = Node_getChild<eng::MenuItem>(node, tag, mode)) item->setCallback(std::move(callback));
}

void MenuItem_setEnabled(eng::Node* node, int tag, bool enabled, int mode) {
    if (auto* item = Node_getChild<eng::MenuItem>(node, tag, mode)) item->setEnabled(enabled);
}

void MenuToggle_setSelectedBoolean(eng::Node* node, int tag, bool value, int mode) {
    if (auto* toggle = Node_getChild<eng::MenuItemToggle>(node, tag, mode))
        toggle->setSelectedIndex(value ? 1 : 0);
}

void Node_restartAction(eng::Node* node, int tag, eng::Action* action) {
    if (!node) return;
    node->stopAllActionsByTag(tag);
    if (action) {
        // Tagged before it runs, so that the next restart with this tag finds and stops it.
        action->setTag(tag);
        node->runAction(action);
    }
}

bool Node_isActualVisible(const eng::Node* node) {
    if (!node) return false;
    for (const eng::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

}  // namespace ccx
