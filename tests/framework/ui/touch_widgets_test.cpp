// Touchable views and the game's menu item: taking and swallowing touches, press effects, the
// disabled tint and the lock-out after firing.
#include <gtest/gtest.h>

#include "engine/menu/menu.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/touchable_view.h"
#include "tests/framework/ui/ui_fixture.h"

namespace {

using ccx::CCxMenuItemSprite;
using ccx::CCxTouchableView;
using ccx::testing::step;
using ccx::testing::UiTest;

/// A full-screen listener behind everything that counts the touches reaching it.
class Counter {
  public:
    Counter() {
        listener_ = eng::EventListenerTouchOneByOne::create();
        listener_->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++count;
            return true;
        };
        eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener_, 100);
    }
    ~Counter() { eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_); }
    int count = 0;

  private:
    eng::EventListenerTouchOneByOne* listener_;
};

using TouchableViewTest = UiTest;

TEST_F(TouchableViewTest, WholeScreenTakesEverythingUnlessHidden) {
    Counter below;
    CCxTouchableView* view = CCxTouchableView::create();
    view->setContentSize(eng::Size(10, 10));
    view->setTouchListener(true);
    scene()->addChild(view);
    step(1);
    tap(600, 1000);  // far outside its content size
    EXPECT_EQ(below.count, 0);

    view->setVisible(false);
    tap(600, 1000);
    EXPECT_EQ(below.count, 1);
    view->setVisible(true);

    eng::Node* parent = eng::Node::create();
    scene()->addChild(parent);
    view->retain();
    view->removeFromParentAndCleanup(false);
    parent->addChild(view);
    view->release();
    step(1);
    EXPECT_FALSE(view->isTouchListenerOn());  // leaving the scene switched it off for good
    view->setTouchListener(true);
    parent->setVisible(false);  // an invisible ancestor
    tap(5, 5);
    EXPECT_EQ(below.count, 2);
    EXPECT_FALSE(view->isActualVisible());

    parent->setVisible(true);
    view->touchEnabled = false;
    tap(5, 5);
    EXPECT_EQ(below.count, 3);
    view->touchEnabled = true;
    view->setSwallowTouches(false);  // taken but passed on
    tap(5, 5);
    EXPECT_EQ(below.count, 4);
    view->setTouchListener(false);
    tap(5, 5);
    EXPECT_EQ(below.count, 5);
}

TEST_F(TouchableViewTest, OwnRectangleOnly) {
    Counter below;
    CCxTouchableView* view = CCxTouchableView::create();
    view->wholeScreen = false;
    view->setAnchorPoint(eng::Vec2(0, 0));
    view->setContentSize(eng::Size(100, 50));
    view->setPosition(200, 300);
    view->setTouchListener(true);
    scene()->addChild(view);
    step(1);
    tap(200 + 99, 300 + 49);
    EXPECT_EQ(below.count, 0);
    tap(200 + 101, 300 + 10);
    EXPECT_EQ(below.count, 1);
}

// --- The menu item -------------------------------------------------------------------------------

class MenuItemTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        menu_ = eng::Menu::create();
        scene()->addChild(menu_);
        image_ = eng::Sprite::createWithSpriteFrameName("button");
        item_ = CCxMenuItemSprite::create(image_, [this](eng::Ref*) { ++fired_; });
        item_->setPosition(320, 512);
        menu_->addChild(item_);
        step(1);
    }
    eng::Menu* menu_ = nullptr;
    eng::Sprite* image_ = nullptr;
    CCxMenuItemSprite* item_ = nullptr;
    int fired_ = 0;
};

TEST_F(MenuItemTest, DefaultsAndShape) {
    EXPECT_EQ(item_->getContentSize(), eng::Size(96, 96));
    EXPECT_TRUE(item_->isCascadeColorEnabled());
    EXPECT_TRUE(item_->isCascadeOpacityEnabled());
    EXPECT_EQ(item_->getEffectMode(), CCxMenuItemSprite::kZoom);
    EXPECT_FLOAT_EQ(item_->getZoomFactor(), 1.2f);
    EXPECT_FLOAT_EQ(item_->getEffectDuration(), 0.1f);
    EXPECT_EQ(item_->getActionNodeTag(), -1);
    EXPECT_EQ(item_->getDisabledColor(), eng::Color3B::GRAY);
    EXPECT_FLOAT_EQ(item_->getRepeatPeriod(), 0);
    EXPECT_TRUE(item_->isReady());
}

TEST_F(MenuItemTest, RepeatPeriodLocksOutSecondTaps) {
    item_->setRepeatPeriod(1.5f);
    tap(320, 512);
    step(30);  // half a second
    tap(320, 512);
    step(29);  // 1.0 s after the first
    tap(320, 512);
    EXPECT_EQ(fired_, 1);
    EXPECT_FALSE(item_->isReady());
    step(32);  // past 1.5 s after the first
    EXPECT_TRUE(item_->isReady());
    tap(320, 512);
    EXPECT_EQ(fired_, 2);

    // Without a period every tap fires.
    item_->setRepeatPeriod(0);
    step(100);
    tap(320, 512);
    tap(320, 512);
    EXPECT_EQ(fired_, 4);
}

TEST_F(MenuItemTest, ZoomStartsFromTheRestingScaleOfTheFirstPress) {
    item_->setScale(0.8f);
    touchDown(320, 512);
    step(7);  // 0.1 s and a frame
    EXPECT_NEAR(item_->getScale(), 0.96f, 1e-4f);
    touchUp(320, 512);
    step(3);  // half-way back
    EXPECT_GT(item_->getScale(), 0.8f);
    EXPECT_LT(item_->getScale(), 0.96f);
    touchDown(320, 512);  // a second press during the way back aims at the same pressed scale
    step(7);
    EXPECT_NEAR(item_->getScale(), 0.96f, 1e-4f);
    touchUp(320, 512);
    step(7);
    EXPECT_NEAR(item_->getScale(), 0.8f, 1e-4f);
    EXPECT_EQ(fired_, 2);
}

TEST_F(MenuItemTest, EffectOnTheNormalImageKeepsTheHitArea) {
    item_->setActionNodeTag(CCxMenuItemSprite::kNormalImageTag);
    touchDown(320, 512);
    step(7);
    EXPECT_NEAR(image_->getScale(), 1.2f, 1e-4f);
    EXPECT_FLOAT_EQ(item_->getScale(), 1.0f);
    touchUp(320, 512);
    step(7);
    EXPECT_NEAR(image_->getScale(), 1.0f, 1e-4f);
    // The hit area is the item's own: a touch just outside 48 units misses even while zoomed.
    touchDown(320 + 52, 512);
    step(7);
    touchUp(320 + 52, 512);
    EXPECT_EQ(fired_, 1);

    // Another tag: the child with it, or the item itself when there is none.
    eng::Node* badge = eng::Node::create();
    item_->addChild(badge, 1, 55);
    item_->setActionNodeTag(55);
    EXPECT_EQ(item_->getEffectTarget(), badge);
    item_->setActionNodeTag(56);
    EXPECT_EQ(item_->getEffectTarget(), item_);
}

TEST_F(MenuItemTest, TintFixedAndCustomModes) {
    image_->setColor(eng::Color3B(200, 100, 50));
    item_->setActionNodeTag(CCxMenuItemSprite::kNormalImageTag);
    item_->setTintMode(0.1f, eng::Color3B(120, 60, 30));
    touchDown(320, 512);
    step(7);
    EXPECT_EQ(image_->getColor(), eng::Color3B(120, 60, 30));
    touchUp(320, 512);
    step(7);
    EXPECT_EQ(image_->getColor(), eng::Color3B(200, 100, 50));

    item_->setFixedMode();
    touchDown(320, 512);
    step(7);
    EXPECT_EQ(image_->getNumberOfRunningActions(), 0u);
    touchUp(320, 512);

    // Custom actions (here on the item itself: the item lays its image out again on every press).
    item_->setActionNodeTag(-1);
    item_->setCustomMode(eng::RotateTo::create(0.1f, 10), eng::RotateTo::create(0.1f, 0));
    touchDown(320, 512);
    step(7);
    EXPECT_NEAR(item_->getRotation(), 10, 1e-3f);
    touchUp(320, 512);
    step(7);
    EXPECT_NEAR(item_->getRotation(), 0, 1e-3f);
    EXPECT_EQ(fired_, 3);
}

TEST_F(MenuItemTest, DisabledTintAndDisabledMenu) {
    item_->setDisabledColor(eng::Color3B(64, 64, 64));
    item_->setEnabled(false);
    EXPECT_EQ(image_->getDisplayedColor(), eng::Color3B(64, 64, 64));
    auto frame = drawFrame();
    EXPECT_TRUE(ccx::testing::colorNear(at(frame, 320, 512), eng::Color4B(64, 64, 64, 255)));
    item_->activate();
    EXPECT_EQ(fired_, 0);
    item_->setEnabled(true);
    EXPECT_EQ(image_->getDisplayedColor(), eng::Color3B::WHITE);
    frame = drawFrame();
    EXPECT_TRUE(ccx::testing::colorNear(at(frame, 320, 512), eng::Color4B::WHITE));

    // An enabled item in a disabled menu does not fire, by touch or by activation.
    menu_->setEnabled(false);
    tap(320, 512);
    item_->activate();
    EXPECT_EQ(fired_, 0);
    menu_->setEnabled(true);
    tap(320, 512);
    EXPECT_EQ(fired_, 1);
}

}  // namespace
