// A node that carries one label among its children: the base of framed labels.
#pragma once

#include <string_view>

#include "engine/scene/node.h"

namespace eng {
class Label;
}  // namespace eng

namespace ccx {

/// Holds one label (a child). `setString` sets its text; `updateLayout` lays the node out again
/// (nothing here).
class CCxComboLabel : public eng::Node {
  public:
    virtual void setString(std::string_view text);
    virtual void updateLayout();
    /// The label's colour.
    void setLabelColor(const eng::Color3B& color);
    eng::Label* getLabel() const { return label_; }

  protected:
    eng::Label* label_ = nullptr;  // a child
};

}  // namespace ccx
