// A retained handle on a node of a rendered document, for screens that fill named places.
#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/node.h"

namespace ccx::DocCommon {

/// Holds a node of a rendered document (retained, released with the handle). Every operation
/// does nothing when the node is null, so a screen can fill a place its document may lack.
class SafeNode {
  public:
    explicit SafeNode(eng::Node* node = nullptr) : node_(node) {}

    /// Adds a child to the node.
    void addChild(eng::Node* child, int z, int tag) const;
    /// Sets the node's text when it is a label.
    void setString(std::string_view text) const;

    eng::Node* get() const { return node_.get(); }
    explicit operator bool() const { return static_cast<bool>(node_); }

  private:
    eng::RefPtr<eng::Node> node_;
};

}  // namespace ccx::DocCommon
