// Finding a node on screen by what it is: tag, name, shown text or its key, image, class, and
// where it hangs under the scene.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/app/control/request/control_find.h"

namespace eng {
class Node;
}  // namespace eng

/// A "find" object and the nodes it finds on screen.
struct CxControlNodeQuery : CxControlFind {
    /// Reads a "find" object (CxControlFind::parse).
    static bool parse(const nlohmann::json& find, CxControlNodeQuery& query, std::string& error);

    /// The node has every field given (its place under the scene is not looked at).
    bool matches(const eng::Node* node) const;

    /// The first node that is shown (`CxControlInspect::isShown`) and matches, in drawing order,
    /// the running scene first, then the notification node; none when nothing matches (or the
    /// "under" path leads nowhere).
    eng::Node* findFirst() const;
};
