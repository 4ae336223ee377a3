// The turn clock: its text by the half second (the colon blinking only in the player's own turn),
// its colours, what does not redraw it, and its drop in and out.
#include <gtest/gtest.h>

#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "game/ui/match/menu/ui_maho_timer.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;
using fx_test::near;

// The label's colour outside the player's turn; in it the label is white.
const eng::Color3B kOther(220, 180, 200);

std::string textOf(const CxUiMahoTimer* timer) {
    return timer->getLabel()->getString();
}

TEST_F(FxTest, TheClockStartsBlankOnItsWhitePlate) {
    CxUiMahoTimer* timer = CxUiMahoTimer::create();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(textOf(timer), "--:--");
    EXPECT_EQ(frameOf(timer->getFrame()), "gu_time_frame9.png");
    EXPECT_EQ(timer->getFrame()->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(timer->getMargin(), ccx::CCxMargin(12, 12, 32, 32));
    EXPECT_EQ(timer->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
}

TEST_F(FxTest, TheClockShowsMinutesAndSecondsWithABlinkingColonInThePlayersTurn) {
    struct Case {
        float seconds;
        bool mine;
        const char* text;
    };
    // Time is cut down to the half second: 65.4 counts as 65.0 and 65.6 as 65.5, and in the second
    // half the player's own colon is blank. So 59.99 reads 00 59 and not 01:00, a negative time
    // reads 00:00, and 3725 s gives 62 minutes, as minutes do not roll over into hours.
    const Case cases[] = {
        {65.4f, true, "01:05"},   {65.6f, true, "01 05"},   {65.6f, false, "01:05"}, {65.4f, false, "01:05"},
        {0.0f, true, "00:00"},    {0.7f, true, "00 00"},    {-3.0f, true, "00:00"},  {59.99f, true, "00 59"},
        {600.2f, false, "10:00"}, {3725.0f, true, "62:05"}, {9.5f, true, "00 09"},
    };
    CxUiMahoTimer* timer = CxUiMahoTimer::create();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << (c.mine ? " mine" : " other"));
        timer->setTime(c.seconds, c.mine);
        EXPECT_EQ(textOf(timer), c.text);
        EXPECT_EQ(timer->getLabel()->getColor(), c.mine ? eng::Color3B::WHITE : kOther);
        EXPECT_EQ(timer->isShownMine(), c.mine);
    }
}

TEST_F(FxTest, TheClockRedrawsOnlyOnANewHalfSecondOrTurn) {
    CxUiMahoTimer* timer = CxUiMahoTimer::create();
    timer->setTime(65.0f, true);
    EXPECT_EQ(textOf(timer), "01:05");
    // The half second is held in thousandths: 65.499 s still counts as 65000, and 65500 is the
    // next value.
    EXPECT_EQ(timer->getShownHalfSeconds(), 65000);
    // A text put there by hand shows whether the clock wrote again.
    timer->setString("x");
    for (float s : {65.1f, 65.25f, 65.499f}) timer->setTime(s, true);
    EXPECT_EQ(textOf(timer), "x") << "not redrawn between 65.0 and 65.499 s";
    // 65.3 s is in the same half second, so only the change of turn can cause the redraw.
    timer->setTime(65.3f, false);
    EXPECT_EQ(textOf(timer), "01:05") << "the turn changed";
    EXPECT_EQ(timer->getLabel()->getColor(), kOther);
    timer->setString("x");
    // 64.9 s falls to 64500; with the turn unchanged, the new half second alone brings the text
    // back.
    timer->setTime(64.9f, false);
    EXPECT_EQ(textOf(timer), "01:04") << "the next half second down";
}

TEST_F(FxTest, TheClockDropsInFromAboveAndGoesBackUpHidden) {
    CxUiMahoTimer* timer = CxUiMahoTimer::create();
    scene()->addChild(timer, 24);
    timer->show(true);
    EXPECT_TRUE(timer->isVisible());
    // The start, 302 above the resting place at 782, is taken at once, before the clock runs.
    EXPECT_TRUE(near(timer->getPosition(), eng::Vec2(370, 1084)));
    startClock();
    runTo(0.25f);
    // Half way would be 1084 - 151 = 933.
    EXPECT_LT(timer->getPositionY(), 1084 - 302 * 0.5f) << "eased out: more than half way at half the time";
    runTo(0.5f);
    EXPECT_TRUE(near(timer->getPosition(), eng::Vec2(370, 782)));

    timer->show(false);
    startClock();
    runTo(0.2f);
    EXPECT_TRUE(near(timer->getPosition(), eng::Vec2(370, 782))) << "0.2 s still";
    // This is 0.2 s of waiting and half of the 0.5 s slide; an even speed would give 782 + 151 =
    // 933 here.
    runTo(0.45f);
    EXPECT_LT(timer->getPositionY(), 782 + 302 * 0.5f) << "eased in: less than half way";
    runTo(0.69f);
    EXPECT_TRUE(timer->isVisible());
    runTo(0.7f);
    EXPECT_TRUE(near(timer->getPosition(), eng::Vec2(370, 1084)));
    EXPECT_FALSE(timer->isVisible());
}

}  // namespace
