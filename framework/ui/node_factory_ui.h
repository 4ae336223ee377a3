// The node factory's UI widget kinds.
#pragma once

#include "framework/ui/node_factory.h"

namespace ccx {

/// Adds kind 300 (an empty engine UI widget) and kind 301 (an engine UI layout).
class CCxNodeFactoryUi : public CCxNodeFactory {
  public:
    enum UiKind : int { kWidget = 300, kLayout = 301 };

    void type(int kind) override;
    void init() override;
    eng::Node* onBuildNode() override;

    CCxNodeFactoryUi& typeWidget();
    CCxNodeFactoryUi& typeLayout();
};

}  // namespace ccx
