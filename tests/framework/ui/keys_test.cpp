// Keys: popups keep them from the screen beneath and press their named buttons with the press
// effect, covers block them, and a screen's back hook gets Escape only when nothing in front
// takes it.
#include <gtest/gtest.h>

#include "engine/menu/menu.h"
#include "engine/sprite/sprite.h"
#include "framework/ui/key_press.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/popup_view.h"
#include "framework/ui/touchable_view.h"
#include "tests/framework/ui/ui_fixture.h"

namespace {

using ccx::CCxMenuItemSprite;
using ccx::CCxPopupView;
using ccx::testing::step;
using ccx::testing::UiTest;

/// A popup whose Escape presses its one button.
class KeyPopup : public CCxPopupView {
  public:
    static KeyPopup* create() { return eng::createAutoreleased<KeyPopup>(); }
    CCxMenuItemSprite* button = nullptr;

  protected:
    eng::MenuItem* getKeyButton(eng::KeyCode key) override {
        return key == eng::KeyCode::kBack ? button : nullptr;
    }
};

class KeysTest : public UiTest {
  protected:
    static CCxMenuItemSprite* addButton(eng::Node* parent, int* counter) {
        eng::Menu* menu = eng::Menu::create();
        auto* item = CCxMenuItemSprite::create(eng::Sprite::createWithSpriteFrameName("button"),
                                               [counter](eng::Ref*) { ++*counter; });
        item->setPosition(320, 512);
        menu->addChild(item);
        parent->addChild(menu, 5);
        return item;
    }
};

TEST_F(KeysTest, BackHookGetsEscapeOnlyWithoutAPopupInFront) {
    int back = 0;
    eng::Layer* screen = eng::Layer::create();
    scene()->addChild(screen);
    ccx::CCxBackKey::attach(screen, [&] { ++back; });
    EXPECT_TRUE(ccx::CCxBackKey::isAttached(screen));
    step(1);
    key(eng::KeyCode::kBack);
    EXPECT_EQ(back, 1);
    key(eng::KeyCode::kEnter);  // other keys are not the back key
    EXPECT_EQ(back, 1);

    // A popup in front takes Escape; its button is pressed with the effect and fires on release.
    int closed = 0;
    KeyPopup* popup = KeyPopup::create();
    popup->button = addButton(popup, &closed);
    screen->addChild(popup, 10);
    popup->runShow();
    step(30);
    glView()->handleKey(eng::KeyCode::kBack, true);
    step(7);
    EXPECT_NEAR(popup->button->getScale(), 1.2f, 1e-4f);  // the press effect, as for a touch
    EXPECT_EQ(closed, 0);
    glView()->handleKey(eng::KeyCode::kBack, false);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(back, 1);
    step(7);
    EXPECT_NEAR(popup->button->getScale(), 1.0f, 1e-4f);

    // A popup without a button for the key still keeps it from the screen.
    key(eng::KeyCode::kEnter);
    popup->button = nullptr;
    key(eng::KeyCode::kBack);
    EXPECT_EQ(back, 1);

    // Hidden (and kept), it lets keys through again.
    popup->removeWhenHidden = false;
    popup->runHide();
    step(40);
    key(eng::KeyCode::kBack);
    EXPECT_EQ(back, 2);

    // A cover blocks keys while it is up; a plain touchable view does not.
    ccx::CCxTouchableView* cover = ccx::CCxTouchableView::create();
    cover->setBlockKeys(true);
    cover->setTouchListener(true);
    scene()->addChild(cover, 20);
    ccx::CCxTouchableView* plain = ccx::CCxTouchableView::create();
    plain->setTouchListener(true);
    scene()->addChild(plain, 21);
    step(1);
    key(eng::KeyCode::kBack);
    EXPECT_EQ(back, 2);
    cover->removeFromParent();
    step(1);
    key(eng::KeyCode::kBack);
    EXPECT_EQ(back, 3);

    ccx::CCxBackKey::detach(screen);
    key(eng::KeyCode::kBack);
    EXPECT_EQ(back, 3);
}

TEST_F(KeysTest, BackHookPressesAnItemWithItsRules) {
    int fired = 0;
    eng::Layer* screen = eng::Layer::create();
    scene()->addChild(screen);
    CCxMenuItemSprite* item = addButton(screen, &fired);
    item->setRepeatPeriod(1.5f);
    ccx::CCxBackKey::attach(screen, item);
    step(1);
    glView()->handleKey(eng::KeyCode::kBack, true);
    step(7);
    EXPECT_NEAR(item->getScale(), 1.2f, 1e-4f);
    glView()->handleKey(eng::KeyCode::kBack, false);
    EXPECT_EQ(fired, 1);
    key(eng::KeyCode::kBack);  // locked out for 1.5 s, as a second tap would be
    EXPECT_EQ(fired, 1);
    step(91);
    key(eng::KeyCode::kBack);
    EXPECT_EQ(fired, 2);

    item->setEnabled(false);
    step(100);
    key(eng::KeyCode::kBack);
    EXPECT_EQ(fired, 2);
    item->setEnabled(true);
    item->getParent()->setVisible(false);
    key(eng::KeyCode::kBack);
    EXPECT_EQ(fired, 2);

    // A release whose press went elsewhere does nothing.
    item->getParent()->setVisible(true);
    glView()->handleKey(eng::KeyCode::kBack, false);
    EXPECT_EQ(fired, 2);
}

TEST_F(KeysTest, KeyPressHelperNeedsAPressBeforeTheRelease) {
    int fired = 0;
    CCxMenuItemSprite* item = addButton(scene(), &fired);
    step(1);
    ccx::CCxKeyPress press;
    EXPECT_FALSE(press.release(eng::KeyCode::kEnter));
    EXPECT_TRUE(press.press(eng::KeyCode::kEnter, item));
    EXPECT_TRUE(item->isSelected());
    EXPECT_FALSE(press.release(eng::KeyCode::kBack));  // another key
    EXPECT_TRUE(press.release(eng::KeyCode::kEnter));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(press.press(eng::KeyCode::kEnter, nullptr));
    press.press(eng::KeyCode::kEnter, item);
    press.cancel();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(fired, 1);
}

}  // namespace
