// Actions under a fixed frame interval: positions at given times, eases, composites, tags, removal.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/action_manager.h"
#include "scene_fixture.h"

namespace eng {
namespace {

using testing::SceneTest;

// Runs actions on a node in a running scene and reads its position, scale, opacity and the like
// after a known number of frames. step(n) advances n frames of 1/60 s, so step(15) is a quarter of
// a second and step(60) a whole one; frame counts and durations in a test belong together and
// change together. The eases share one test fed from a table of curves. The others build single,
// combined, tagged or cloned actions, or take the node out of its scene while they run.
class Actions : public SceneTest {
  protected:
    // The base set-up goes first because scene() is used right after it. The node joins the scene
    // here since actions of a node outside a running scene do not advance.
    void SetUp() override {
        SceneTest::SetUp();
        node_ = Node::create();
        scene()->addChild(node_);
    }
    Node* node() const { return node_; }

  private:
    // Not an owning pointer: tests that take the node out of the scene and go on using it after
    // further steps hold a RefPtr of their own.
    Node* node_ = nullptr;
};

// --- Eases -------------------------------------------------------------------------------------

struct EaseCase {
    const char* name;
    // Takes the plain move and returns the action to run: the move itself for the linear row,
    // otherwise an ease around it.
    std::function<ActionInterval*(ActionInterval*)> wrap;
    // Fractions of the whole move after 15, 30 and 45 of its 60 frames. They may fall below 0 or
    // rise above 1, as the back curves do.
    float at25, at50, at75;  // expected progress, worked out by hand from the curves
};

// Joins the node set-up with one table row, so every row starts from a fresh node at the origin.
class Eases : public Actions, public ::testing::WithParamInterface<EaseCase> {};

// The move is 100 long, so the eased progress reads straight off x: for in_rate2 half way, 0.5^2 =
// 0.25 gives x = 25.
TEST_P(Eases, MoveAlongTheirCurveAndEndExactly) {
    const EaseCase& c = GetParam();
    node()->runAction(c.wrap(MoveTo::create(1.0f, Vec2(100, 0))));
    const float expected[3] = {c.at25, c.at50, c.at75};
    for (float e : expected) {
        step(15);
        // 0.05 on a length of 100 allows 0.0005 of progress, which is wider than the rounding of
        // the five-digit table values.
        EXPECT_NEAR(node()->getPositionX(), 100.0f * e, 0.05f);
    }
    step(15);
    // No tolerance at the end: whatever the curve does on the way, the last frame must land on the
    // target itself and also drop the action from the node.
    EXPECT_EQ(node()->getPosition(), Vec2(100, 0));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores. The out rate takes the inverse power: 0.25^(1/2) = 0.5. In and out
// curves mirror each other, which gives a check on new rows: bounce_in at 0.25 is 1 minus
// bounce_out at 0.75, 1 - 0.97266 = 0.02734.
INSTANTIATE_TEST_SUITE_P(
    Curves, Eases,
    ::testing::Values(
        EaseCase{"linear", [](ActionInterval* a) { return a; }, 0.25f, 0.5f, 0.75f},
        EaseCase{"in_rate2", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 0.0625f, 0.25f,
                 0.5625f},
        EaseCase{"out_rate2", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, 0.5f, 0.70711f,
                 0.86603f},
        EaseCase{"in_out_rate2", [](ActionInterval* a) { return EaseInOut::create(a, 2.0f); }, 0.125f, 0.5f,
                 0.875f},
        EaseCase{"sine_in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.07612f, 0.29289f,
                 0.61732f},
        EaseCase{"sine_out", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.38268f, 0.70711f,
                 0.92388f},
        EaseCase{"sine_in_out", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.14645f, 0.5f,
                 0.85355f},
        EaseCase{"exponential_in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.00552f,
                 0.03125f, 0.17678f},
        EaseCase{"exponential_out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.82322f,
                 0.96875f, 0.99448f},
        // Back out overshoots: more than 1 near the end.
        EaseCase{"back_out", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.81741f, 1.08770f,
                 1.06414f},
        EaseCase{"back_in", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.06413f, -0.08770f,
                 0.18259f},
        EaseCase{"bounce_out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.47266f, 0.76563f,
                 0.97266f},
        EaseCase{"bounce_in", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.02734f, 0.23438f,
                 0.52734f},
        // 2^(-10 t) sin((t - p/4) 2 pi / p) + 1 with p = 0.3.
        EaseCase{"elastic_out", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.3f); }, 0.91161f,
                 1.01563f, 1.00552f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

// --- Single actions ----------------------------------------------------------------------------

TEST_F(Actions, JumpsHopOverTheStraightLine) {
    node()->setPosition(0, 0);
    // Two hops in 60 frames take 30 frames and 50 units of x each, so the first is at its top
    // after 15 frames, at x = 25 with the full height of 50.
    node()->runAction(JumpBy::create(1.0f, Vec2(100, 0), 50.0f, 2));
    step(15);  // the top of the first hop
    EXPECT_TRUE(node()->getPosition().fuzzyEquals(Vec2(25, 50), 1e-3f));
    step(15);  // the first landing
    EXPECT_TRUE(node()->getPosition().fuzzyEquals(Vec2(50, 0), 1e-3f));
    step(30);
    // Compared exactly, so no remainder of the hop's height may be left in y after the last
    // landing.
    EXPECT_EQ(node()->getPosition(), Vec2(100, 0));
    // A negative height dips; JumpTo ends on its target.
    node()->runAction(JumpTo::create(0.5f, Vec2(100, 40), -40.0f, 1));
    step(15);
    // Half way from (100, 0) to (100, 40) the straight line is at y = 20. The only hop is at its
    // extreme there and adds -40, which makes -20.
    EXPECT_TRUE(node()->getPosition().fuzzyEquals(Vec2(100, 20 - 40), 1e-3f));
    step(15);
    EXPECT_EQ(node()->getPosition(), Vec2(100, 40));
}

// Both moves run on one node at once, so each has to add its share to the position; writing a
// position worked out from its own start would wipe out the other's. After 30 frames the first has
// given half of 100 and the second all of its 40.
TEST_F(Actions, RelativeMovesAddUp) {
    node()->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node()->runAction(MoveBy::create(0.5f, Vec2(0, 40)));
    step(30);
    EXPECT_TRUE(node()->getPosition().fuzzyEquals(Vec2(50, 40), 1e-3f));
    step(30);
    EXPECT_TRUE(node()->getPosition().fuzzyEquals(Vec2(100, 40), 1e-3f));
}

// The properties start away from their usual values, so an action that did not begin at the node's
// present state would miss the half-way figures.
TEST_F(Actions, ScaleRotateFadeAndTintInterpolateFromTheCurrentState) {
    node()->setScale(2.0f);
    node()->setRotation(350.0f);
    node()->setOpacity(200);
    node()->setColor(Color3B(0, 100, 200));
    node()->runAction(ScaleBy::create(1.0f, 0.5f));
    node()->runAction(RotateTo::create(1.0f, 10.0f));  // the short way: +20 degrees
    node()->runAction(FadeOut::create(1.0f));
    node()->runAction(TintTo::create(1.0f, 200, 100, 0));
    step(30);
    // ScaleBy multiplies: 2.0 goes to 2.0 * 0.5 = 1.0, and the middle of that way is 1.5.
    EXPECT_NEAR(node()->getScale(), 1.5f, 1e-4f);
    // Half of +20 from 350 is 360, which a node may also report as 0. Adding 360 and taking the
    // remainder maps both to 0.
    EXPECT_NEAR(std::fmod(node()->getRotation() + 360.0f, 360.0f), 0.0f, 1e-3f);
    EXPECT_EQ(node()->getOpacity(), 100);
    // Red rises from 0 to 200 while blue falls from 200 to 0, so they meet at 100; green already
    // stands on its target.
    EXPECT_EQ(node()->getColor(), Color3B(100, 100, 100));
    step(30);
    EXPECT_FLOAT_EQ(node()->getScale(), 1.0f);
    EXPECT_NEAR(std::fmod(node()->getRotation() + 360.0f, 360.0f), 10.0f, 1e-3f);
    EXPECT_EQ(node()->getOpacity(), 0);
    EXPECT_EQ(node()->getColor(), Color3B(200, 100, 0));
    // Tinting by a delta clamps to the channel range; fading in goes to full opacity.
    node()->runAction(TintBy::create(0.5f, 100, -200, 50));
    node()->runAction(FadeIn::create(0.5f));
    step(30);
    // From (200, 100, 0) the sums are 300, -100 and 50; the first two are held at 255 and 0.
    EXPECT_EQ(node()->getColor(), Color3B(255, 0, 50));
    EXPECT_EQ(node()->getOpacity(), 255);
}

TEST_F(Actions, ActionFloatHandsOutTheInterpolatedValue) {
    std::vector<float> seen;
    node()->runAction(ActionFloat::create(0.5f, 20.0f, 190.0f, [&](float v) { seen.push_back(v); }));
    step(30);
    // One call per frame for 0.5 s, and no extra call with the start value when the action begins.
    ASSERT_EQ(seen.size(), 30u);
    // Index 14 is the 15th of 30 frames, the middle: 20 + 85 = 105.
    EXPECT_NEAR(seen[14], 20.0f + 170.0f * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(seen.back(), 190.0f);
}

TEST_F(Actions, ZeroDurationsCompleteAtTheNextStep) {
    int calls = 0;
    node()->runAction(MoveTo::create(0.0f, Vec2(7, 8)));
    node()->runAction(Sequence::create(DelayTime::create(0.0f), CallFunc::create([&] { ++calls; }), nullptr));
    // Starting an action does not touch the node, even with no duration; the work waits for the
    // next frame.
    EXPECT_EQ(node()->getPosition(), Vec2::ZERO);
    step(1);
    EXPECT_EQ(node()->getPosition(), Vec2(7, 8));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

// --- Composites --------------------------------------------------------------------------------

TEST_F(Actions, SequencesRunInTurnAndCarryTimeOver) {
    // Keeps the position at the moment of the call, which shows where the first move stood before
    // the second one could change it.
    std::vector<Vec2> atCalls;
    // The moves take 30 and 15 frames, the call and the hide none, so the whole sequence is 45
    // frames long. The nullptr marks the end of the argument list.
    node()->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                       CallFunc::create([&] { atCalls.push_back(node()->getPosition()); }),
                                       MoveBy::create(0.25f, Vec2(0, 10)), Hide::create(), nullptr));
    step(29);
    EXPECT_TRUE(atCalls.empty());
    step(1);
    ASSERT_EQ(atCalls.size(), 1u);
    EXPECT_EQ(atCalls[0], Vec2(10, 0));  // the first move ended exactly
    step(15);
    EXPECT_TRUE(node()->getPosition().fuzzyEquals(Vec2(10, 10), 1e-4f));
    // The hide runs in the same frame that ends the second move, so the sequence needs no frame
    // more.
    EXPECT_FALSE(node()->isVisible());
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, AFrameLongerThanAStepRunsEverythingItCovers) {
    // One frame of 1 s over a sequence of three: every part happens in order, once.
    std::string order;
    // The calls are due at 0, 0.3 and 0.6 s, all inside the single update of 1 s.
    auto* sequence = Sequence::create(CallFunc::create([&] { order += 'a'; }), DelayTime::create(0.3f),
                                      CallFunc::create([&] { order += 'b'; }), DelayTime::create(0.3f),
                                      CallFunc::create([&] { order += 'c'; }), nullptr);
    node()->runAction(sequence);
    // Goes to the action manager directly, since step() would cut the second into 60 short frames.
    Director::getInstance()->getActionManager()->update(1.0f);
    EXPECT_EQ(order, "abc");
}

TEST_F(Actions, SpawnsRunTogetherForTheLongestDuration) {
    node()->runAction(Spawn::create(MoveTo::create(1.0f, Vec2(100, 0)), FadeTo::create(0.5f, 0), nullptr));
    step(30);
    EXPECT_EQ(node()->getOpacity(), 0);
    EXPECT_NEAR(node()->getPositionX(), 50.0f, 1e-3f);
    // The fade ended after 30 frames, but the spawn counts as one action and stays until its
    // longer part is done.
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
    step(30);
    EXPECT_EQ(node()->getPosition(), Vec2(100, 0));
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatAndRepeatForeverRestartTheirAction) {
    int rounds = 0;
    // Three runs of 15 frames fill the 45 steps. Each MoveBy starts where the run before it ended,
    // so x reaches 3 * 10 = 30.
    node()->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), CallFunc::create([&] { ++rounds; }), nullptr),
        3));
    step(45);
    EXPECT_EQ(rounds, 3);
    EXPECT_NEAR(node()->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);

    int ticks = 0;
    // A run is 6 frames long, so 60 frames hold 10 of them. If the time past each end were
    // dropped, later runs would start late and the count could fall short.
    node()->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++ticks; }), nullptr)));
    step(60);
    EXPECT_EQ(ticks, 10);  // no drift: time past each end goes into the next run
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
}

// --- Tags, clones, removal ---------------------------------------------------------------------

TEST_F(Actions, TagsFindAndStopActions) {
    // Two actions share tag 7 on purpose, to show that finding and stopping by tag take the one
    // started first.
    Action* a = node()->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    a->setTag(7);
    Action* b = node()->runAction(MoveBy::create(1.0f, Vec2(0, 10)));
    b->setTag(7);
    node()->runAction(DelayTime::create(1.0f))->setTag(8);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node()->getNumberOfRunningActionsByTag(7), 2u);
    EXPECT_EQ(node()->getActionByTag(7), a);
    node()->stopActionByTag(7);  // the first only
    EXPECT_EQ(node()->getActionByTag(7), b);
    node()->stopAllActionsByTag(7);
    EXPECT_EQ(node()->getActionByTag(7), nullptr);
    // The one left is the delay with tag 8.
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1u);
    step(30);
    // Both moves were stopped before a frame had passed, so neither had moved the node.
    EXPECT_EQ(node()->getPosition(), Vec2::ZERO);
}

TEST_F(Actions, ClonesRunIndependently) {
    auto* action = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.5f, 2.0f), nullptr);
    Node* other = Node::create();
    scene()->addChild(other);
    node()->runAction(action);
    // An action keeps the progress of one run on one node, so the second node gets a copy with its
    // own.
    other->runAction(action->clone());
    step(60);
    EXPECT_EQ(node()->getPosition(), Vec2(10, 0));
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));
    EXPECT_FLOAT_EQ(other->getScale(), 2.0f);
    // Running the same action on a second node is refused rather than corrupting the first run.
    auto* shared = MoveBy::create(1.0f, Vec2(5, 0));
    node()->runAction(shared);
    other->runAction(shared);
    // The clone on this node ended within the 60 steps above, so a count of 0 means that the
    // shared move was not taken on.
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RemovalWithCleanupStopsActionsAndSchedules) {
    int fired = 0;
    node()->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++fired; }), nullptr));
    // The schedule and the call above are both due after 30 frames, so either one surviving the
    // removal would show in fired after the 60 steps.
    node()->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");
    node()->removeFromParent();
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node()->isScheduled("later"));
    step(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(Actions, RemovalWithoutCleanupPausesUntilTheNodeReturns) {
    // The parent lets go of the node on removal; this reference keeps it alive for the second it
    // spends outside the scene.
    RefPtr<Node> keep = node();
    node()->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    step(30);
    node()->removeFromParentAndCleanup(false);
    step(60);
    // Still at 60 * 0.5 = 30, although 60 more frames have passed: the action is held, neither
    // stopped nor running on.
    EXPECT_NEAR(node()->getPositionX(), 30.0f, 1e-3f);
    scene()->addChild(node());
    step(30);
    // The remaining 30 frames complete the move, so the time outside the scene was not counted.
    EXPECT_EQ(node()->getPosition(), Vec2(60, 0));
}

TEST_F(Actions, RemoveSelfInASequenceEndsItsOwnSequence) {
    int after = 0;
    RefPtr<Node> keep = node();
    // RemoveSelf cleans up the node and thereby stops the sequence that is running it at that
    // moment. It takes no time, so the call behind it would otherwise come in the same frame.
    node()->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                       CallFunc::create([&] { ++after; }), nullptr));
    step(6);
    EXPECT_EQ(node()->getParent(), nullptr);
    step(10);
    EXPECT_EQ(after, 0);  // the cleanup stopped the rest of the sequence
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, ActionsOfANodeNotRunningWaitForIt) {
    Node* loose = Node::create();
    // The node has no parent yet. The action is taken on, but its time does not begin.
    loose->runAction(MoveTo::create(0.5f, Vec2(10, 10)));
    step(60);
    EXPECT_EQ(loose->getPosition(), Vec2::ZERO);
    scene()->addChild(loose);
    // The full 0.5 s is needed after the node enters; the 60 frames before it count for nothing.
    step(30);
    EXPECT_EQ(loose->getPosition(), Vec2(10, 10));
}

}  // namespace
}  // namespace eng
