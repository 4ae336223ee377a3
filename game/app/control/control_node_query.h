// Finding a node on screen by what it is: tag, name, shown text or its key, image, class, and
// where it hangs under the scene.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Node;
}  // namespace eng

/// The fields of a "find" object; a node matches when it has every field given.
struct CxControlNodeQuery {
    std::optional<int> tag;
    std::optional<std::string> name;
    std::optional<std::string> text;     ///< the text shown, exactly
    std::optional<std::string> textKey;  ///< the string-table key of the text shown
    /// The frame or file name of the picture: exactly, or the last part of a file path
    /// ("gu_back03.png" finds "images/gu_back03.png").
    std::optional<std::string> image;
    std::optional<std::string> className;  ///< "class": the game class, as `className` gives it
    /// "under": tags from the running scene down; the node must lie below the node they reach.
    std::vector<int> under;

    /// Reads a "find" object; false with a reason for anything else, for an unknown field, a field
    /// of the wrong type or no field at all.
    static bool parse(const nlohmann::json& find, CxControlNodeQuery& query, std::string& error);

    /// The node has every field given (its place under the scene is not looked at).
    bool matches(const eng::Node* node) const;

    /// The first node that is shown (`CxControlInspect::isShown`) and matches, in drawing order,
    /// the running scene first, then the notification node; none when nothing matches (or the
    /// "under" path leads nowhere).
    eng::Node* findFirst() const;
};
