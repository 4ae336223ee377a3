// The label-carrying node.
#include "framework/ui/combo_label.h"

#include "engine/text/label.h"

namespace ccx {

// Forwards text and colour changes to the label, and does nothing while no label has been set.
void CCxComboLabel::setString(std::string_view text) {
    if (label_) label_->setString(text);
}

void CCxComboLabel::updateLayout() {}

void CCxComboLabel::setLabelColor(const eng::Color3B& color) {
    if (label_) label_->setColor(color);
}

}  // namespace ccx
