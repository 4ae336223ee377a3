// Nodes: transforms and space conversions, drawing order, colour cascading, tree and lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/event_dispatcher.h"
#include "scene_fixture.h"

namespace eng {
namespace {

using testing::Journaled;
using testing::SceneTest;

// Checks a node tree against numbers worked out by hand. The NodeTransform tests need no director:
// they set up free-standing nodes, held by RefPtr, and ask them to convert points. The tests on
// the Nodes fixture use its running scene, because drawing, enter and exit calls, listeners and
// schedules depend on one. Where drawing matters, a test builds its tree, steps one frame and then
// reads the colours back from the director's render queue, so the step has to come before the
// read.
TEST(NodeTransform, PlacesTheAnchorThenScalesAndTurnsClockwiseAboutIt) {
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 50);
    node->setScale(2.0f);
    node->setRotation(90.0f);
    // The lower-left corner is 20 left and 10 below the anchor, doubled, then turned a quarter
    // clockwise: (-40, -20) becomes (-20, 40).
    EXPECT_TRUE(node->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(80, 90), 1e-3f));
    // The AR conversions measure from the anchor, so (0, 0) is the node's position itself,
    // whatever the scale and rotation.
    EXPECT_TRUE(node->convertToWorldSpaceAR(Vec2(0, 0)).fuzzyEquals(Vec2(100, 50), 1e-3f));
    EXPECT_TRUE(node->convertToNodeSpace(Vec2(80, 90)).fuzzyEquals(Vec2(0, 0), 1e-3f));
    EXPECT_TRUE(node->convertToNodeSpaceAR(Vec2(100, 50)).fuzzyEquals(Vec2(0, 0), 1e-3f));
    // The 40 x 20 node doubled is 80 x 40, and the quarter turn swaps the sides to 40 x 80.
    // Centred on (100, 50), that spans x 80 to 120 and y 10 to 90.
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 80, 1e-3f);
    EXPECT_NEAR(box.origin.y, 10, 1e-3f);
    EXPECT_NEAR(box.size.width, 40, 1e-3f);
    EXPECT_NEAR(box.size.height, 80, 1e-3f);
}

TEST(NodeTransform, NestedNodesCompose) {
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(0.5f, 2.0f);
    Node* child = Node::create();
    child->setPosition(10, 10);
    parent->addChild(child);
    // The child's offset applies first, then the parent's scale, then the parent's position: (4,
    // 4) becomes (14, 14), then (7, 28), then (107, 128).
    EXPECT_TRUE(child->convertToWorldSpace(Vec2(4, 4)).fuzzyEquals(Vec2(107, 128), 1e-3f));
    EXPECT_TRUE(child->convertToNodeSpace(Vec2(107, 128)).fuzzyEquals(Vec2(4, 4), 1e-3f));
}

TEST(NodeTransform, LayersArePlacedByTheirLowerLeftCorner) {
    RefPtr<Node> layer = Node::create();
    layer->setContentSize(Size(200, 100));
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Without this flag the centre would sit at (10, 20) and the corner at (-90, -30).
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setPosition(10, 20);
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(0, 0)).fuzzyEquals(Vec2(10, 20), 1e-3f));
    // The anchor is still the centre of scaling.
    layer->setScale(2.0f);
    // The centre lies at (10 + 100, 20 + 50) and must stay there under scaling, while the
    // lower-left corner moves out to (-90, -30).
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2(100, 50)).fuzzyEquals(Vec2(110, 70), 1e-3f));
}

class Nodes : public SceneTest {};

// The colour of each quad in the last frame's draw list, in drawing order.
std::vector<Color4B> drawnColors() {
    std::vector<Color4B> colors;
    const auto& v = Director::getInstance()->getRenderQueue().getVertices();
    // A quad is four vertices in a row, and the first one stands for its colour.
    for (size_t i = 0; i < v.size(); i += 4) colors.emplace_back(v[i].r, v[i].g, v[i].b, v[i].a);
    return colors;
}

// The red value doubles as an identity: the order tests read it back to tell which layer each quad
// came from.
LayerColor* swatch(uint8_t red) {
    return LayerColor::create(Color4B(red, 0, 0, 255), 10, 10);
}

TEST_F(Nodes, DrawInZOrderThenOrderOfArrival) {
    // The parent draws a quad too, and its 100 shows where it falls among its own children.
    Node* parent = LayerColor::create(Color4B(100, 0, 0, 255), 10, 10);
    scene()->addChild(parent);
    parent->addChild(swatch(1), 2);
    parent->addChild(swatch(2), -1);
    parent->addChild(swatch(3), 2);
    parent->addChild(swatch(4), 0);
    parent->addChild(swatch(5), -1);
    step(1);
    std::vector<int> order;
    for (const Color4B& c : drawnColors()) order.push_back(c.r);
    // Behind the parent: z -1 in arrival order; then the parent; then z 0 and z 2.
    EXPECT_EQ(order, (std::vector<int>{2, 5, 100, 4, 1, 3}));
}

TEST_F(Nodes, ReorderingMovesAChildBehindItsEquals) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    LayerColor* first = swatch(1);
    parent->addChild(first, 0);
    parent->addChild(swatch(2), 0);
    parent->addChild(swatch(3), 0);
    // The z does not change, yet the call counts as a new arrival, so 1 goes behind 2 and 3.
    parent->reorderChild(first, 0);
    step(1);
    std::vector<int> order;
    for (const Color4B& c : drawnColors()) order.push_back(c.r);
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

TEST_F(Nodes, OpacityAndColourCascadeOnlyWhenEnabled) {
    LayerColor* parent = LayerColor::create(Color4B(255, 255, 255, 128), 10, 10);
    LayerColor* child = LayerColor::create(Color4B(200, 100, 50, 128), 10, 10);
    parent->addChild(child);
    scene()->addChild(parent);
    parent->setColor(Color3B(128, 255, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 100, 50));
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    // Each channel is multiplied by the parent's and divided by 255: opacity 128 * 128 / 255 gives
    // 64, red 200 * 128 / 255 gives 100, and blue 50 * 0 gives 0.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 100, 0));
    step(1);
    const std::vector<Color4B> colors = drawnColors();
    // This is an assertion, not an expectation, because the next line indexes the second quad, the
    // child's.
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[1], Color4B(100, 100, 0, 64));  // what is drawn is what is displayed
    // A grandchild gets nothing from the cascade unless its parent cascades too.
    LayerColor* grandchild = LayerColor::create(Color4B(255, 255, 255, 255), 10, 10);
    child->addChild(grandchild);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    child->setCascadeOpacityEnabled(true);
    // The grandchild takes the child's displayed 64, not the child's own 128, so the cascade
    // accumulates down the tree.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
}

TEST_F(Nodes, InvisibleNodesDrawNothingBeneathThem) {
    Node* parent = swatch(1);
    parent->addChild(swatch(2));
    scene()->addChild(parent);
    // Only the parent is hidden. The child's own flag is untouched, but its quad has to vanish as
    // well.
    parent->setVisible(false);
    step(1);
    EXPECT_TRUE(drawnColors().empty());
}

TEST_F(Nodes, TreeLookupsAndRefusedSecondParent) {
    Node* a = Node::create();
    Node* b = Node::create();
    scene()->addChild(a, 0, 12003);
    scene()->addChild(b, 0, "front");
    EXPECT_EQ(scene()->getChildByTag(12003), a);
    EXPECT_EQ(scene()->getChildByName("front"), b);
    EXPECT_EQ(scene()->getChildByTag(99), nullptr);
    a->addChild(b);  // b already has a parent
    EXPECT_EQ(b->getParent(), scene());
    EXPECT_EQ(a->getChildrenCount(), 0u);
    EXPECT_EQ(a->getScene(), scene());
    scene()->removeChildByTag(12003);
    EXPECT_EQ(scene()->getChildByTag(12003), nullptr);
}

TEST_F(Nodes, LifecycleFollowsTheRunningTree) {
    std::vector<std::string> journal;
    auto* parent = Journaled<>::create("parent", &journal);
    auto* child = Journaled<>::create("child", &journal);
    parent->addChild(child);
    EXPECT_TRUE(journal.empty());  // not in a running scene yet
    scene()->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    // Journaled notes the way in after calling its base, and the base call reaches the children,
    // so the child comes first. The whole tree enters before any node gets its "entered" call.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child:enter", "parent:enter", "child:entered", "parent:entered"}));
    journal.clear();
    // Removing the tree here also keeps the journal valid: the nodes hold a raw pointer to this
    // local vector, and a lifecycle call during TearDown would write to it after its destruction.
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    // On the way out the note precedes the base call, so the parent comes first in each of the
    // three passes: leaving, exit, cleanup.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:leaving", "child:leaving", "parent:exit",
                                                 "child:exit", "parent:cleanup", "child:cleanup"}));
}

TEST_F(Nodes, CleanupRemovesListenersAndDestructionRemovesEverything) {
    Node* node = Node::create();
    scene()->addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    node->scheduleUpdate();
    EXPECT_EQ(node->getEventDispatcher()->getListenerCountForTarget(node), 1u);
    node->removeFromParent();
    // From here on the node pointer serves only as a lookup key; the dispatcher and scheduler are
    // reached through the director instead.
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getListenerCountForTarget(node), 0u);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isUpdateScheduled(node));
}

}  // namespace
}  // namespace eng
