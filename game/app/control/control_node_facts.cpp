// Reading nodes for the control channel.
#include "game/app/control/control_node_facts.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/file_utils.h"
#include "engine/menu/menu_item.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/text/label.h"
#include "engine/ui/widget.h"
#include "framework/app/inspect/text_key.h"

namespace CxControlInspect {
namespace {

// Two decimals are plenty for design units, and keep answers free of float noise.
double rounded(float value) {
    // For example 12.345678 becomes 1234.5678, then 1235, then 12.35. The scaling is done in
    // double, so it adds no float error of its own.
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

// Prefers the frame's name, then the texture's cache key, taking the frame's texture when none is
// given. An empty string means there is nothing to name.
std::string pictureName(const eng::SpriteFrame* frame, const eng::Texture* texture) {
    if (frame && !frame->getName().empty()) return frame->getName();
    if (frame && !texture) texture = frame->getTexture();
    if (!texture) return std::string();
    std::string key = texture->getCacheKey();
    const std::string root = eng::FileUtils::getInstance()->getDefaultResourceRootPath();
    // Makes the key relative, so answers do not depend on where the resources lie: with the root
    // "/res/", "/res/ui/a.png" becomes "ui/a.png". A key outside the root is kept whole.
    if (!root.empty() && key.compare(0, root.size(), root) == 0) key.erase(0, root.size());
    return key;
}

}  // namespace

// Gives the object's actual class, not the pointer's type, because typeid looks through the
// reference to a polymorphic object. If demangling fails, the mangled name is used.
std::string className(const eng::Node* node) {
    if (!node) return std::string();
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Strip the namespaces of the class itself (template arguments keep theirs).
    const size_t open = name.find('<');
    // The search runs backwards from the first "<", so "a::Box<b::Item>" becomes "Box<b::Item>";
    // searching from the end would leave "Item>".
    const size_t cut = name.rfind("::", open == std::string::npos ? std::string::npos : open);
    if (cut != std::string::npos) name.erase(0, cut + 2);
    return name;
}

std::optional<std::string> shownText(const eng::Node* node) {
    if (const auto* label = dynamic_cast<const eng::Label*>(node)) return label->getString();
    return std::nullopt;
}

// None both for nodes that are not pictures and for pictures without a name, so describe() leaves
// the key out in either case.
std::optional<std::string> imageName(const eng::Node* node) {
    std::string name;
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
        // The frame set, if any; a sprite of a whole file has none but its texture's key.
        const eng::SpriteFrame* frame = nullptr;
        if (sprite->getTexture()) {
            eng::SpriteFrame* shown = sprite->getSpriteFrame();
            if (shown && !shown->getName().empty()) frame = shown;
        }
        name = pictureName(frame, sprite->getTexture());
    } else if (const auto* slices = dynamic_cast<const eng::Scale9Sprite*>(node)) {
        name = pictureName(slices->getSpriteFrame(), nullptr);
    } else {
        return std::nullopt;
    }
    if (name.empty()) return std::nullopt;
    return name;
}

// None means that the idea does not apply to this node, which is different from false.
std::optional<bool> enabledState(const eng::Node* node) {
    if (const auto* item = dynamic_cast<const eng::MenuItem*>(node)) return item->isEnabled();
    if (const auto* widget = dynamic_cast<const eng::ui::Widget*>(node)) return widget->isEnabled();
    return std::nullopt;
}

// The upright box around the node's content area in world space. All four corners are transformed,
// since rotation or a negative scale can make any of them the outermost: a 100 by 50 node given a
// quarter turn yields a box 50 wide and 100 high. Children that reach outside the content size are
// not counted.
eng::Rect worldBox(const eng::Node* node) {
    if (!node) return eng::Rect();
    const eng::Size size = node->getContentSize();
    const eng::AffineTransform toWorld = node->getNodeToWorldTransform();
    const eng::Vec2 corners[4] = {toWorld.apply(eng::Vec2(0, 0)), toWorld.apply(eng::Vec2(size.width, 0)),
                                  toWorld.apply(eng::Vec2(0, size.height)),
                                  toWorld.apply(eng::Vec2(size.width, size.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const eng::Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return eng::Rect(minX, minY, maxX - minX, maxY - minY);
}

eng::Rect screenRect() {
    return eng::Rect(eng::Vec2::ZERO, eng::Director::getInstance()->getWinSize());
}

// Shown means that the node and all its ancestors are visible and its box meets the screen.
// Opacity and nodes drawn over it play no part.
bool isShown(const eng::Node* node) {
    if (!node) return false;
    for (const eng::Node* at = node; at; at = at->getParent()) {
        if (!at->isVisible()) return false;
    }
    // Touching counts: a node of no size on the screen's edge is on screen.
    const eng::Rect box = worldBox(node);
    const eng::Rect screen = screenRect();
    // The comparisons are inclusive: on a screen 800 wide, a box starting at x = 800 counts and
    // one starting at 800.5 does not.
    return box.getMaxX() >= screen.getMinX() && box.getMinX() <= screen.getMaxX() &&
           box.getMaxY() >= screen.getMinY() && box.getMinY() <= screen.getMaxY();
}

// The facts of one node, without its children. Text, text key, image and enabled state are left
// out when they do not apply, so a reader must test for those keys. A null node gives an empty
// object.
nlohmann::ordered_json describe(const eng::Node* node) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (!node) return json;
    json["class"] = className(node);
    json["tag"] = node->getTag();
    json["name"] = node->getName();
    json["z"] = node->getLocalZOrder();
    // The node's own flag only; it can be true under a hidden parent, unlike the result of
    // isShown().
    json["visible"] = node->isVisible();
    json["opacity"] = node->getOpacity();
    const eng::Rect box = worldBox(node);
    json["box"] = {rounded(box.origin.x), rounded(box.origin.y), rounded(box.size.width),
                   rounded(box.size.height)};
    if (auto text = shownText(node)) json["text"] = *text;
    if (const std::string& key = ccx::getTextKey(node); !key.empty()) json["textKey"] = key;
    if (auto image = imageName(node)) json["image"] = *image;
    if (auto enabled = enabledState(node)) json["enabled"] = *enabled;
    return json;
}

// Describes a node and, by recursion, everything below it, hidden nodes included. A leaf has an
// empty "children" list, while a null node gives an empty object without that key.
nlohmann::ordered_json tree(const eng::Node* node) {
    nlohmann::ordered_json json = describe(node);
    if (!node) return json;
    // The drawing order: ascending z, equal z in order of arrival.
    std::vector<eng::Node*> children = node->getChildren();
    // Sorts a copy, so reading the tree does not reorder the node's own children. Children with
    // (z, arrival) of (0, 5), (-1, 9) and (0, 2) come out as (-1, 9), (0, 2), (0, 5).
    std::stable_sort(children.begin(), children.end(), [](const eng::Node* a, const eng::Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const eng::Node* child : children) list.push_back(tree(child));
    json["children"] = std::move(list);
    return json;
}

}  // namespace CxControlInspect
