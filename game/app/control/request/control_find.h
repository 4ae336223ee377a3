// The "find" object of the control channel's commands: which node a command means, by tag, name,
// shown text or its key, image, class and where it hangs under the scene.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a "find" looks at in a node; asked only for the fields the find gives.
class CxControlNodeFacts {
  public:
    virtual ~CxControlNodeFacts() = default;
    virtual int tag() const = 0;
    virtual std::string_view name() const = 0;
    /// The text shown; none for nodes that show no text.
    virtual std::optional<std::string> text() const = 0;
    virtual std::string_view textKey() const = 0;
    /// The frame or file name of the picture; none for nodes without one.
    virtual std::optional<std::string> image() const = 0;
    virtual std::string className() const = 0;
};

/// The fields of a "find" object; a node matches when it has every field given.
struct CxControlFind {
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
    /// of the wrong type (tags are integers that fit an int) or no field at all.
    static bool parse(const nlohmann::json& find, CxControlFind& query, std::string& error);

    /// The node has every field given (its place under the scene is not looked at).
    bool matches(const CxControlNodeFacts& node) const;
};
