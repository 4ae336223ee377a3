// Matching and finding nodes for the control channel.
#include "game/app/control/control_node_query.h"

#include <algorithm>

#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "framework/app/inspect/text_key.h"
#include "game/app/control/control_node_inspect.h"

namespace {

bool readString(const nlohmann::json& value, const char* field, std::optional<std::string>& out,
                std::string& error) {
    if (!value.is_string()) {
        error = std::string("\"") + field + "\" must be a string";
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool imageMatches(const std::string& shown, const std::string& wanted) {
    if (shown == wanted) return true;
    return shown.size() > wanted.size() &&
           shown.compare(shown.size() - wanted.size(), wanted.size(), wanted) == 0 &&
           shown[shown.size() - wanted.size() - 1] == '/';
}

// The children in drawing order: ascending z, equal z in order of arrival.
std::vector<eng::Node*> drawingOrder(const eng::Node* node) {
    std::vector<eng::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](const eng::Node* a, const eng::Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return children;
}

eng::Node* firstShownMatch(eng::Node* node, const CxControlNodeQuery& query, bool inside) {
    if (!node || !node->isVisible()) return nullptr;  // nothing below an invisible node is shown
    if (inside && query.matches(node) && CxControlInspect::isShown(node)) return node;
    for (eng::Node* child : drawingOrder(node)) {
        if (eng::Node* found = firstShownMatch(child, query, true)) return found;
    }
    return nullptr;
}

}  // namespace

bool CxControlNodeQuery::parse(const nlohmann::json& find, CxControlNodeQuery& query, std::string& error) {
    query = CxControlNodeQuery();
    if (!find.is_object()) {
        error = "\"find\" must be an object of fields (tag, name, text, textKey, image, class, under)";
        return false;
    }
    if (find.empty()) {
        error = "\"find\" names no field";
        return false;
    }
    for (const auto& [field, value] : find.items()) {
        if (field == "tag") {
            if (!value.is_number_integer()) {
                error = "\"tag\" must be an integer";
                return false;
            }
            query.tag = value.get<int>();
        } else if (field == "name") {
            if (!readString(value, "name", query.name, error)) return false;
        } else if (field == "text") {
            if (!readString(value, "text", query.text, error)) return false;
        } else if (field == "textKey") {
            if (!readString(value, "textKey", query.textKey, error)) return false;
        } else if (field == "image") {
            if (!readString(value, "image", query.image, error)) return false;
        } else if (field == "class") {
            if (!readString(value, "class", query.className, error)) return false;
        } else if (field == "under") {
            if (!value.is_array()) {
                error = "\"under\" must be an array of tags from the scene down";
                return false;
            }
            for (const auto& tag : value) {
                if (!tag.is_number_integer()) {
                    error = "\"under\" must hold integer tags";
                    return false;
                }
                query.under.push_back(tag.get<int>());
            }
        } else {
            error = "unknown field \"" + field + "\" in \"find\"";
            return false;
        }
    }
    return true;
}

bool CxControlNodeQuery::matches(const eng::Node* node) const {
    if (!node) return false;
    if (tag && node->getTag() != *tag) return false;
    if (name && node->getName() != *name) return false;
    if (text) {
        const auto shown = CxControlInspect::shownText(node);
        if (!shown || *shown != *text) return false;
    }
    if (textKey && ccx::getTextKey(node) != *textKey) return false;
    if (image) {
        const auto shown = CxControlInspect::imageName(node);
        if (!shown || !imageMatches(*shown, *image)) return false;
    }
    if (className && CxControlInspect::className(node) != *className) return false;
    return true;
}

eng::Node* CxControlNodeQuery::findFirst() const {
    eng::Director* director = eng::Director::getInstance();
    eng::Node* scene = director->getRunningScene();
    if (!under.empty()) {
        eng::Node* base = scene;
        for (int step : under) {
            base = base ? base->getChildByTag(step) : nullptr;
        }
        if (!base) return nullptr;
        // Nothing below a hidden node of the path is shown.
        for (const eng::Node* at = base->getParent(); at; at = at->getParent()) {
            if (!at->isVisible()) return nullptr;
        }
        return firstShownMatch(base, *this, false);
    }
    if (eng::Node* found = firstShownMatch(scene, *this, true)) return found;
    return firstShownMatch(director->getNotificationNode(), *this, true);
}
