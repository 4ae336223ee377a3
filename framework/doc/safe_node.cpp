// The retained handle on a node of a rendered document.
#include "framework/doc/safe_node.h"

#include "framework/doc/doc_label.h"

namespace ccx::DocCommon {

void SafeNode::addChild(eng::Node* child, int z, int tag) const {
    if (node_ && child) node_->addChild(child, z, tag);
}

void SafeNode::setString(std::string_view text) const {
    if (auto* docLabel = dynamic_cast<CCxDocLabel*>(node_.get())) {
        docLabel->setDocString(text);  // wrapped and outlined as the document wrote it
    } else if (auto* label = dynamic_cast<eng::Label*>(node_.get())) {
        label->setString(text);
    }
}

}  // namespace ccx::DocCommon
