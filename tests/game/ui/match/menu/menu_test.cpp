// The match menu: its two parts and their buttons, the euphoria gauge (clamped at both ends,
// shut once the declarations close), the slides at both speeds, the last-turn rings, the
// declaration panels and the screen-shot mode.
#include <gtest/gtest.h>

#include "engine/menu/menu.h"
#include "engine/particle/particle_system.h"
#include "engine/sprite/scale9_sprite.h"
#include "framework/app/inspect/text_key.h"
#include "framework/ui/menu_item_sprite.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;
using fx_test::near;
using M = CxUiMahoMenu;

// The euphoria button's colour at no power; the shades in the gauge test are steps from it towards
// (220, 0, 20).
const eng::Color3B kHouse(140, 0, 80);

class MenuTest : public FxTest {
  protected:
    void SetUp() override {
        FxTest::SetUp();
        if (IsSkipped()) return;
        menu = M::create();
        // A fatal failure in SetUp keeps the test body from running, so the tests use menu without
        // checking it again.
        ASSERT_NE(menu, nullptr);
        scene()->addChild(menu, 2);
    }
    // Looks in both menus, as the buttons are split between them. A tag that is absent, or on a
    // node of another type, gives null, since dynamic_cast passes null through.
    ccx::CCxMenuItemSprite* item(int tag) const {
        for (eng::Menu* m : {menu->getDeclareMenu(), menu->getBackResultMenu()}) {
            if (auto* hit = dynamic_cast<ccx::CCxMenuItemSprite*>(m->getChildByTag(tag))) return hit;
        }
        return nullptr;
    }
    eng::Color3B euphoriaColour() const { return item(M::kTagEuphoria)->getNormalImage()->getColor(); }
    M* menu = nullptr;
};

TEST_F(MenuTest, TheBarAndTheBackResultNodeHoldTheirButtonsAndStartHidden) {
    eng::Node* bar = menu->getDeclarePanel();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTag(), 7000);
    EXPECT_EQ(menu->getChildByTag(7000), bar);
    EXPECT_TRUE(near(bar->getPosition(), eng::Vec2(0, 100))) << "the active area's bottom left";
    EXPECT_FALSE(bar->isVisible());
    auto* shelf = childOf<eng::Scale9Sprite>(bar);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->getContentSize(), eng::Size(640, 140));
    EXPECT_TRUE(near(shelf->getPosition(), eng::Vec2(320, -1)));
    EXPECT_EQ(menu->getDeclareMenu()->getParent(), bar);
    EXPECT_EQ(menu->getDeclareMenu()->getLocalZOrder(), 1);

    eng::Node* back = menu->getBackResult();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(menu->getChildByTag(7001), back);
    EXPECT_EQ(back->getLocalZOrder(), 3);
    EXPECT_TRUE(near(back->getPosition(), eng::Vec2(0, 562 - 280)));
    EXPECT_FALSE(back->isVisible());
    auto* panel = childOf<eng::Scale9Sprite>(back);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), eng::Size(280, 160));
    EXPECT_FLOAT_EQ(panel->getRotation(), 90);
    // Turned upright, the panel stands from the node to 160 right of it.
    const eng::Rect box = panel->getBoundingBox();
    // The 280 by 160 panel turned by 90 degrees covers 160 by 280, centred on (80, 0). The
    // half-unit tolerance takes up rounding in the rotation.
    EXPECT_TRUE(near(box.origin, eng::Vec2(0, -140), 0.5f));
    EXPECT_TRUE(near(eng::Vec2(box.size.width, box.size.height), eng::Vec2(160, 280), 0.5f));

    const struct {
        int tag;
        eng::Vec2 at;
        const char* back;
        const char* caption;
    } buttons[] = {{7002, {165, 60}, "gu_btn_back.png", ""},
                   {7003, {55, 60}, "gu_btn_back.png", ""},
                   {7004, {580, 60}, "gu_btn_back.png", ""},
                   {7005, {85, 65}, "gu_btn_back.png", "game_btn_ok"},
                   {7006, {85, -65}, "gu_btn_back_s.png", ""}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.tag);
        ccx::CCxMenuItemSprite* button = item(b.tag);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(near(button->getPosition(), b.at));
        EXPECT_EQ(frameOf(button->getNormalImage()), b.back);
        // The caption sits on one of the button's children, in no fixed place, so any child with
        // the key will do. An empty caption in the table skips the check.
        bool captioned = false;
        for (eng::Node* child : button->getChildren()) captioned |= ccx::getTextKey(child) == b.caption;
        EXPECT_TRUE(captioned || !*b.caption);
        EXPECT_FLOAT_EQ(button->getRepeatPeriod(), 1.5f);
    }
}

TEST_F(MenuTest, TheGaugeIsClampedAndColoursTheButtonAndItsParticles) {
    // The particles' end colour is expected to be this one, so it is set before any power is
    // given.
    CxHelperFx::s_roomBackColor = eng::Color3B(0, 90, 60);
    struct Case {
        float power;
        float shown;
        eng::Color3B colour;
        float alpha;  // of the particles' colours; < 0: none running
    };
    // The colour stays at kHouse up to 0.25 and then moves by a weight of 255 (p - 0.25) / 0.75:
    // 0.625 gives 127, so red is 140 + 80 * 127 / 255 = 179 and blue 80 - 29 = 51, each step cut
    // to a whole number. The particles' alpha is p / 0.33, at most 1. The order matters too: the 0
    // after 3.0 stops particles that are running, and 0.625 starts them again.
    const Case cases[] = {
        {-0.5f, 0, kHouse, -1},
        {0, 0, kHouse, -1},
        {0.1f, 0.1f, kHouse, 0.1f / 0.33f},
        {0.25f, 0.25f, kHouse, 0.25f / 0.33f},
        {0.5f, 0.5f, {166, 0, 60}, 1},  // weight 85 of 255 towards red
        {1.0f, 1.0f, {220, 0, 20}, 1},
        {3.0f, 1.0f, {220, 0, 20}, 1},
        {0, 0, kHouse, -1},
        {0.625f, 0.625f, {179, 0, 51}, 1},  // weight 127
    };
    eng::ParticleSystem* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        menu->setEuphoriaPower(c.power);
        EXPECT_FLOAT_EQ(menu->getEuphoriaPower(), c.shown);
        EXPECT_EQ(euphoriaColour(), c.colour);
        eng::ParticleSystem* particles = menu->getEuphoriaParticle();
        // Before the first positive power there may be no particle system at all; later there is
        // one that has to be stopped.
        if (c.alpha < 0) {
            EXPECT_TRUE(!particles || !particles->isActive());
            continue;
        }
        ASSERT_NE(particles, nullptr);
        if (!first) first = particles;
        EXPECT_EQ(particles, first) << "made once";
        EXPECT_TRUE(particles->isActive()) << "running again after a power of 0";
        EXPECT_EQ(particles->getParent(), item(M::kTagEuphoria));
        EXPECT_EQ(particles->getLocalZOrder(), -1);
        EXPECT_TRUE(near(particles->getPosition(), eng::Vec2(46, 46)));
        EXPECT_EQ(particles->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
        const eng::Color4F start = particles->getStartColor();
        EXPECT_NEAR(start.r * 255, c.colour.r, 0.01f);
        EXPECT_NEAR(start.b * 255, c.colour.b, 0.01f);
        EXPECT_NEAR(start.a, c.alpha, 1e-5f);
        EXPECT_EQ(particles->getEndColor(), eng::Color4F(0, 90 / 255.0f, 60 / 255.0f, c.alpha));
    }
}

TEST_F(MenuTest, ClosedDeclarationsShowNoPowerAndTakeNoTouch) {
    int fired = 0;
    for (int tag : {M::kTagEuphoria, M::kTagClausa, M::kTagHowto}) {
        // Each callback adds its own tag, so the sum tells which button fired as well as how
        // often.
        item(tag)->setCallback([&fired, tag](eng::Ref*) { fired += tag; });
    }
    menu->runShow();
    // The bar rises for 1.5 s; the taps below are made once it is shown and at rest.
    startClock();
    runTo(1.5f);
    menu->setEuphoriaPower(0.9f);
    EXPECT_NE(euphoriaColour(), kHouse);
    menu->closeDeclare();
    EXPECT_TRUE(menu->isDeclareClosed());
    EXPECT_EQ(euphoriaColour(), kHouse);
    EXPECT_FALSE(menu->getEuphoriaParticle()->isActive());
    for (float power : {0.5f, 1.0f, 7.0f}) {
        menu->setEuphoriaPower(power);
        EXPECT_FLOAT_EQ(menu->getEuphoriaPower(), 0) << power;
        EXPECT_EQ(euphoriaColour(), kHouse);
    }
    // Enabling the whole menu again leaves the two declaration buttons off.
    menu->setEnabled(true);
    EXPECT_FALSE(item(M::kTagEuphoria)->isEnabled());
    EXPECT_FALSE(item(M::kTagClausa)->isEnabled());
    tapNode(item(M::kTagEuphoria));
    tapNode(item(M::kTagClausa));
    EXPECT_EQ(fired, 0);
    tapNode(item(M::kTagHowto));
    EXPECT_EQ(fired, M::kTagHowto) << "help stays";
}

TEST_F(MenuTest, SetEnabledSwitchesAndGreysBothMenus) {
    menu->setEnabled(false);
    for (eng::Menu* m : {menu->getDeclareMenu(), menu->getBackResultMenu()}) {
        EXPECT_FALSE(m->isEnabled());
        EXPECT_EQ(m->getColor(), eng::Color3B(160, 160, 160));
    }
    menu->setEnabled(true);
    for (eng::Menu* m : {menu->getDeclareMenu(), menu->getBackResultMenu()}) {
        EXPECT_TRUE(m->isEnabled());
        EXPECT_EQ(m->getColor(), eng::Color3B::WHITE);
    }
}

TEST_F(MenuTest, TheBarRisesIn1_5SecondsOr0_3WithFastGame) {
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        CxGameEntity::ref()->enabled_fast_game = fast ? 1 : 0;
        eng::Node* bar = menu->getDeclarePanel();
        menu->runShow();
        startClock();
        runTo(1 / 60.0f);
        EXPECT_TRUE(bar->isVisible());
        const float time = fast ? 0.3f : 1.5f;
        // The bar starts at y -100 and moves 200 up at an even speed, so half the time puts it at
        // 0.
        runTo(time / 2);
        EXPECT_TRUE(near(bar->getPosition(), eng::Vec2(0, 0))) << "half of the 200";
        runTo(time);
        EXPECT_TRUE(near(bar->getPosition(), eng::Vec2(0, 100)));
        // Hidden again so that the second pass shows runShow making it visible by itself.
        bar->setVisible(false);
    }
    // MenuTest has no TearDown of its own, so the flag is put back here.
    CxGameEntity::ref()->enabled_fast_game = 0;
}

TEST_F(MenuTest, TheBackResultNodeSlidesInThenTakesTouchesAndSlidesOutHidden) {
    eng::Node* back = menu->getBackResult();
    menu->runShowBackResult(true);
    // No touch is taken while the node moves; the menu comes on only at the end of the slide.
    EXPECT_FALSE(menu->getBackResultMenu()->isEnabled());
    startClock();
    runTo(1 / 60.0f);
    EXPECT_TRUE(back->isVisible());
    // The slide takes 1.5 s, or 90 frames of 1/60 s, for 200 units: after one frame the node is at
    // -200 + 2.22 = -197.78.
    EXPECT_NEAR(back->getPositionX(), -200 + 200 / 90.0f, 0.01f);
    runTo(1.49f);
    EXPECT_FALSE(menu->getBackResultMenu()->isEnabled());
    runTo(1.5f);
    EXPECT_TRUE(near(back->getPosition(), eng::Vec2(0, 282)));
    EXPECT_TRUE(menu->getBackResultMenu()->isEnabled());

    menu->runShowBackResult(false);
    // Going out, touches stop at once but the node stays visible until the slide has ended.
    EXPECT_FALSE(menu->getBackResultMenu()->isEnabled());
    startClock();
    runTo(1.49f);
    EXPECT_TRUE(back->isVisible());
    runTo(1.5f);
    EXPECT_TRUE(near(back->getPosition(), eng::Vec2(-200, 282)));
    EXPECT_FALSE(back->isVisible());
}

TEST_F(MenuTest, TheLastDeclareRingsFiveOnEachButtonAndLeaveNothing) {
    ccx::CCxMenuItemSprite* euphoria = item(M::kTagEuphoria);
    ccx::CCxMenuItemSprite* clausa = item(M::kTagClausa);
    // The count before is also the index of the first ring, as the new children are expected after
    // the old ones.
    const size_t before = euphoria->getChildrenCount();
    const size_t beforeClausa = clausa->getChildrenCount();
    menu->runLastDeclare();
    ASSERT_EQ(euphoria->getChildrenCount(), before + 5);
    ASSERT_EQ(clausa->getChildrenCount(), beforeClausa + 5);
    // The rings are gone from the button when they are done, so these pointers are used only in
    // the first 0.1 s.
    eng::Node* firstEuphoria = euphoria->getChildren()[before];
    eng::Node* firstClausa = clausa->getChildren()[beforeClausa];
    EXPECT_EQ(frameOf(firstEuphoria), "gu_icon_ring_180.png");
    EXPECT_TRUE(near(firstEuphoria->getPosition(), eng::Vec2(45, 48)));
    EXPECT_TRUE(near(firstClausa->getPosition(), eng::Vec2(45, 48)));
    startClock();
    runTo(1 / 60.0f);
    EXPECT_TRUE(firstEuphoria->isVisible());
    EXPECT_FALSE(firstClausa->isVisible()) << "the clausa rings 0.1 s later";
    runTo(0.1f);
    EXPECT_TRUE(firstClausa->isVisible());
    // The last ring starts at 1.6 s (1.7 s on clausa) and lasts 0.8 s.
    runTo(2.49f);
    // On euphoria the last ring ended at 1.6 + 0.8 = 2.4 s; on clausa it runs to 1.7 + 0.8 = 2.5
    // s, so at 2.49 s one ring is left there.
    EXPECT_EQ(clausa->getChildrenCount(), beforeClausa + 1);
    runTo(2.5f);
    EXPECT_EQ(euphoria->getChildrenCount(), before);
    EXPECT_EQ(clausa->getChildrenCount(), beforeClausa);
}

TEST_F(MenuTest, ADeclarationShowsItsPanelOverTheBarAndClosesTheDeclarations) {
    for (bool euphoria : {true, false}) {
        SCOPED_TRACE(euphoria);
        // A menu of its own for each declaration, since the first would leave the declarations
        // closed for the second.
        M* fresh = M::create();
        scene()->addChild(fresh);
        fresh->setEuphoriaPower(0.8f);
        const size_t before = fresh->getChildrenCount();
        euphoria ? fresh->showEuphoriaPanel() : fresh->showClausaPanel();
        ASSERT_EQ(fresh->getChildrenCount(), before + 1);
        eng::Node* panel = nullptr;
        // The bar's shelf is a Scale9Sprite too, but a child of the bar, so a direct child of this
        // type at kZDeclared is the panel.
        for (eng::Node* child : fresh->getChildren()) {
            if (child->getLocalZOrder() == M::kZDeclared && dynamic_cast<eng::Scale9Sprite*>(child))
                panel = child;
        }
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(frameOf(childOf<eng::Sprite>(panel)),
                  euphoria ? "gu_icon_euphoria.png" : "gu_icon_clausa.png");
        EXPECT_TRUE(fresh->isDeclareClosed());
        EXPECT_FLOAT_EQ(fresh->getEuphoriaPower(), 0);
        // item() searches the fixture's menu, so the button is looked up in fresh directly.
        EXPECT_FALSE(
            dynamic_cast<ccx::CCxMenuItemSprite*>(fresh->getDeclareMenu()->getChildByTag(M::kTagClausa))
                ->isEnabled());
        fresh->removeFromParent();
    }
}

TEST_F(MenuTest, ScreenShotModeHidesBothPartsAndGivesThemBackAsTheyWere) {
    // One part is shown and the other hidden, so that giving back has both cases to get right.
    menu->runShow();
    startClock();
    runTo(1.5f);
    ASSERT_TRUE(menu->getDeclarePanel()->isVisible());
    ASSERT_FALSE(menu->getBackResult()->isVisible());
    menu->setScreenShotMode(true);
    EXPECT_FALSE(menu->getDeclarePanel()->isVisible());
    EXPECT_FALSE(menu->getBackResult()->isVisible());
    // A second call to switch on must not take the now hidden parts as the state to give back.
    menu->setScreenShotMode(true);
    menu->setScreenShotMode(false);
    EXPECT_TRUE(menu->getDeclarePanel()->isVisible());
    EXPECT_FALSE(menu->getBackResult()->isVisible()) << "it was not shown before";
}

TEST_F(MenuTest, TheDishGoesIntoTheMenuAtZ2) {
    eng::Node* dish = eng::Node::create();
    menu->addStackDish(dish);
    EXPECT_EQ(dish->getParent(), menu);
    // One below the back-result node, which is at 3, so that node is drawn over the dish.
    EXPECT_EQ(dish->getLocalZOrder(), 2);
}

}  // namespace
