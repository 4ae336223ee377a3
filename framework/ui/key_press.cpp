// Key presses on menu items, and the screens' back-key hook.
#include "framework/ui/key_press.h"

#include "engine/menu/menu.h"
#include "engine/scene/component.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/scene/node.h"
#include "framework/ui/node_helpers.h"

namespace ccx {

// Turns key presses into the selected, unselected and activate calls of a menu item, and lets a
// node own a back-key hook built on them. The pressable test runs on press and again on release,
// so an item disabled or hidden in between is unselected without firing. The hook is a component
// kept under one fixed name: its listener consumes the back key and passes it to the key press or
// to the stored action.
bool CCxIsItemPressable(const eng::MenuItem* item) {
    if (!item || !item->isEnabled() || !Node_isActualVisible(item)) return false;
    if (auto* menu = dynamic_cast<const eng::Menu*>(item->getParent())) {
        if (!menu->isEnabled() || menu->isTrackingTouch()) return false;
    }
    return true;
}

bool CCxKeyPress::press(eng::KeyCode key, eng::MenuItem* item) {
    // An item already held is let go first, even if the new one then proves not pressable, so one
    // object never keeps two items selected.
    cancel();
    if (!CCxIsItemPressable(item)) return false;
    item_ = item;
    key_ = key;
    item->selected();
    return true;
}

bool CCxKeyPress::release(eng::KeyCode key) {
    if (!item_ || key != key_) return false;
    // The members are emptied before any call on the item, so a callback that presses or cancels
    // again finds nothing held. The local reference keeps the item alive through activate().
    eng::RefPtr<eng::MenuItem> item = std::move(item_);
    item_ = nullptr;
    key_ = eng::KeyCode::kNone;
    item->unselected();
    if (CCxIsItemPressable(item.get())) item->activate();
    return true;
}

void CCxKeyPress::cancel() {
    if (!item_) return;
    eng::RefPtr<eng::MenuItem> item = std::move(item_);
    item_ = nullptr;
    key_ = eng::KeyCode::kNone;
    item->unselected();
}

namespace CCxBackKey {
namespace {

constexpr std::string_view kComponentName = "ccx_back_key";

// Holds the keyboard listener registered with the node, and what Escape does.
class BackKeyComponent : public eng::Component {
  public:
    eng::RefPtr<eng::MenuItem> item;
    std::function<void()> action;
    eng::RefPtr<eng::EventListenerKeyboard> listener;
    CCxKeyPress press;
    bool actionHeld = false;

    void hook(eng::Node* node) {
        listener = eng::EventListenerKeyboard::create();
        listener->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) {
            if (key != eng::KeyCode::kBack) return;
            // Consumed before the item is tested, so a disabled item still keeps the key from
            // listeners behind this node.
            event->stopPropagation();
            if (item) {
                press.press(key, item.get());
            } else {
                actionHeld = true;
            }
        };
        listener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
            if (key != eng::KeyCode::kBack) return;
            event->stopPropagation();
            if (item) {
                press.release(key);
            } else if (actionHeld) {
                // Only a release whose press came here: a popup that took the press and went away
                // before the release does not hand the screen its back action.
                actionHeld = false;
                if (action) {
                    // A copy is run because the action may detach this hook, and the stored
                    // function could then be destroyed while it executes.
                    std::function<void()> run = action;
                    run();
                }
            }
        };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener.get(), node);
    }

    void onRemove() override {
        // Unselects an item whose key is still down, since its release will no longer be heard
        // here.
        press.cancel();
        if (listener && listener->isRegistered()) {
            if (eng::Node* node = listener->getAssociatedNode()) {
                node->getEventDispatcher()->removeEventListener(listener.get());
            }
        }
        listener = nullptr;
        eng::Component::onRemove();
    }
};

BackKeyComponent* attachComponent(eng::Node* node) {
    detach(node);
    auto* component = eng::createAutoreleased<BackKeyComponent>();
    component->setName(kComponentName);
    if (!node->addComponent(component)) return nullptr;
    // The listener's functions capture the component, so it is hooked only once the node has
    // accepted it, and onRemove() unregisters it.
    component->hook(node);
    return component;
}

}  // namespace

void attach(eng::Node* node, eng::MenuItem* item) {
    if (!node) return;
    if (BackKeyComponent* component = attachComponent(node)) component->item = item;
}

void attach(eng::Node* node, std::function<void()> action) {
    if (!node) return;
    if (BackKeyComponent* component = attachComponent(node)) component->action = std::move(action);
}

void detach(eng::Node* node) {
    if (node) node->removeComponent(kComponentName);
}

bool isAttached(const eng::Node* node) {
    return node && node->getComponent(kComponentName) != nullptr;
}

}  // namespace CCxBackKey

}  // namespace ccx
