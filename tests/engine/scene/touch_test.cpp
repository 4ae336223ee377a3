// Touch dispatch: front-most first, swallowing, claimed touches, fixed priorities, pausing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/event_dispatcher.h"
#include "scene_fixture.h"

namespace eng {
namespace {

using testing::SceneTest;

// Plays touches through the view and compares what the listeners wrote down. A test places nodes
// with box, attaches listeners with listen, and calls tap, which hands frame pixels to the view;
// the listeners' callbacks then append "name:event" to the shared log_. The order of entries shows
// who was asked first, and a missing entry shows who was skipped or cut off by swallowing. A test
// that taps more than once clears log_ in between, since nothing else empties it.
class Touches : public SceneTest {
  protected:
    // A listener on `node` that claims touches inside the node and writes what it gets.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool swallow, bool claim = true) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name is captured by value because the parameter is a reference that may be gone when
        // a touch arrives. The fixture and node are captured as raw pointers and must still exist
        // then.
        l->onTouchBegan = [this, node, name, claim](Touch* t, Event*) {
            // Testing in node space keeps the hit test right wherever the node sits in the tree.
            // The edges count as inside.
            const Vec2 p = node->convertTouchToNodeSpace(t);
            const Size s = node->getContentSize();
            const bool inside = p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
            // The hit is logged before the claim is decided, so a listener with claim false still
            // shows when it was asked, but gets no moved or ended.
            if (inside) log_.push_back(name + ":began");
            return inside && claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + ":cancelled"); };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Without a parent the box goes straight into the scene; with one, x and y are in that
    // parent's space.
    Node* box(float x, float y, float w, float h, int z, Node* parent = nullptr) {
        Node* n = Node::create();
        n->setContentSize(Size(w, h));
        n->setPosition(x, y);
        (parent ? parent : scene())->addChild(n, z);
        return n;
    }
    // A tap at a design point (the frame is the design area here, y down).
    void tap(float x, float y) {
        GLView* view = Director::getInstance()->getOpenGLView();
        const Vec2 pixel = view->convertToFrame(Vec2(x, y));
        view->handleTouchBegin(0, pixel);
        // The move shifts one pixel to the right, and the same id 0 ties the three calls into one
        // touch.
        view->handleTouchMove(0, pixel + Vec2(1, 0));
        view->handleTouchEnd(0, pixel + Vec2(1, 0));
    }
    std::vector<std::string> log_;
};

TEST_F(Touches, TheFrontMostNodeIsAskedFirstAndSwallows) {
    Node* back = box(0, 0, 200, 200, 0);
    Node* front = box(50, 50, 100, 100, 1);
    listen(back, "back", true);
    listen(front, "front", true);
    // The front box covers 50 to 150 on both axes, so this point lies in both boxes; the back one
    // stays out of the log only because the front one swallows.
    tap(100, 100);
    EXPECT_EQ(log_, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
    log_.clear();
    tap(10, 10);  // outside the front node: it refuses, the back one takes it
    EXPECT_EQ(log_, (std::vector<std::string>{"back:began", "back:moved", "back:ended"}));
}

TEST_F(Touches, DrawingOrderDecidesNotTheOrderOfRegistration) {
    // The child is drawn after (in front of) its parent; the z -1 child behind it.
    Node* parent = box(0, 0, 200, 200, 0);
    Node* behind = box(0, 0, 200, 200, -1, parent);
    Node* child = box(0, 0, 200, 200, 0, parent);
    // All three refuse the touch, so the question passes on to the next and the log holds the full
    // asking order. Registration runs child, behind, parent, which differs from the expected
    // order.
    listen(child, "child", false, false);
    listen(behind, "behind", false, false);
    listen(parent, "parent", false, false);
    tap(5, 5);
    EXPECT_EQ(log_, (std::vector<std::string>{"child:began", "parent:began", "behind:began"}));
}

TEST_F(Touches, WithoutSwallowingEveryClaimerFollowsTheTouch) {
    Node* back = box(0, 0, 200, 200, 0);
    Node* front = box(0, 0, 200, 200, 1);
    listen(back, "back", false);
    listen(front, "front", false);
    tap(5, 5);
    // Each event reaches both claimers, front first, before the next event is sent.
    EXPECT_EQ(log_, (std::vector<std::string>{"front:began", "back:began", "front:moved", "back:moved",
                                              "front:ended", "back:ended"}));
}

TEST_F(Touches, FixedPrioritiesComeBeforeAndAfterTheSceneGraph) {
    Node* node = box(0, 0, 640, 1024, 0);
    listen(node, "node", false, false);
    auto makeFixed = [this](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log_.push_back(name);
            // Refusing lets the touch travel on, so one tap shows the whole sequence.
            return false;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    // Registered in the reverse of the expected order, so only the numbers can sort them: -10, -5,
    // the scene graph, then 5.
    makeFixed("late", 5);
    makeFixed("early", -5);
    makeFixed("earliest", -10);
    tap(5, 5);
    EXPECT_EQ(log_, (std::vector<std::string>{"earliest", "early", "node:began", "late"}));
}

TEST_F(Touches, DisabledAndPausedListenersAreSkipped) {
    Node* front = box(0, 0, 200, 200, 1);
    Node* back = box(0, 0, 200, 200, 0);
    auto* frontListener = listen(front, "front", true);
    listen(back, "back", true);
    frontListener->setEnabled(false);
    tap(5, 5);
    // The first entry is enough: had the front listener been asked, it would have logged first and
    // swallowed the touch.
    EXPECT_EQ(log_.front(), "back:began");
    frontListener->setEnabled(true);
    // Pausing acts on the node and leaves the listener's enabled flag set, so this is a separate
    // way to be skipped.
    front->pause();
    log_.clear();
    tap(5, 5);
    EXPECT_EQ(log_.front(), "back:began");
    front->resume();
    log_.clear();
    tap(5, 5);
    EXPECT_EQ(log_.front(), "front:began");
    // A node that left the scene takes nothing, even kept alive.
    RefPtr<Node> kept = front;
    // The reference above rules out destruction as the cause, and passing false leaves out the
    // cleanup pass. What counts is that the node is no longer in the running scene.
    front->removeFromParentAndCleanup(false);
    log_.clear();
    tap(5, 5);
    EXPECT_EQ(log_.front(), "back:began");
}

TEST_F(Touches, TheNotificationNodeIsInFrontOfTheScene) {
    Node* sceneNode = box(0, 0, 640, 1024, 100);
    listen(sceneNode, "scene", true);
    Node* notice = Node::create();
    notice->setContentSize(Size(640, 1024));
    // The notice is handed to the director, not added to the scene, so the z of 100 above cannot
    // put the scene's node in front of it.
    Director::getInstance()->setNotificationNode(notice);
    listen(notice, "notice", true);
    tap(5, 5);
    EXPECT_EQ(log_.front(), "notice:began");
}

TEST_F(Touches, AListenerMayRemoveItsNodeWhileHandlingATouch) {
    Node* front = box(0, 0, 200, 200, 1);
    Node* back = box(0, 0, 200, 200, 0);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(false);
    l->onTouchBegan = [front](Touch*, Event*) {
        front->removeFromParent();  // its listener goes with it
        // The touch is claimed even though the listener has just gone. The log must therefore lack
        // "front:ended", while the back listener still gets all its calls.
        return true;
    };
    l->onTouchEnded = [this](Touch*, Event*) { log_.push_back("front:ended"); };
    front->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, front);
    listen(back, "back", false);
    tap(5, 5);
    EXPECT_EQ(log_, (std::vector<std::string>{"back:began", "back:moved", "back:ended"}));
}

TEST_F(Touches, LocationsAreInDesignUnitsThroughTheLetterbox) {
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(1080, 2340);  // the same design area, letterboxed
    // A start value outside the design area makes the comparison fail if the touch never arrives.
    Vec2 seen(-1, -1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&seen](Touch* t, Event*) {
        seen = t->getLocation();
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(l, -1);
    // The scale is 1080 / 640 = 1.6875, so the area is 1728 pixels tall with bars of 306. Its
    // bottom edge is at 306 + 1728 = 2034, and x is 540 / 1.6875 = 320.
    view->handleTouchBegin(3, Vec2(540, 2034));  // the middle of the design area's bottom edge
    EXPECT_TRUE(seen.fuzzyEquals(Vec2(320, 0), 1e-3f));
    view->handleTouchEnd(3, Vec2(540, 2034));
}

}  // namespace
}  // namespace eng
