// The dish: its pieces, the count, the trash button's switch and colour, and its slides in and out
// at normal and fast speed.
#include "engine/menu/menu.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/menu_item_sprite.h"
#include "game/ui/match/table/ui_maho_dish.h"
#include "tests/game/ui/match/table/table_fixture.h"

namespace table_test {
namespace {

TEST_F(TableTest, DishHoldsThePanelTheCountAndTheTrashButton) {
    CxUiMahoDish* dish = CxUiMahoDish::create();
    // A new dish starts hidden and shows itself in onStartRound, so a test that taps it first has
    // to make it visible by hand.
    EXPECT_FALSE(dish->isVisible());
    ASSERT_NE(dish->getPanel(), nullptr);
    EXPECT_EQ(dish->getPanel()->getSpriteFrame()->getName(), "gu_menu_panel2.png");
    EXPECT_EQ(dish->getPanel()->getContentSize(), eng::Size(280, 135));
    EXPECT_FLOAT_EQ(dish->getPanel()->getRotation(), 90);
    ASSERT_NE(dish->getRemainLabel(), nullptr);
    EXPECT_EQ(dish->getRemainLabel()->getPosition(), eng::Vec2(55, -100));
    EXPECT_FLOAT_EQ(dish->getRemainLabel()->getScale(), 0.75f);
    EXPECT_EQ(dish->getRemainLabel()->getColor(), eng::Color3B::WHITE);
    ccx::CCxMenuItemSprite* trash = dish->getTrashButton();
    ASSERT_NE(trash, nullptr);
    EXPECT_EQ(trash->getTag(), 9000);
    // Finding the button by its tag through the menu proves that it hangs in this menu, whose
    // switch and colour setEnabled changes.
    EXPECT_EQ(dish->getMenu()->getChildByTag(9000), trash);
    EXPECT_EQ(trash->getPosition(), eng::Vec2(55, 85));

    dish->setKomaRemain(96);
    EXPECT_EQ(dish->getRemainLabel()->getString(), "96");
    // Zero is written out as a digit. The blank label belongs to the start of a round, when no
    // count has been set yet.
    dish->setKomaRemain(0);
    EXPECT_EQ(dish->getRemainLabel()->getString(), "0");
}

TEST_F(TableTest, TrashButtonWorksOnlyWhileTheDishIsEnabled) {
    CxUiMahoDish* dish = CxUiMahoDish::create();
    scene()->addChild(dish);
    dish->setPosition(0, 522);
    dish->setVisible(true);
    int pressed = 0;
    // The callback holds a reference to the local counter, so the taps must be stepped through
    // before this test returns.
    dish->getTrashButton()->setCallback([&pressed](eng::Ref*) { ++pressed; });
    // The switch acts on the menu and not on the button: the menu stops taking taps and turns
    // grey, and enabling it brings back white.
    dish->setEnabled(false);
    EXPECT_FALSE(dish->getMenu()->isEnabled());
    EXPECT_EQ(dish->getMenu()->getColor(), eng::Color3B(160, 160, 160));
    tapNode(dish->getTrashButton());
    // The frames after the tap give a wrong press the chance to arrive before the counter is read.
    step(2);
    EXPECT_EQ(pressed, 0);
    dish->setEnabled(true);
    EXPECT_EQ(dish->getMenu()->getColor(), eng::Color3B::WHITE);
    tapNode(dish->getTrashButton());
    step(2);
    EXPECT_EQ(pressed, 1);
}

TEST_F(TableTest, DishSlidesInAfterTheStockAndOutAtTheEnd) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float y = screen->getActiveCenterY() + 10;
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast game" : "normal");
        // The speed is set before onStartRound, because the wait and the slide in depend on it.
        CxGameEntity::ref()->enabled_fast_game = fast ? 1 : 0;
        const float f = fast ? 0.3f : 1.0f;
        CxUiMahoDish* dish = CxUiMahoDish::create();
        scene()->addChild(dish);
        // A count is put in first so that the empty string below shows that onStartRound wiped it.
        dish->setKomaRemain(12);
        dish->onStartRound();
        EXPECT_TRUE(dish->isVisible());
        EXPECT_EQ(dish->getPosition(), eng::Vec2(-160, y));
        EXPECT_EQ(dish->getRemainLabel()->getString(), "");
        EXPECT_TRUE(dish->getRemainLabel()->isVisible());
        // The wait lasts 2.5 s at normal speed and 0.75 s in a fast game; one frame before its end
        // the dish must still be off to the left.
        stepSeconds(2.5f * f - kFrame);
        EXPECT_EQ(dish->getPosition(), eng::Vec2(-160, y)) << "waits while the stock is thrown";
        // The slide covers 160 units in 2 * f seconds, that is 2 s or 0.6 s. After f seconds the
        // dish is near x = -80, and the bounds of -110 and -50 leave room for easing and the
        // missing frame.
        stepSeconds(f);
        EXPECT_GT(dish->getPositionX(), -110) << "about half way";
        EXPECT_LT(dish->getPositionX(), -50);
        stepSeconds(f + 2 * kFrame);
        EXPECT_EQ(dish->getPosition(), eng::Vec2(0, y));

        dish->onEndRound();
        EXPECT_FALSE(dish->getRemainLabel()->isVisible());
        // The slide out is not scaled by f: it takes 1.5 s at both speeds and moves the dish down
        // by 160 while x stays 0.
        stepSeconds(1.5f + kFrame);
        EXPECT_EQ(dish->getPosition(), eng::Vec2(0, y - 160));
        dish->removeFromParent();
    }
}

}  // namespace
}  // namespace table_test
