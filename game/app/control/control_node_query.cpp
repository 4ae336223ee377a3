// Matching and finding nodes for the control channel.
#include "game/app/control/control_node_query.h"

#include <algorithm>

#include "engine/scene/director.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "framework/app/inspect/text_key.h"
#include "game/app/control/control_node_facts.h"

namespace {

// A node's side of a match, read only as far as the query asks.
class NodeFacts final : public CxControlNodeFacts {
  public:
    explicit NodeFacts(const eng::Node* node) : node_(node) {}
    int tag() const override { return node_->getTag(); }
    std::string_view name() const override { return node_->getName(); }
    std::optional<std::string> text() const override { return CxControlInspect::shownText(node_); }
    std::string_view textKey() const override { return ccx::getTextKey(node_); }
    std::optional<std::string> image() const override { return CxControlInspect::imageName(node_); }
    std::string className() const override { return CxControlInspect::className(node_); }

  private:
    const eng::Node* node_;
};

// The children in drawing order: ascending z, equal z in order of arrival.
std::vector<eng::Node*> drawingOrder(const eng::Node* node) {
    // Sorting this local vector leaves the node's own child list in its order.
    std::vector<eng::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](const eng::Node* a, const eng::Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    return children;
}

// Searches depth first: a node is tested before its children, and a child's whole subtree before
// its next sibling. `inside` is false only for a starting node that must not be the answer itself;
// the recursion passes true. A null node gives null, so findFirst can hand over a scene or
// notification node that is not there.
eng::Node* firstShownMatch(eng::Node* node, const CxControlNodeQuery& query, bool inside) {
    if (!node || !node->isVisible()) return nullptr;  // nothing below an invisible node is shown
    // A match that is off screen is passed over, but its children are still searched, since a
    // child's box can lie outside its parent's.
    if (inside && query.matches(node) && CxControlInspect::isShown(node)) return node;
    for (eng::Node* child : drawingOrder(node)) {
        if (eng::Node* found = firstShownMatch(child, query, true)) return found;
    }
    return nullptr;
}

}  // namespace

bool CxControlNodeQuery::parse(const nlohmann::json& find, CxControlNodeQuery& query, std::string& error) {
    // The base parse fills the fields in place, so after false the query may hold those read
    // before the bad one.
    query = CxControlNodeQuery();
    return CxControlFind::parse(find, query, error);
}

bool CxControlNodeQuery::matches(const eng::Node* node) const {
    return node && CxControlFind::matches(NodeFacts(node));
}

eng::Node* CxControlNodeQuery::findFirst() const {
    eng::Director* director = eng::Director::getInstance();
    eng::Node* scene = director->getRunningScene();
    if (!under.empty()) {
        eng::Node* base = scene;
        for (int step : under) {
            // Each tag is looked up among the children of the node before: {3, 7} takes the
            // scene's child 3, then that node's child 7. Once a step finds nothing, base stays
            // null through the remaining steps.
            base = base ? base->getChildByTag(step) : nullptr;
        }
        if (!base) return nullptr;
        // Nothing below a hidden node of the path is shown.
        for (const eng::Node* at = base->getParent(); at; at = at->getParent()) {
            if (!at->isVisible()) return nullptr;
        }
        // The base itself is not a candidate, only what lies below it; its own visibility is
        // checked at the start of the search.
        return firstShownMatch(base, *this, false);
    }
    // Without a path the scene node itself may match too.
    if (eng::Node* found = firstShownMatch(scene, *this, true)) return found;
    return firstShownMatch(director->getNotificationNode(), *this, true);
}
