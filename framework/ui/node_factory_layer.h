// The node factory's layer kinds: colour layers, popup views and touchable views.
#pragma once

#include "framework/ui/node_factory.h"

namespace ccx {

/// Adds kind 200 (a colour layer of the colour: the factory's size when both sides are set, else
/// the whole window), 201 (a `CCxPopupView`) and 202 (a `CCxTouchableView` with its listener on).
/// Colour layers and popups sit at the origin with anchor (0, 0) unless set otherwise.
class CCxNodeFactoryLayer : public CCxNodeFactory {
  public:
    enum LayerKind : int { kColor = 200, kPopup = 201, kTouchable = 202 };

    void type(int kind) override;
    void init() override;
    eng::Node* onBuildNode() override;

    /// The colour also goes into `color`, so the layer's colour and opacity are applied.
    CCxNodeFactoryLayer& typeColor(const eng::Color4B& rgba);
    CCxNodeFactoryLayer& typePopup();
    CCxNodeFactoryLayer& typeTouchable();
};

}  // namespace ccx
