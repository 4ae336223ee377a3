// Node components: attaching, finding and detaching them, and the lifecycle calls they hear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "scene_fixture.h"

namespace eng {
namespace {

using testing::SceneTest;

/// Writes its calls into a journal as "name:call", with "!" when it had no owner at the time.
class JournaledComponent : public Component {
  public:
    static JournaledComponent* create(const std::string& name, std::vector<std::string>* journal) {
        auto* component = createAutoreleased<JournaledComponent>();
        component->setName(name);
        component->journal_ = journal;
        return component;
    }
    void onAdd() override { note("add"); }
    void onRemove() override { note("remove"); }
    void onEnter() override { note("enter"); }
    void onExit() override { note("exit"); }

  private:
    void note(const char* what) { journal_->push_back(getName() + ":" + what + (getOwner() ? "" : "!")); }
    std::vector<std::string>* journal_ = nullptr;
};

using Journal = std::vector<std::string>;

/// A running scene, and a journal that outlives every node of the test: what is still in the
/// autorelease pool goes before the journal does.
class ComponentTest : public SceneTest {
  protected:
    void TearDown() override {
        SceneTest::TearDown();
        AutoreleasePool::current().drain();
    }
    Journal journal;
};

TEST_F(ComponentTest, ComponentsFollowTheirNodeInAndOutOfTheScene) {
    RefPtr<Node> node = Node::create();
    RefPtr<JournaledComponent> sound = JournaledComponent::create("sound", &journal);
    ASSERT_TRUE(node->addComponent(sound.get()));
    EXPECT_EQ(sound->getOwner(), node.get());
    EXPECT_EQ(journal, Journal({"sound:add"}));

    scene()->addChild(node.get());
    scene()->removeChild(node.get(), false);  // leaves without cleanup: the component stays
    EXPECT_EQ(node->getComponent("sound"), sound.get());
    scene()->addChild(node.get());
    EXPECT_EQ(journal, Journal({"sound:add", "sound:enter", "sound:exit", "sound:enter"}));

    journal.clear();
    const uint32_t references = sound->getReferenceCount();
    node->removeFromParent();  // with cleanup: detached for good
    EXPECT_EQ(journal, Journal({"sound:exit", "sound:remove"}));
    EXPECT_EQ(sound->getOwner(), nullptr);
    EXPECT_EQ(node->getComponent("sound"), nullptr);
    EXPECT_TRUE(node->getComponents().empty());
    EXPECT_EQ(sound->getReferenceCount(), references - 1);  // the node let go of it
}

TEST_F(ComponentTest, ComponentAttachedToARunningNodeEntersAtOnceAndExitsWhenDetached) {
    Node* node = Node::create();
    scene()->addChild(node);
    for (bool byName : {false, true}) {
        SCOPED_TRACE(byName);
        journal.clear();
        auto* timer = JournaledComponent::create("timer", &journal);
        ASSERT_TRUE(node->addComponent(timer));
        EXPECT_TRUE(byName ? node->removeComponent("timer") : node->removeComponent(timer));
        EXPECT_EQ(journal, Journal({"timer:add", "timer:enter", "timer:exit", "timer:remove"}));
        EXPECT_EQ(timer->getOwner(), nullptr);
    }
    // A node that is not in a scene only attaches and detaches.
    journal.clear();
    RefPtr<Node> loose = Node::create();
    loose->addComponent(JournaledComponent::create("a", &journal));
    loose->removeComponent("a");
    EXPECT_EQ(journal, Journal({"a:add", "a:remove"}));
}

TEST_F(ComponentTest, NamesFindComponentsAndRefusalsLeaveEverythingAsItWas) {
    RefPtr<Node> node = Node::create();
    RefPtr<Node> other = Node::create();
    auto* first = JournaledComponent::create("first", &journal);
    auto* unnamed1 = Component::create();
    auto* unnamed2 = Component::create();
    ASSERT_TRUE(node->addComponent(first));
    EXPECT_TRUE(node->addComponent(unnamed1));
    EXPECT_TRUE(node->addComponent(unnamed2));  // any number without a name

    EXPECT_FALSE(node->addComponent(nullptr));
    EXPECT_FALSE(node->addComponent(first));                                          // attached here already
    EXPECT_FALSE(other->addComponent(first));                                         // has an owner
    EXPECT_FALSE(node->addComponent(JournaledComponent::create("first", &journal)));  // name taken
    EXPECT_EQ(first->getOwner(), node.get());
    EXPECT_EQ(node->getComponents(), std::vector<Component*>({first, unnamed1, unnamed2}));

    EXPECT_EQ(node->getComponent("first"), first);
    EXPECT_EQ(node->getComponent<JournaledComponent>("first"), first);
    EXPECT_EQ(node->getComponent(""), nullptr);  // unnamed ones are not found by the empty name
    EXPECT_EQ(node->getComponent("missing"), nullptr);
    EXPECT_FALSE(node->removeComponent("missing"));
    EXPECT_FALSE(other->removeComponent(first));

    // Renaming keeps names unique within a node.
    EXPECT_FALSE(unnamed1->setName("first"));
    EXPECT_EQ(unnamed1->getName(), "");
    EXPECT_TRUE(unnamed1->setName("second"));
    EXPECT_EQ(node->getComponent("second"), unnamed1);
    EXPECT_EQ(journal, Journal({"first:add"}));
}

TEST_F(ComponentTest, DestroyingOrCleaningTheNodeDetachesEveryComponentLastFirst) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        journal.clear();
        RefPtr<JournaledComponent> a = JournaledComponent::create("a", &journal);
        RefPtr<JournaledComponent> b = JournaledComponent::create("b", &journal);
        RefPtr<Node> node = Node::create();
        Node* child = Node::create();
        node->addChild(child);
        node->addComponent(a.get());
        child->addComponent(b.get());
        if (destroy) {
            node.reset();
            AutoreleasePool::current().drain();  // the pool's reference from create()
        } else {
            node->cleanup();  // reaches the children too
        }
        EXPECT_EQ(journal, Journal({"a:add", "b:add", "a:remove", "b:remove"}));
        EXPECT_EQ(a->getOwner(), nullptr);
        EXPECT_EQ(b->getOwner(), nullptr);
    }
}

/// Detaches itself, or another component, from inside its own lifecycle call.
class MeddlingComponent : public Component {
  public:
    std::string victim;  // empty: itself
    int enters = 0;
    void onEnter() override {
        ++enters;
        Node* owner = getOwner();
        if (victim.empty()) {
            owner->removeComponent(this);
        } else {
            owner->removeComponent(victim);
        }
    }
};

TEST_F(ComponentTest, ComponentsMayDetachThemselvesOrOthersWhileHearingACall) {
    RefPtr<Node> node = Node::create();
    auto* meddler = createAutoreleased<MeddlingComponent>();
    meddler->victim = "later";
    auto* self = createAutoreleased<MeddlingComponent>();
    node->addComponent(meddler);
    node->addComponent(self);
    node->addComponent(JournaledComponent::create("later", &journal));
    scene()->addChild(node.get());
    // The meddler took the later one off before its turn: it never entered.
    EXPECT_EQ(journal, Journal({"later:add", "later:remove"}));
    EXPECT_EQ(self->enters, 1);
    EXPECT_EQ(node->getComponents(), std::vector<Component*>({meddler}));
}

}  // namespace
}  // namespace eng
