// Menus: which item a touch selects and fires, disabled items and menus, toggles, item looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/ui/clipping_rectangle_node.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng {
namespace {

using testing::StageTest;

// A 100 x 60 item of its own content size (no picture needed) that writes its activations.
MenuItem* makeItem(const std::string& name, float x, float y, std::vector<std::string>* fired) {
    // The name is copied into the callback, but fired is kept as a pointer, so the vector has to
    // outlive the item.
    MenuItem* item = MenuItem::create([fired, name](Ref*) { fired->push_back(name); });
    item->setContentSize(Size(100, 60));
    item->setPosition(x, y);
    return item;
}

// Puts two items in one menu on the stage, records which of them fire, and counts the touches that
// get past the menu. The tests drive it with touches at stage positions.
class MenuTest : public StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        a_ = makeItem("a", 200, 300, &fired_);  // covers x 150..250, y 270..330
        b_ = makeItem("b", 400, 300, &fired_);  // covers x 350..450
        menu_ = Menu::create(a_, b_);
        scene()->addChild(menu_);
        // A node behind the menu that sees the touches the menu leaves alone.
        auto* behind = EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so this listener only counts beginnings and
        // changes nothing for the others.
        behind->onTouchBegan = [this](Touch*, Event*) {
            ++behindBegan_;
            return false;
        };
        // The fixed priority of 10 puts this listener after the menu's: a tap on an enabled item
        // must leave behindBegan_ as it was.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 10);
    }
    std::vector<std::string> fired_;
    // These pointers own nothing. The scene graph keeps the menu and its items, so a test that
    // takes one out must retain it first or stop using it.
    MenuItem* a_ = nullptr;
    MenuItem* b_ = nullptr;
    Menu* menu_ = nullptr;
    int behindBegan_ = 0;
};

struct TouchStep {
    char phase;  // d(own), m(ove), u(p), c(ancel)
    float x, y;
};

struct Sequence {
    const char* name;
    std::vector<TouchStep> steps;
    std::vector<std::string> fired;
};

TEST_F(MenuTest, TouchSequencesFireTheItemUnderTheLiftedTouch) {
    // Item a covers x 150..250 and y 270..330. So (300, 300) lies in the gap between the items,
    // (240, 320) is inside a again, and (250, 330) is its corner, which still counts as a hit.
    const std::vector<Sequence> cases = {
        {"tap", {{'d', 200, 300}, {'u', 200, 300}}, {"a"}},
        {"drag out and lift outside", {{'d', 200, 300}, {'m', 200, 400}, {'u', 200, 400}}, {}},
        {"drag out and back in", {{'d', 200, 300}, {'m', 300, 300}, {'m', 240, 320}, {'u', 240, 320}}, {"a"}},
        {"slide onto the other item",
         {{'d', 200, 300}, {'m', 300, 300}, {'m', 400, 300}, {'u', 400, 300}},
         {"b"}},
        {"lifted on the border", {{'d', 250, 330}, {'u', 250, 330}}, {"a"}},
        {"cancelled", {{'d', 200, 300}, {'c', 200, 300}}, {}},
        {"between the items", {{'d', 300, 300}, {'u', 300, 300}}, {}},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one menu, so the record starts empty here, and the checks after the
        // steps make sure no selection or tracked touch leaks into the next case.
        fired_.clear();
        for (const TouchStep& s : c.steps) {
            switch (s.phase) {
                case 'd':
                    touchDown(s.x, s.y);
                    break;
                case 'm':
                    touchMove(s.x, s.y);
                    break;
                case 'u':
                    touchUp(s.x, s.y);
                    break;
                default:
                    touchCancel(s.x, s.y);
                    break;
            }
        }
        EXPECT_EQ(fired_, c.fired);
        EXPECT_FALSE(a_->isSelected());
        EXPECT_FALSE(b_->isSelected());
        EXPECT_FALSE(menu_->isTrackingTouch());
    }
}

TEST_F(MenuTest, SelectionFollowsTheTouchWhileItIsDown) {
    touchDown(200, 300);
    EXPECT_TRUE(a_->isSelected());
    EXPECT_EQ(menu_->getSelectedItem(), a_);
    touchMove(200, 400);  // off every item
    EXPECT_FALSE(a_->isSelected());
    // No item is selected now, yet the menu still follows the touch: the next move selects b.
    EXPECT_EQ(menu_->getSelectedItem(), nullptr);
    touchMove(400, 300);
    EXPECT_TRUE(b_->isSelected());
    touchUp(400, 300);
    EXPECT_FALSE(b_->isSelected());
}

TEST_F(MenuTest, ATouchThatMissesEveryItemGoesToTheNodesBehind) {
    tap(600, 900);
    EXPECT_EQ(behindBegan_, 1);
    tap(200, 300);  // claimed and swallowed by the menu
    EXPECT_EQ(behindBegan_, 1);
}

TEST_F(MenuTest, DisabledItemsAndMenusNeverFire) {
    b_->setEnabled(false);
    tap(400, 300);
    EXPECT_TRUE(fired_.empty());
    EXPECT_EQ(behindBegan_, 1) << "a disabled item is not there for the menu";
    // Sliding onto a disabled item does not select it.
    touchDown(200, 300);
    touchMove(400, 300);
    EXPECT_FALSE(b_->isSelected());
    touchUp(400, 300);
    EXPECT_TRUE(fired_.empty());

    b_->setEnabled(true);
    // Both items are enabled again, so only the menu's own switch can stop the two taps.
    menu_->setEnabled(false);
    tap(200, 300);
    tap(400, 300);
    EXPECT_TRUE(fired_.empty());

    // Disabled while the touch is down: the lift fires nothing.
    menu_->setEnabled(true);
    touchDown(200, 300);
    menu_->setEnabled(false);
    touchUp(200, 300);
    // This touch begins while the menu is off and ends after it is on again, with b disabled by
    // then; switching the menu on in between must not make the lift fire.
    touchDown(400, 300);
    menu_->setEnabled(true);
    b_->setEnabled(false);
    touchUp(400, 300);
    EXPECT_TRUE(fired_.empty());
}

TEST_F(MenuTest, HiddenMenusAndItemsTakeNoTouch) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    // Removal may drop the last reference to the menu, so this extra one keeps it alive until the
    // new parent holds it.
    menu_->retain();
    menu_->removeFromParentAndCleanup(false);
    parent->addChild(menu_);
    menu_->release();
    // The menu and its items stay visible themselves, so the hit test has to look at the ancestors
    // too.
    parent->setVisible(false);
    tap(200, 300);
    parent->setVisible(true);
    a_->setVisible(false);
    tap(200, 300);
    EXPECT_TRUE(fired_.empty());
    // The tap on b shows that the menu works again; without it, a menu that had stopped reacting
    // altogether would pass as well.
    tap(400, 300);
    EXPECT_EQ(fired_, std::vector<std::string>{"b"});
}

TEST_F(MenuTest, TheHitAreaTurnsAndScalesWithTheItem) {
    a_->setScale(2.0f);  // covers x 100..300, y 240..360
    // This point is outside the unscaled item, x 150..250 and y 270..330, so it hits only if the
    // scale counts.
    tap(290, 350);
    b_->setRotation(90.0f);  // 60 wide and 100 high now: x 370..430, y 250..350
    // x 360 was inside b before the turn and is now left of 370, so it misses; y 345 was above the
    // old top edge of 330 and now hits.
    tap(360, 300);
    tap(400, 345);
    EXPECT_EQ(fired_, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MenuTest, PointsOutsideAClippingAncestorHitNothing) {
    menu_->retain();
    menu_->removeFromParent();
    auto* clip = ClippingRectangleNode::create(Rect(0, 0, 300, 1024));  // hides item b
    scene()->addChild(clip);
    clip->addChild(menu_);
    menu_->release();
    // b is enabled and lies under this touch, but x 400 is past the clip's edge at 300. The tap on
    // a then shows that the part inside still reacts.
    tap(400, 300);
    tap(200, 300);
    EXPECT_EQ(fired_, std::vector<std::string>{"a"});
}

TEST_F(MenuTest, ACallbackMayRemoveTheMenuThatCalledIt) {
    // The removal can drop the last references to the menu and to a_ while the menu is still
    // handling the touch, so a_ is compared before it and not used after.
    a_->setCallback([this](Ref* sender) {
        fired_.push_back(sender == a_ ? "a" : "?");
        menu_->removeFromParent();
    });
    tap(200, 300);
    step(1);
    EXPECT_EQ(fired_, std::vector<std::string>{"a"});
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(MenuTest, ARemovedItemDoesNotFireWhenTheTouchEnds) {
    touchDown(200, 300);
    // a was selected by the touch. The menu has to forget it on removal, or the lift would
    // activate an item that is no longer its own.
    a_->removeFromParent();
    touchUp(200, 300);
    EXPECT_TRUE(fired_.empty());
}

// --- Toggles -------------------------------------------------------------------------------------

TEST(MenuItemToggleTest, EachActivationShowsTheNextSubItemBeforeTheCallback) {
    std::vector<unsigned> seen;
    // The lambda captures this variable by reference and reads it only on an activation, by which
    // time the assignment below has filled it.
    MenuItemToggle* toggle = nullptr;
    std::vector<MenuItem*> subs;
    for (int i = 0; i < 3; ++i) {
        MenuItem* sub = MenuItem::create();
        // Widths of 40, 50 and 60 let the toggle's size tell which sub-item is shown.
        sub->setContentSize(Size(40.0f + 10.0f * i, 40));
        subs.push_back(sub);
    }
    RefPtr<MenuItemToggle> keep = toggle = MenuItemToggle::createWithCallback(
        [&seen, &toggle](Ref* sender) {
            EXPECT_EQ(sender, toggle);
            seen.push_back(toggle->getSelectedIndex());
        },
        subs);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getSelectedItem(), subs[0]);
    for (int i = 0; i < 4; ++i) toggle->activate();
    // From index 0, four activations give 1, 2, 0 and 1: the index wraps after the last sub-item
    // and has already moved when the callback reads it.
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0, 1}));
    // Only the shown sub-item is a child, and the toggle takes its size.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
    EXPECT_EQ(subs[1]->getParent(), toggle);
    EXPECT_EQ(toggle->getContentSize(), Size(50, 40));

    toggle->setSelectedIndex(7);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);

    toggle->setEnabled(false);
    toggle->activate();
    EXPECT_EQ(seen.size(), 4u);
    // Disabling reaches the two hidden sub-items as well as the shown one.
    for (MenuItem* sub : subs) EXPECT_FALSE(sub->isEnabled());
    AutoreleasePool::current().drain();
}

TEST(MenuItemToggleTest, AToggleWithoutSubItemsStillCallsBack) {
    int calls = 0;
    // With an empty list there is no next index to take, and a remainder by a count of zero would
    // be undefined, so the activation has to go straight to the callback.
    RefPtr<MenuItemToggle> toggle = MenuItemToggle::createWithCallback([&calls](Ref*) { ++calls; }, {});
    toggle->activate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(toggle->getSelectedItem(), nullptr);
    // The first sub-item added later is the one shown.
    MenuItem* sub = MenuItem::create();
    toggle->addSubItem(sub);
    EXPECT_EQ(toggle->getSelectedItem(), sub);
    EXPECT_EQ(sub->getParent(), toggle.get());
    AutoreleasePool::current().drain();
}

TEST_F(MenuTest, AToggleInAMenuCyclesWithTaps) {
    MenuItem* off = MenuItem::create();
    MenuItem* on = MenuItem::create();
    off->setContentSize(Size(80, 80));
    on->setContentSize(Size(80, 80));
    std::vector<unsigned> seen;
    // The callback reaches the toggle through its sender, so it needs no captured pointer to an
    // object that is still being created.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [&seen](Ref* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        off, on);
    toggle->setPosition(300, 600);
    menu_->addChild(toggle);
    // The first tap is split in two so that the selection can be seen between press and lift.
    touchDown(300, 600);
    EXPECT_TRUE(off->isSelected()) << "the shown sub-item is selected with its toggle";
    touchUp(300, 600);
    tap(300, 600);
    tap(300, 600);
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0, 1}));
}

// --- Looks ---------------------------------------------------------------------------------------

TEST_F(MenuTest, SpriteItemsShowTheImageOfTheirState) {
    struct Case {
        bool withSelected, withDisabled;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.withSelected ? "all three images" : "normal image only");
        Node* normal = Node::create();
        normal->setContentSize(Size(120, 50));
        // A state without an image of its own gets nullptr, and the normal image has to stand in
        // for it.
        Node* selected = c.withSelected ? Node::create() : nullptr;
        Node* disabled = c.withDisabled ? Node::create() : nullptr;
        auto* item =
            MenuItemSprite::create(normal, selected, disabled, [this](Ref*) { fired_.push_back("s"); });
        item->setPosition(320, 700);
        menu_->addChild(item);
        EXPECT_EQ(item->getContentSize(), Size(120, 50));
        // Asks the special images first, so "normal" means that neither of them is visible.
        auto shown = [&] {
            if (selected && selected->isVisible()) return "selected";
            if (disabled && disabled->isVisible()) return "disabled";
            return normal->isVisible() ? "normal" : "none";
        };
        EXPECT_STREQ(shown(), "normal");
        touchDown(320, 700);
        EXPECT_STREQ(shown(), c.withSelected ? "selected" : "normal");
        touchUp(320, 700);
        EXPECT_STREQ(shown(), "normal");
        item->setEnabled(false);
        EXPECT_STREQ(shown(), c.withDisabled ? "disabled" : "normal");
        // Both rounds use the same place, so this disabled item has to go before the next one is
        // added there.
        item->removeFromParent();
    }
    EXPECT_EQ(fired_, (std::vector<std::string>{"s", "s"}));
}

TEST_F(MenuTest, LabelItemsZoomWhilePressedAndGreyWhenDisabled) {
    Node* text = Node::create();
    text->setContentSize(Size(90, 30));
    text->setColor(Color3B(10, 200, 30));
    auto* item = MenuItemLabel::create(text, [this](Ref*) { fired_.push_back("label"); });
    // A resting scale other than 1 shows that the zoom is relative: 0.5 times 1.2 is 0.6.
    item->setScale(0.5f);
    item->setPosition(320, 800);
    menu_->addChild(item);
    EXPECT_EQ(item->getContentSize(), Size(90, 30));

    touchDown(320, 800);
    step(10);
    EXPECT_FLOAT_EQ(item->getScale(), 0.6f);
    touchUp(320, 800);
    EXPECT_FLOAT_EQ(item->getScale(), 0.5f) << "it fires at its resting scale";
    // A press during the way back aims at 1.2 times the first resting scale again.
    touchDown(320, 800);
    // Leaving the item starts the way back. If the next press took its target from the scale of
    // that moment, 0.55 would lead to 0.66 instead of 0.6.
    touchMove(320, 900);
    step(3);
    touchMove(320, 800);
    step(10);
    EXPECT_FLOAT_EQ(item->getScale(), 0.6f);
    touchUp(320, 800);
    EXPECT_EQ(fired_, (std::vector<std::string>{"label", "label"}));

    // The text's own colour has to be remembered while the grey is shown, since enabling the item
    // brings (10, 200, 30) back.
    item->setDisabledColor(Color3B(64, 64, 64));
    item->setEnabled(false);
    EXPECT_EQ(text->getColor(), Color3B(64, 64, 64));
    item->setEnabled(true);
    EXPECT_EQ(text->getColor(), Color3B(10, 200, 30));
}

}  // namespace
}  // namespace eng
