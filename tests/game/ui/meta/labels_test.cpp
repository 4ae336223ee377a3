// The pop label, the leader-line label, and the helpers that build on them: the touch hint and
// the input cover; and framed labels growing with texts of both languages.
#include <gtest/gtest.h>

#include "engine/scene/action_interval.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/ui/touchable_view.h"
#include "game/app/helper_cover.h"
#include "game/app/touch_this/helper_touch_this.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_lead_line_label.h"
#include "game/ui/meta/ui_pop_label.h"
#include "tests/game/ui/meta/meta_fixture.h"

namespace {

using ccx::testing::step;
using ccx::testing::stepSeconds;
using cx::testing::MetaTest;

using LabelsTest = MetaTest;

// Follows one label through a whole run, in from the right, resting and out again, then checks on
// a second one what the left side changes and how an icon widens the label.
TEST_F(LabelsTest, PopLabelFromTheRightStaysTwoPointOneSeconds) {
    CxUiPopLabel* label = CxUiPopLabel::create("Room unlocked", false, eng::Color3B(40, 130, 170), 28,
                                               ccx::CCxMargin(1, 2, 3, 4));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());
    // The anchor is the middle of the right edge, so x 640 at rest means that the label ends
    // exactly there.
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(1, 0.5f));
    EXPECT_TRUE(label->getFrame()->isFlippedX());
    EXPECT_EQ(label->getFrame()->getColor(), eng::Color3B(40, 130, 170));
    // The caller's margin is added to the label's own: 8 + 1, 16 + 2, 32 + 3 and 64 + 4. The left
    // label below has 64 and 32 the other way round, so the wide side changes with the direction.
    EXPECT_EQ(label->getMargin(), ccx::CCxMargin(9, 18, 35, 68));
    EXPECT_EQ(label->getFrame()->getCapInsets(), eng::Rect(10, 8, 72, 48));
    EXPECT_EQ(label->getLabel()->getString(), "Room unlocked");
    scene()->addChild(label);
    // Taken before the run, since both the start and the end position are worked out from this
    // width.
    const float w = label->getContentSize().width;
    label->runShow(100, 0, 3.0f);
    // With the anchor on the right edge, 640 + w + 20 puts the left edge at 660, 20 beyond the
    // resting edge. The first argument of runShow is added to a base height of 562.
    EXPECT_EQ(label->getPosition(), eng::Vec2(640 + w + 20, 562 + 100));
    // The looks fall at 0.47, 2.52 and 3.02 s: just arrived, shortly before leaving, and back
    // outside just after the 3.0 s given to runShow.
    stepSeconds(0.47f);
    EXPECT_TRUE(label->isVisible());
    EXPECT_NEAR(label->getPositionX(), 640, 1e-3f);
    EXPECT_NEAR(label->getPositionY(), 662, 1e-3f);
    keepShot(drawFrame(), "pop_label_right");
    stepSeconds(2.05f);  // 2.52 s: still resting
    EXPECT_NEAR(label->getPositionX(), 640, 1e-3f);
    stepSeconds(0.5f);
    EXPECT_NEAR(label->getPositionX(), 640 + w + 20, 1e-3f);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getParent(), scene());  // stays, hidden

    CxUiPopLabel* left = CxUiPopLabel::create("Left", true, eng::Color3B::WHITE, 28, ccx::CCxMargin());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_FALSE(left->getFrame()->isFlippedX());
    EXPECT_EQ(left->getMargin(), ccx::CCxMargin(8, 16, 64, 32));
    const float before = left->getContentSize().width;
    // An empty name is accepted and leaves the label without an icon, so callers need not test for
    // it.
    left->setIcon("");
    EXPECT_EQ(left->getIcon(), nullptr);
    left->setIcon("gu_btn_icon_room_farm.png");
    ASSERT_NE(left->getIcon(), nullptr);
    // The icon is scaled to the height of the text. The bounding box is measured because it
    // includes the scale, which the content size does not.
    EXPECT_NEAR(left->getIcon()->getBoundingBox().size.height, left->getLabel()->getContentSize().height,
                1e-3f);
    EXPECT_GT(left->getContentSize().width, before);
    EXPECT_EQ(left->getIconGap(), 15);
}

// The sign of the point's x chooses the side. The text starts 10 beyond the point, at 30 + 10 = 40
// or -30 - 10 = -40, and grows away from it.
TEST_F(LabelsTest, LeaderLineLabelsOnBothSides) {
    // Four different roles show in the frame checks below: the first two values go above and below
    // the text, 8 to its left and 12 to its right.
    const ccx::CCxMargin margin(2, 2, 8, 12);
    CxUiLeadLineLabel* right =
        CxUiLeadLineLabel::create(eng::Vec2(30, 30), 1.0f, eng::Color3B::BLACK, "Here", 32,
                                  "gu_label_frame9.png", eng::Rect(16, 16, 32, 32), margin);
    ASSERT_NE(right, nullptr);
    eng::Label* text = right->getTextLabel();
    const eng::Size ts = text->getContentSize();
    EXPECT_EQ(text->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(text->getPosition(), eng::Vec2(40, 30 + 2 + 2));
    EXPECT_EQ(text->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(text->getLocalZOrder(), 3);
    ASSERT_NE(right->getFrame(), nullptr);
    // The frame starts at (32, 32), the text's corner less the left margin of 8 and the lower one
    // of 2. Its size is the text plus the margins on both sides.
    EXPECT_EQ(right->getFrame()->getPosition(), eng::Vec2(40 - 8, 34 - 2));
    EXPECT_EQ(right->getFrame()->getContentSize(), eng::Size(8 + ts.width + 12, 2 + ts.height + 2));
    EXPECT_EQ(right->getFrame()->getColor(), eng::Color3B::BLACK);
    // Only the point and the text are counted. The gap of 10 and the frame's margins stay outside
    // this size.
    EXPECT_EQ(right->getContentSize(), eng::Size(30 + ts.width, 30 + ts.height));

    // A negative x: the text ends left of the point, right-aligned against it.
    CxUiLeadLineLabel* left =
        CxUiLeadLineLabel::create(eng::Vec2(-30, 30), 1.0f, eng::Color3B::BLACK, "Here", 32,
                                  "gu_label_frame9.png", eng::Rect(16, 16, 32, 32), margin);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getTextLabel()->getAnchorPoint(), eng::Vec2(1, 0));
    EXPECT_EQ(left->getTextLabel()->getPosition(), eng::Vec2(-40, 34));
    EXPECT_EQ(left->getFrame()->getAnchorPoint(), eng::Vec2(1, 0));
    // The frame is anchored at its right end here, so the right margin of 12 is added: -40 + 12 =
    // -28.
    EXPECT_EQ(left->getFrame()->getPosition(), eng::Vec2(-40 + 12, 32));
    const eng::Rect box = left->getTextLabel()->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMaxX(), -40);

    // Without a frame: text and lines only.
    CxUiLeadLineLabel* bare = CxUiLeadLineLabel::create(eng::Vec2(50, -20), 2.0f, eng::Color3B::RED, "x", 20,
                                                        "", eng::Rect(), ccx::CCxMargin());
    ASSERT_NE(bare, nullptr);
    // An empty image name means no frame at all, so getFrame() may be null and the children are
    // just the text and the lines.
    EXPECT_EQ(bare->getFrame(), nullptr);
    EXPECT_EQ(bare->getChildrenCount(), 2u);

    // The lines are drawn in the colour: probe the middle of the long one.
    eng::LayerColor* white = eng::LayerColor::create(eng::Color4B::WHITE);
    scene()->addChild(white);
    eng::Node* holder = eng::Node::create();
    holder->setPosition(200, 400);
    scene()->addChild(holder);
    CxUiLeadLineLabel* probe = CxUiLeadLineLabel::create(eng::Vec2(120, 120), 4.0f, eng::Color3B(0, 0, 255),
                                                         "Line", 32, "", eng::Rect(), ccx::CCxMargin());
    holder->addChild(probe);
    auto frame = drawFrame();
    keepShot(frame, "lead_line_label");
    EXPECT_TRUE(ccx::testing::colorNear(at(frame, 260, 460), eng::Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(ccx::testing::colorNear(at(frame, 260, 480), eng::Color4B::WHITE));
}

// The hint is a leader-line label whose text pulses; the cover is a timed blocker that removes
// itself. They share a test but not their state.
TEST_F(LabelsTest, TouchHintAndCover) {
    CxUiLeadLineLabel* hint = CxHelper::createTouchThis(eng::Vec2(-30, 30));
    ASSERT_NE(hint, nullptr);
    eng::Label* text = hint->getTextLabel();
    EXPECT_EQ(ccx::getTextKey(text), "msg_touch_this");
    EXPECT_EQ(text->getString(), ccx::CCxGetStr("msg_touch_this"));
    EXPECT_FALSE(text->getString().empty());
    EXPECT_EQ(text->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(text->getNumberOfRunningActions(), 1u);
    ASSERT_NE(hint->getFrame(), nullptr);
    EXPECT_EQ(hint->getFrame()->getCapInsets(), eng::Rect(16, 16, 32, 32));
    eng::Node* spot = eng::Node::create();
    spot->setPosition(400, 300);
    scene()->addChild(spot);
    spot->addChild(hint);
    stepSeconds(0.5f);
    // Compared exactly, so the look has to fall where the pulse has fully arrived: the hint colour
    // at 0.5 s and black again at 1.5 s.
    EXPECT_EQ(text->getColor(), eng::Color3B(160, 0, 120));  // pulsing to the hint colour
    keepShot(drawFrame(), "touch_this");
    stepSeconds(1.0f);
    EXPECT_EQ(text->getColor(), eng::Color3B::BLACK);

    // The cover: every touch and key blocked until it calls back and goes.
    int called = 0;
    int below = 0;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Counts each touch that gets this far and claims it. While the cover is up the count has to
    // stay 0, and it turns 1 with the tap after the cover has gone.
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) { return ++below > 0; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 50);
    // The reference keeps the cover alive after it has left the scene, so that its parent can
    // still be checked at the end.
    eng::RefPtr<ccx::CCxTouchableView> cover(CxHelper::createCover(0.5f, [&] { ++called; }));
    ASSERT_NE(cover.get(), nullptr);
    EXPECT_TRUE(cover->isScheduled("cover_callback"));
    scene()->addChild(cover.get(), 100);
    step(1);
    // Tapped within the cover's half second; the steps after it let that time run out.
    tap(10, 10);
    EXPECT_EQ(below, 0);
    stepSeconds(0.5f);
    EXPECT_EQ(called, 1);
    tap(10, 10);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(cover->getParent(), nullptr);
    // The listener belongs to no node and holds a reference to the local counter, so it must be
    // taken out before the test returns.
    eng::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(LabelsTest, FramedLabelsGrowWithTheirTextInBothLanguages) {
    // The same caption keys in English and Japanese: each pop label fits its own text.
    for (const char* suffix : {"", "-ja"}) {
        SCOPED_TRACE(suffix);
        // The strings are loaded before the labels are made, since each label takes its text as a
        // plain string and would not follow a later change.
        cx::testing::loadStrings(suffix);
        const std::string shortText = ccx::CCxGetStr("query_btn_yes");
        const std::string longText = ccx::CCxGetStr("msg_touch_this");
        ASSERT_FALSE(shortText.empty());
        ASSERT_FALSE(longText.empty());
        ccx::CCxLabelFrame* a = CxUiDesigner::createPopLabel(eng::Vec2(), shortText, 28);
        ccx::CCxLabelFrame* b = CxUiDesigner::createPopLabel(eng::Vec2(), longText, 28);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // The width is the text plus a fixed 32, the same for a short text, a long one and either
        // language.
        EXPECT_FLOAT_EQ(a->getContentSize().width, a->getLabel()->getContentSize().width + 32);
        EXPECT_FLOAT_EQ(b->getContentSize().width, b->getLabel()->getContentSize().width + 32);
        EXPECT_GT(b->getContentSize().width, a->getContentSize().width);
        // Doubling the text of a finished label shows that setString fits the frame again, not
        // only create.
        b->setString(longText + longText);
        EXPECT_FLOAT_EQ(b->getContentSize().width, b->getLabel()->getContentSize().width + 32);
    }
    // Loads the strings without a suffix again, so that the Japanese ones from the last round are
    // not left behind.
    cx::testing::loadStrings("");
}

}  // namespace
