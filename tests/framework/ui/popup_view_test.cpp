// The popup: show and hide timing and events, resting styles, every action mode, removal when
// hidden, and touches blocked on the whole screen.
#include <gtest/gtest.h>

#include <vector>

#include "engine/menu/menu.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/sprite.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/popup_view.h"
#include "tests/framework/ui/ui_fixture.h"

namespace {

using ccx::CCxPopupView;
using Mode = ccx::CCxPopupView::ActionMode;
using ccx::testing::step;
using ccx::testing::UiTest;

class PopupTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        popup_ = CCxPopupView::create();
        hold_ = popup_;  // so the tests can look at a popup that removed itself
        back_ = eng::LayerColor::create(eng::Color4B(0, 0, 0, 96));
        front_ = eng::Sprite::createWithSpriteFrameName("white");
        front_->setPosition(320, 512);
        popup_->addChild(back_, 1, 12002);
        popup_->addChild(front_, 2, 12003);
        popup_->setBackNodeTag(12002);
        popup_->setFrontNodeTag(12003);
        popup_->setEventCallback([this](CCxPopupView* sender, int code) {
            EXPECT_EQ(sender, popup_);
            events_.push_back(code);
        });
        scene()->addChild(popup_, 10);
    }
    CCxPopupView* popup_ = nullptr;
    eng::RefPtr<CCxPopupView> hold_;
    eng::LayerColor* back_ = nullptr;
    eng::Sprite* front_ = nullptr;
    std::vector<int> events_;
};

TEST_F(PopupTest, Defaults) {
    CCxPopupView* fresh = CCxPopupView::create();
    EXPECT_EQ(fresh->getState(), CCxPopupView::kInitial);
    EXPECT_EQ(fresh->getBackActionMode(), Mode(Mode::Fade));
    EXPECT_FLOAT_EQ(fresh->getBackActionDelay(), 0.4f);
    EXPECT_EQ(fresh->getFrontActionMode(), Mode(Mode::Pop));
    EXPECT_FLOAT_EQ(fresh->getFrontActionDelay(), 0.32f);
    EXPECT_TRUE(fresh->removeWhenHidden);
    EXPECT_FALSE(fresh->hideOnTouchEnded);
    EXPECT_TRUE(fresh->isTouchListenerOn());
    EXPECT_TRUE(fresh->wholeScreen);
    EXPECT_TRUE(fresh->isSwallowTouches());
    EXPECT_EQ(fresh->getBackNode(), nullptr);
    EXPECT_EQ(fresh->getNode(2), nullptr);
    EXPECT_EQ(Mode(Mode::Move, Mode::Left, Mode::Left).value, 327684u);
    EXPECT_EQ(Mode(327684).from(), Mode::Left);
    EXPECT_EQ(Mode(327684).kind(), Mode::Move);
}

TEST_F(PopupTest, WithoutNodesShownAfterOneHundredthOfASecond) {
    CCxPopupView* empty = CCxPopupView::create();
    std::vector<int> codes;
    empty->setEventCallback([&](CCxPopupView*, int code) { codes.push_back(code); });
    scene()->addChild(empty);
    empty->runShow();
    EXPECT_EQ(codes, std::vector<int>({0}));
    EXPECT_EQ(empty->getState(), CCxPopupView::kShowing);
    step(1);  // 0.0167 s
    EXPECT_EQ(codes, std::vector<int>({0, 1}));
    EXPECT_EQ(empty->getState(), CCxPopupView::kShown);
}

TEST_F(PopupTest, EventsInOrderAndRestingStylesAfterFadeAndMove) {
    popup_->setBackActionMode(Mode::Fade, 0.25f);
    popup_->setFrontActionMode(Mode(Mode::Move, Mode::Right, Mode::Right), 0.3f);
    popup_->runShow();
    EXPECT_FLOAT_EQ(front_->getPositionX(), 320 + 640);  // a window width to the right
    EXPECT_EQ(back_->getOpacity(), 0);
    EXPECT_EQ(front_->getNumberOfRunningActionsByTag(CCxPopupView::kActionTag), 1u);
    EXPECT_EQ(back_->getNumberOfRunningActionsByTag(CCxPopupView::kActionTag), 1u);
    EXPECT_EQ(popup_->getNumberOfRunningActionsByTag(CCxPopupView::kActionTag), 1u);
    step(18);  // 0.30 s: the animations are over, the shown event is not yet due
    EXPECT_EQ(events_, std::vector<int>({0}));
    step(1);  // 0.3167 s, past 0.31
    EXPECT_EQ(events_, std::vector<int>({0, 1}));
    EXPECT_EQ(back_->getOpacity(), 96);
    EXPECT_EQ(front_->getPosition(), eng::Vec2(320, 512));

    popup_->runHide();
    EXPECT_EQ(events_, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(popup_->getState(), CCxPopupView::kHiding);
    step(10);
    EXPECT_GT(front_->getPositionX(), 320);  // leaving to the right
    step(9);
    EXPECT_EQ(events_, std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(popup_->getParent(), nullptr);  // removed itself
}

TEST_F(PopupTest, ShowTwiceStartsFromTheRestingStyle) {
    popup_->setFrontActionMode(Mode::Pop, 0.4f);
    front_->setScale(0.5f);
    popup_->runShow();
    step(12);  // in the middle of the pop
    EXPECT_NE(front_->getScale(), 0.5f);
    popup_->runShow();
    EXPECT_FLOAT_EQ(front_->getScale(), 0);  // started again from nothing
    step(6);                                 // 0.1 s into 0.3: overshooting towards 1.2 x the resting 0.5
    EXPECT_LT(front_->getScale(), 0.6f + 1e-4f);
    step(30);
    EXPECT_FLOAT_EQ(front_->getScale(), 0.5f);
    EXPECT_EQ(events_, std::vector<int>({0, 0, 1}));

    // A hide pops up to 1.2 x resting, then down to nothing, then hides the node.
    popup_->removeWhenHidden = false;
    popup_->runHide();
    step(6);
    EXPECT_NEAR(front_->getScale(), 0.6f, 1e-3f);
    step(30);
    EXPECT_EQ(popup_->getState(), CCxPopupView::kHidden);
    EXPECT_FLOAT_EQ(front_->getScale(), 0.5f);  // restored once hidden
    EXPECT_FALSE(popup_->isVisible());
}

TEST_F(PopupTest, SecondShowDuringTheHide) {
    popup_->setFrontActionMode(Mode(Mode::Move, Mode::Left, Mode::Left), 0.3f);
    popup_->setBackActionMode(Mode::Fade, 0.3f);
    popup_->runShow();
    step(20);
    popup_->runHide();
    step(8);  // half-way out to the left
    EXPECT_LT(front_->getPositionX(), 320);
    EXPECT_LT(back_->getOpacity(), 96);
    popup_->runShow();                                   // the hide's animations and its removal stop
    EXPECT_FLOAT_EQ(front_->getPositionX(), 320 - 640);  // from a window width to the left again
    step(20);
    EXPECT_EQ(popup_->getState(), CCxPopupView::kShown);
    EXPECT_EQ(popup_->getParent(), scene());
    EXPECT_EQ(front_->getPosition(), eng::Vec2(320, 512));
    EXPECT_EQ(back_->getOpacity(), 96);
    EXPECT_EQ(events_, std::vector<int>({0, 1, 2, 0, 1}));

    // And a show and hide after that still know the resting place.
    popup_->runHide();
    step(20);
    EXPECT_EQ(events_.back(), 3);
    EXPECT_EQ(popup_->getParent(), nullptr);
}

TEST_F(PopupTest, PlainAndKeptPopups) {
    popup_->setBackActionMode(Mode::Plain, 0.1f);
    popup_->setFrontActionMode(Mode::Plain, 0.1f);
    popup_->removeWhenHidden = false;
    back_->setVisible(false);
    popup_->runShow();
    EXPECT_TRUE(back_->isVisible());
    step(7);
    EXPECT_EQ(popup_->getState(), CCxPopupView::kShown);
    popup_->runHide();
    EXPECT_TRUE(front_->isVisible());  // a plain node vanishes with the popup
    step(7);
    EXPECT_EQ(popup_->getState(), CCxPopupView::kHidden);
    EXPECT_FALSE(front_->isVisible());
    EXPECT_FALSE(back_->isVisible());
    EXPECT_EQ(popup_->getParent(), scene());  // kept, invisible
    EXPECT_FALSE(popup_->isVisible());
    popup_->runShow();
    EXPECT_TRUE(front_->isVisible());
    EXPECT_TRUE(popup_->isVisible());

    // Other kinds leave their node alone.
    popup_->setFrontActionMode(9, 0.1f);
    front_->setScale(0.7f);
    popup_->runShow();
    EXPECT_FLOAT_EQ(front_->getScale(), 0.7f);
    EXPECT_EQ(front_->getNumberOfRunningActionsByTag(CCxPopupView::kActionTag), 0u);
}

TEST_F(PopupTest, AFadingFrontTakesEverythingItHoldsWithIt) {
    // A front node that is a container: its look is a child holding a grandchild.
    eng::Node* holder = eng::Node::create();
    eng::Sprite* face = eng::Sprite::createWithSpriteFrameName("white");
    eng::Sprite* mark = eng::Sprite::createWithSpriteFrameName("white");
    face->addChild(mark);
    holder->addChild(face);
    popup_->addChild(holder, 3, 12004);
    popup_->setFrontNodeTag(12004);
    popup_->setFrontActionMode(Mode::Fade, 0.3f);
    popup_->runShow();
    step(9);  // half-way
    EXPECT_GT(mark->getDisplayedOpacity(), 60);
    EXPECT_LT(mark->getDisplayedOpacity(), 200);
    step(12);
    EXPECT_EQ(mark->getDisplayedOpacity(), 255);
    popup_->runHide();
    step(9);
    EXPECT_LT(face->getDisplayedOpacity(), 200) << "and it fades out with it";
    step(20);  // the back's fade (0.4 s) ends it
    EXPECT_EQ(popup_->getState(), CCxPopupView::kHidden);
}

TEST_F(PopupTest, MoveDirections) {
    struct Case {
        Mode::Direction from;
        eng::Vec2 start;
    };
    const Case cases[] = {{Mode::Right, {320 + 640, 512}},
                          {Mode::Left, {320 - 640, 512}},
                          {Mode::Up, {320, 512 + 1024}},
                          {Mode::Down, {320, 512 - 1024}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        popup_->setFrontActionMode(Mode(Mode::Move, c.from, Mode::Down), 0.3f);
        popup_->runShow();
        EXPECT_EQ(front_->getPosition(), c.start);
        step(20);
        EXPECT_EQ(front_->getPosition(), eng::Vec2(320, 512));
    }
    popup_->removeWhenHidden = false;
    popup_->runHide();
    step(18);
    EXPECT_EQ(front_->getPosition(), eng::Vec2(320, 512 - 1024));
}

TEST_F(PopupTest, TouchesNeverReachTheSceneBelowButReachTheFrontMenu) {
    int below = 0;
    eng::Menu* underMenu = eng::Menu::create();
    auto* under = ccx::CCxMenuItemSprite::create(eng::Sprite::createWithSpriteFrameName("button"),
                                                 [&](eng::Ref*) { ++below; });
    under->setPosition(100, 200);
    underMenu->addChild(under);
    scene()->addChild(underMenu, 0);

    int pressed = 0;
    eng::Menu* menu = eng::Menu::create();
    auto* button = ccx::CCxMenuItemSprite::create(eng::Sprite::createWithSpriteFrameName("button"),
                                                  [&](eng::Ref*) { ++pressed; });
    button->setPosition(320, 512);
    menu->addChild(button);
    front_->addChild(menu);
    menu->setPosition(-288, -480);  // the front sprite's origin is at (288, 480) in the world
    popup_->runShow();
    step(30);

    tap(100, 200);   // the scene's button, covered by the popup
    tap(600, 1000);  // anywhere else
    EXPECT_EQ(below, 0);
    tap(320, 512);
    EXPECT_EQ(pressed, 1);

    // Touch-ended hiding: only while shown.
    popup_->hideOnTouchEnded = true;
    tap(600, 50);
    EXPECT_EQ(popup_->getState(), CCxPopupView::kHiding);
    popup_->removeWhenHidden = false;
    step(30);
    // Hidden and kept: touches go through to the scene again.
    tap(100, 200);
    EXPECT_EQ(below, 1);
}

TEST_F(PopupTest, HideHelpersAndHiddenEvents) {
    popup_->setBackActionMode(Mode::Fade, 0.1f);
    popup_->setFrontActionMode(Mode::Fade, 0.1f);
    popup_->runShow();
    step(10);
    popup_->onHideByButton(nullptr);
    EXPECT_EQ(events_.back(), 2);
    step(10);
    EXPECT_EQ(events_, std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(back_->getOpacity(), 96);  // restored after the fade out
}

}  // namespace
