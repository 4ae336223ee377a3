// UI widgets and layouts from the node factory.
#include "framework/ui/node_factory_ui.h"

#include "engine/ui/layout.h"
#include "engine/ui/widget.h"

namespace ccx {

// Creates an engine widget or layout for the two UI kinds and hands other kinds to the base
// factory. The chained type calls go through the virtual `type`, and onBuildNode picks the node
// class from `kind_`.
void CCxNodeFactoryUi::type(int kind) {
    CCxNodeFactory::type(kind);
}

void CCxNodeFactoryUi::init() {
    CCxNodeFactory::init();
}

CCxNodeFactoryUi& CCxNodeFactoryUi::typeWidget() {
    type(kWidget);
    return *this;
}

CCxNodeFactoryUi& CCxNodeFactoryUi::typeLayout() {
    type(kLayout);
    return *this;
}

eng::Node* CCxNodeFactoryUi::onBuildNode() {
    switch (kind_) {
        case kWidget:
            return eng::ui::Widget::create();
        case kLayout:
            return eng::ui::Layout::create();
        default:
            return CCxNodeFactory::onBuildNode();
    }
}

}  // namespace ccx
