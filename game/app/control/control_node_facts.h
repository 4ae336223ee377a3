// What the control channel tells of a node: its game class, shown text and key, image, place on
// screen and visibility, as JSON for one node or a whole tree.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/base/geometry.h"

namespace eng {
class Node;
}  // namespace eng

namespace CxControlInspect {

/// The class of the node's dynamic type, demangled, without its namespace ("CxUiTitleScene",
/// "Label"), so no class has to register a name.
std::string className(const eng::Node* node);
/// The text a label shows; none for other nodes.
std::optional<std::string> shownText(const eng::Node* node);
/// The sprite frame a sprite or nine-slice shows (its name in the frame cache), else the image
/// file it was made from, relative to the resource root when it lies there; none for other
/// nodes and for pictures made in code.
std::optional<std::string> imageName(const eng::Node* node);
/// Whether a menu item or widget takes input; none for other nodes.
std::optional<bool> enabledState(const eng::Node* node);
/// The node's content rectangle in the space of its root (the scene: design units), as the
/// bounding box of its four corners.
eng::Rect worldBox(const eng::Node* node);
/// The running area of the screen in design units: (0, 0) to the window size.
eng::Rect screenRect();
/// The node and all its ancestors are visible, and its box touches the screen.
bool isShown(const eng::Node* node);

/// One node without its children: class, tag, name, z, visible, opacity, box [x, y, width,
/// height], and where known text, textKey, image and enabled.
nlohmann::ordered_json describe(const eng::Node* node);
/// The node and its descendants, children in drawing order under "children".
nlohmann::ordered_json tree(const eng::Node* node);

}  // namespace CxControlInspect
