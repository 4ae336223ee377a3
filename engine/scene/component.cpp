// A piece of behaviour attached to a node.
#include "engine/scene/component.h"

#include "engine/scene/node.h"

namespace eng {

Component* Component::create() {
    return createAutoreleased<Component>();
}

bool Component::setName(std::string_view name) {
    if (owner_ && !name.empty()) {
        Component* other = owner_->getComponent(name);
        if (other && other != this) return false;
    }
    name_ = name;
    return true;
}

}  // namespace eng
