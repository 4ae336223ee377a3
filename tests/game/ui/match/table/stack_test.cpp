// The stock pile: the thrown pile's views, places and timings (normal and fast game), the deal's
// takes, standing it up and the takes from the standing pile, with nothing left behind.
#include <cmath>

#include "framework/app/screen/screen_utils.h"
#include "game/ui/match/table/ui_maho_stack.h"
#include "tests/game/ui/match/table/table_fixture.h"

namespace table_test {
namespace {

// Fixture for tests that drive a stack through its life: thrown flat, thinned by the deal, stood
// up, then taken from one by one. Each step depends on the one before, so the tests let the
// animation time run out before they read final places. The base set-up clears the fast game flag,
// so a test runs at normal speed unless it sets the flag itself.
class StackTest : public TableTest {
  protected:
    /// A stack placed as the board places it: the active centre less 10, half size.
    CxUiMahoStack* newStack() {
        const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
        CxUiMahoStack* stack = CxUiMahoStack::create();
        stack->setPosition(screen->getActiveCenterX(), screen->getActiveCenterY() - 10);
        stack->setScale(0.5f);
        scene()->addChild(stack, 2);
        return stack;
    }
    /// The board's standing place: the active left edge + 25, the active centre - 57.
    static eng::Vec2 standingPlace() {
        const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
        // This place is in the scene's coordinates, while the views are placed inside the
        // container of a half-size stack. Tests therefore pass it through the container's
        // `convertToNodeSpace` before comparing it with view positions.
        return eng::Vec2(screen->getActiveLeft() + 25, screen->getActiveCenterY() - 57);
    }
};

TEST_F(StackTest, ThrownPileHasFifteenViewsAStepInRowsOfFive) {
    CxUiMahoStack* stack = newStack();
    const float duration = stack->createKomas(4, eng::Vec2(0, 20), kRoom);
    // Four layers of 15 make 60 views, so the expected time is 0.3 + 0.03 * 60 = 2.1 s.
    EXPECT_NEAR(duration, 0.3f + 0.03f * 60, 1e-4f);
    ASSERT_EQ(stack->getKomaCount(), 60u);
    EXPECT_EQ(stack->getContainer()->getChildrenCount(), 60u);
    EXPECT_EQ(stack->getContainer()->getLocalZOrder(), 2);
    step(1);
    for (const CxUiMahoKoma* view : stack->getKomas()) {
        // After one frame the first view may or may not be visible yet; a visible view anywhere
        // else in the list fails.
        EXPECT_FALSE(view->isVisible() && view != stack->getKomas().front()) << "shown one after another";
        EXPECT_EQ(frameOf(view->getRear()), "koma_rear_base_ship.png");
        EXPECT_NE(view->getSide(), nullptr);
        EXPECT_NE(view->getShine(), nullptr);
    }
    // The last view starts 59 delays after the first, at 1.77 s. The extra 0.5 s lets its own
    // motion end, and one more frame absorbs the rounding to whole frames.
    stepSeconds(0.03f * 59 + 0.5f + kFrame);
    const float columns[] = {-248, -124, 0, 124, 248};
    size_t index = 0;
    for (int s = 0; s < 4; ++s) {
        for (int row = 0; row < 3; ++row) {
            for (float column : columns) {
                const CxUiMahoKoma* view = stack->getKomas()[index];
                SCOPED_TRACE(testing::Message() << "view " << index);
                EXPECT_TRUE(view->isVisible());
                // The list runs by column, then row, then layer, so index = 15 * s + 5 * row +
                // column number. Index 17 is layer 1, row 0, middle column: x = 0 - 60 = -60 and y
                // = 20 + 104 + 12 = 136.
                EXPECT_EQ(view->getPosition(), eng::Vec2(column - 60, 20 + 104 - 104.0f * row + 12.0f * s));
                EXPECT_EQ(view->getLocalZOrder(), static_cast<int>(index));
                EXPECT_FLOAT_EQ(view->getScale(), 1.0f);
                EXPECT_FLOAT_EQ(view->getRotation(), 0.0f);
                // The face does not come to rest at scale 1: the sine stops at 190 degrees, which
                // leaves 1 - 0.174, about 0.826.
                EXPECT_NEAR(view->getFace()->getScaleY(), 1 + std::sin(190.0f * 3.14159265f / 180), 1e-4f);
                ++index;
            }
        }
    }
    EXPECT_EQ(stack->getKomaFromTop(0), stack->getKomas().back());
    EXPECT_EQ(stack->getKomaFromTop(59), stack->getKomas().front());
    // Counting from the top starts at 0, so 60 is the first position past the bottom and must give
    // null.
    EXPECT_EQ(stack->getKomaFromTop(60), nullptr);
}

TEST_F(StackTest, FastGameTakesATenthOfTheTime) {
    // Set before the stack is created, so the test does not depend on when the stack reads the
    // flag.
    CxGameEntity::ref()->enabled_fast_game = 1;
    CxUiMahoStack* stack = newStack();
    EXPECT_FLOAT_EQ(stack->getKomaDelay(), 0.003f);
    EXPECT_FLOAT_EQ(stack->getVerticalDelay(), 0.004f);
    EXPECT_FLOAT_EQ(stack->getFlightTime(), 0.1f);
    EXPECT_NEAR(stack->createKomas(4, eng::Vec2(0, 20), kRoom), 0.21f, 1e-4f);
    stepSeconds(0.003f * 59 + 0.05f + kFrame);
    // The last view is layer 3, row 2, right column: (188, -48), the same place as at normal
    // speed.
    EXPECT_EQ(stack->getKomas().back()->getPosition(), eng::Vec2(248 - 60, 20 + 104 - 208 + 36));
    for (int i = 0; i < 36; ++i) stack->takeKomaOnFlat();
    EXPECT_NEAR(stack->transformVertical(10, standingPlace()), 0.03f + 0.004f * 24, 1e-4f);
    // The 36 takes leave 24 views, so the last one starts after 23 delays, at 0.092 s.
    stepSeconds(0.004f * 23 + 0.08f + kFrame);
    EXPECT_EQ(stack->getContainer()->getChildrenCount(), 10u);
    // Every standing view reaches its place before anything is removed.
    const eng::Vec2 p = stack->getContainer()->convertToNodeSpace(standingPlace());
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(stack->getKomas()[k]->getPosition(), p + eng::Vec2(0, 12.0f * k));
}

TEST_F(StackTest, DealTakesFromTheTopThenThePileStandsUp) {
    CxUiMahoStack* stack = newStack();
    stack->createKomas(4, eng::Vec2(0, 20), kRoom);
    stepSeconds(2.3f);
    const CxUiMahoKoma* fourth = stack->getKomaFromTop(3);
    for (int i = 0; i < 3; ++i) stack->takeKomaOnFlat();
    // Three takes remove positions 0 to 2, so the view that was at position 3 must now be the top.
    EXPECT_EQ(stack->getKomaFromTop(0), fourth);
    for (int i = 3; i < 36; ++i) stack->takeKomaOnFlat();
    ASSERT_EQ(stack->getKomaCount(), 24u);
    EXPECT_EQ(stack->getContainer()->getChildrenCount(), 24u);

    // The bottom ten stand up, the old bottom on top; the fourteen above fly along and vanish.
    std::vector<CxUiMahoKoma*> bottomTen(stack->getKomas().begin(), stack->getKomas().begin() + 10);
    // The bottom ten were copied first because this call reorders the stack's own list and drops
    // the others from it.
    const float duration = stack->transformVertical(10, standingPlace());
    EXPECT_NEAR(duration, 0.3f + 0.04f * 24, 1e-4f);
    ASSERT_EQ(stack->getKomaCount(), 10u);
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(stack->getKomas()[k], bottomTen[9 - k]);
        // A view is built from several sprites; cascading lets one opacity set on the view reach
        // them all, which the later fade-in relies on.
        EXPECT_TRUE(stack->getKomas()[k]->isCascadeOpacityEnabled());
    }
    stepSeconds(0.04f * 23 + 0.3f + kFrame);
    const eng::Vec2 p = stack->getContainer()->convertToNodeSpace(standingPlace());
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(stack->getKomas()[k]->getPosition(), p + eng::Vec2(0, 12.0f * k));
        EXPECT_EQ(stack->getKomas()[k]->getLocalZOrder(), static_cast<int>(k));
    }
    stepSeconds(0.5f);
    EXPECT_EQ(stack->getContainer()->getChildrenCount(), 10u) << "the rest removed themselves";
}

TEST_F(StackTest, StandingPileKeepsItsHeightUntilTheStockRunsLow) {
    CxUiMahoStack* stack = newStack();
    stack->createKomas(4, eng::Vec2(0, 20), kRoom);
    stepSeconds(2.3f);
    for (int i = 0; i < 36; ++i) stack->takeKomaOnFlat();
    stack->transformVertical(10, standingPlace());
    stepSeconds(2.0f);

    const eng::Vec2 containerAt = stack->getContainer()->getPosition();
    CxUiMahoKoma* top = stack->getKomas().back();
    const CxUiMahoKoma* bottom = stack->getKomas().front();
    const eng::Vec2 under = bottom->getPosition() - eng::Vec2(0, 12);
    // With 143 left, far more than the ten views, the top view is reused instead of removed. It
    // goes 12 below the bottom while the container rises 12, so the views again fill offsets 0 to
    // 108 above the standing place.
    stack->takeKomaOnVertical(143, 0.228f);
    ASSERT_EQ(stack->getKomaCount(), 10u);
    EXPECT_EQ(stack->getKomas().front(), top) << "the top goes round to the bottom";
    // A fifth of the take, about 0.046 s, is enough for the view to be in its new place, though
    // still nearly transparent.
    stepSeconds(0.228f * 0.2f + kFrame);
    EXPECT_EQ(top->getPosition(), under);
    // The other views hold orders from 0 up, so -1 draws the moved one behind them.
    EXPECT_EQ(top->getLocalZOrder(), -1);
    EXPECT_LT(top->getOpacity(), 80) << "fading in from transparent";
    stepSeconds(0.228f * 0.8f);
    EXPECT_EQ(top->getOpacity(), 255);
    EXPECT_EQ(stack->getContainer()->getPosition(), containerAt + eng::Vec2(0, 12));
    EXPECT_EQ(stack->getContainer()->getChildrenCount(), 10u);

    // Fewer koma left than views: one view fewer per take, down to none.
    for (unsigned remaining = 9;; --remaining) {
        stack->takeKomaOnVertical(remaining, 0.228f);
        EXPECT_EQ(stack->getKomaCount(), remaining);
        // No frame is stepped between these takes, so the view has to leave the container during
        // the call itself.
        EXPECT_EQ(stack->getContainer()->getChildrenCount(), remaining);
        // The counter is unsigned and would wrap below 0, so the loop ends here, after the take
        // with 0 remaining has been checked.
        if (remaining == 0) break;
    }
    stack->takeKomaOnVertical(0, 0.228f);  // nothing left: nothing happens
    stepSeconds(0.3f);
    EXPECT_EQ(stack->getContainer()->getChildrenCount(), 0u);
}

TEST_F(StackTest, ThePileClattersWhenThrownAndWhenItStandsUp) {
    CxUiMahoStack* stack = newStack();
    int mark = soundMark();
    stack->createKomas(4, eng::Vec2(0, 20), kRoom);
    // The sound is expected about 0.4 s after the throw. Checking two frames before and two frames
    // after leaves room for frame rounding.
    stepSeconds(0.4f - 2 * kFrame);
    EXPECT_TRUE(soundsSince(mark).empty()) << "not before the views come down";
    stepSeconds(4 * kFrame);
    // The whole list is compared, so a sound started once per view would fail as well as a missing
    // one.
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"sounds/se_koma_stack_00.mp3"});
    stepSeconds(2.3f);
    for (int i = 0; i < 36; ++i) stack->takeKomaOnFlat();
    // A new mark keeps the first clatter out of the second check.
    mark = soundMark();
    stack->transformVertical(10, standingPlace());
    stepSeconds(0.15f + 2 * kFrame);
    EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"sounds/se_koma_stack_01.mp3"});
}

}  // namespace
}  // namespace table_test
