// The retained handle on a node of a rendered document.
#include "framework/doc/safe_node.h"

#include "engine/text/label.h"

namespace ccx::DocCommon {

void SafeNode::addChild(eng::Node* child, int z, int tag) const {
    if (node_ && child) node_->addChild(child, z, tag);
}

void SafeNode::setString(std::string_view text) const {
    if (auto* label = dynamic_cast<eng::Label*>(node_.get())) label->setString(text);
}

}  // namespace ccx::DocCommon
