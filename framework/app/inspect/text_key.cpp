// The text key rides on its node as a named component, so it lives and dies with the node.
#include "framework/app/inspect/text_key.h"

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace ccx {
namespace {

constexpr std::string_view kComponentName = "ccx_text_key";

class TextKeyComponent : public eng::Component {
  public:
    std::string key;
};

const std::string& emptyKey() {
    static const std::string empty;
    return empty;
}

}  // namespace

void setTextKey(eng::Node* node, std::string_view key) {
    if (!node) return;
    auto* existing = node->getComponent<TextKeyComponent>(kComponentName);
    if (key.empty()) {
        if (existing) node->removeComponent(existing);
        return;
    }
    if (existing) {
        existing->key = key;
        return;
    }
    auto* component = eng::createAutoreleased<TextKeyComponent>();
    component->key = key;
    component->setName(kComponentName);
    node->addComponent(component);
}

const std::string& getTextKey(const eng::Node* node) {
    if (!node) return emptyKey();
    auto* component = node->getComponent<TextKeyComponent>(kComponentName);
    return component ? component->key : emptyKey();
}

}  // namespace ccx
