// Colour layers, popups and touchable views from the node factory.
#include "framework/ui/node_factory_layer.h"

#include "engine/scene/scene.h"
#include "framework/ui/popup_view.h"
#include "framework/ui/touchable_view.h"

namespace ccx {

// Turns the selected kind into a colour layer, a popup or a touchable view and leaves other kinds
// to the base factory. The chained type calls pass through the virtual `type`, so popups and
// colour layers also get their placement cleared; onBuildNode later switches on `kind_` to create
// the node.
void CCxNodeFactoryLayer::type(int kind) {
    CCxNodeFactory::type(kind);
    if (kind == kColor || kind == kPopup) clearPlacement();
}

void CCxNodeFactoryLayer::init() {
    CCxNodeFactory::init();
}

CCxNodeFactoryLayer& CCxNodeFactoryLayer::typeColor(const eng::Color4B& rgba) {
    type(kColor);
    color_ = rgba;
    return *this;
}

CCxNodeFactoryLayer& CCxNodeFactoryLayer::typePopup() {
    type(kPopup);
    return *this;
}

CCxNodeFactoryLayer& CCxNodeFactoryLayer::typeTouchable() {
    type(kTouchable);
    return *this;
}

eng::Node* CCxNodeFactoryLayer::onBuildNode() {
    switch (kind_) {
        case kColor:
            // Both sides must be non-zero: a size of 300 x 0 falls through to the create call
            // without a size.
            if (size_.width != 0 && size_.height != 0) {
                return eng::LayerColor::create(color_, size_.width, size_.height);
            }
            return eng::LayerColor::create(color_);
        case kPopup:
            return CCxPopupView::create();
        case kTouchable: {
            CCxTouchableView* view = CCxTouchableView::create();
            if (view) view->setTouchListener(true);
            return view;
        }
        default:
            return CCxNodeFactory::onBuildNode();
    }
}

}  // namespace ccx
