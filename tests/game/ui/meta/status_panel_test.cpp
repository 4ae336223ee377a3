// The status panel: its children, the amounts before and after a reward (taken off first, then
// counted up), the level bar, the reward's timing, and the notification layer that shows it.
#include <gtest/gtest.h>

#include "engine/scene/director.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "game/match/maho_area.h"
#include "game/match/maho_item_bill.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/ui_notification_layer.h"
#include "game/ui/meta/ui_status_panel.h"
#include "tests/game/ui/meta/meta_fixture.h"

namespace {

using ccx::testing::step;
using cx::testing::MetaTest;
using P = CxUiStatusPanel;

// Tests the panel that shows the player's area, coins, tickets, btally and level, and the
// notification layer that slides such a panel in for a reward. SetUp fills the progress and
// remembers the amounts, which are the totals a panel must reach once a reward has been counted
// up. The reward tests then advance the stage by frames or seconds and compare the panel with
// points on a fixed timeline. Each reward is treated as already booked in the progress: the panel
// takes it off first and adds it back as the flying items land.
class StatusPanelTest : public MetaTest {
  protected:
    // The skip in the base SetUp returns only from that function, so it has to be asked for here;
    // otherwise this code would go on without a stage.
    void SetUp() override {
        MetaTest::SetUp();
        if (IsSkipped()) return;
        CxGameEntity* progress = CxGameEntity::ref();
        // One ticket a bill: a single gain takes at most one.
        progress->gain({{kGameItemCoin, 100},
                        {kGameItemTicket, 1},
                        {kGameItemTicket, 1},
                        {kGameItemTicket, 1},
                        {kGameItemBtally, 2},
                        {kGameItemExperience, 500}});
        // No area has this id, so the area label keeps its own text, "STATUS".
        progress->current_area_id = -1;
        // Read back instead of assumed, because a new player's progress may hold amounts of its
        // own besides the gains.
        coins_ = static_cast<uint32_t>(progress->getItemOwn(kGameItemCoin));
        tickets_ = static_cast<uint32_t>(progress->getItemOwn(kGameItemTicket));
        btally_ = static_cast<uint32_t>(progress->getItemOwn(kGameItemBtally));
        exp_ = static_cast<uint32_t>(progress->getItemOwn(kGameItemExperience));
    }
    static std::string text(const eng::Node* panel, int tag) {
        auto* label = dynamic_cast<eng::Label*>(panel->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }
    /// Visible sprites of the reward's items (z 5) in the panel.
    static int flying(const eng::Node* panel) {
        // The panel's own children lie at z 0 to 4, so z 5 singles out the flying items. Items
        // still waiting for their turn are invisible and do not count.
        int n = 0;
        for (eng::Node* child : panel->getChildren()) n += child->getLocalZOrder() == 5 && child->isVisible();
        return n;
    }
    uint32_t coins_ = 0, tickets_ = 0, btally_ = 0, exp_ = 0;
};

TEST_F(StatusPanelTest, ChildrenTagsPlacesAndLooks) {
    P* panel = P::create();
    ASSERT_NE(panel, nullptr);
    struct Case {
        int tag;
        int z;
        eng::Vec2 anchor;
        float scale;
        eng::Color3B color;
    };
    // The complete set of the panel's own children, 11 in all; the reward test later expects
    // exactly this number once the flying items are gone.
    const Case cases[] = {
        {P::kAreaName, 2, {0.5f, 0.5f}, 0.8f, {160, 160, 160}},
        {P::kCoinIcon, 2, {0, 0}, 1, {255, 255, 255}},
        {P::kCoinLabel, 2, {0, 0}, 0.78f, {255, 255, 255}},
        {P::kTicketIcon, 2, {0, 0}, 1, {255, 255, 255}},
        {P::kTicketLabel, 2, {0, 0}, 1, {255, 255, 255}},
        {P::kBtallyIcon, 2, {0, 0}, 1, {255, 255, 255}},
        {P::kBtallyLabel, 2, {0, 0}, 1, {255, 255, 255}},
        {P::kBarTrack, 0, {0, 0.5f}, 1, {255, 255, 255}},
        {P::kBarInner, 1, {0, 0.5f}, 1, {255, 255, 255}},
        {P::kLevelLabel, 3, {0.5f, 0.5f}, 1, {255, 255, 255}},
        {P::kNextLabel, 4, {1, 0.5f}, 0.8f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        eng::Node* child = panel->getChildByTag(c.tag);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getLocalZOrder(), c.z);
        EXPECT_EQ(child->getAnchorPoint(), c.anchor);  // the row line-ups anchor icons and amounts at (0, 0)
        EXPECT_FLOAT_EQ(child->getScale(), c.scale);
        EXPECT_EQ(child->getColor(), c.color);
    }
    EXPECT_EQ(panel->getChildByTag(P::kAreaName)->getPosition(), eng::Vec2(157, 152));
    EXPECT_EQ(text(panel, P::kAreaName), "STATUS");
    EXPECT_EQ(panel->getChildByTag(P::kLevelLabel)->getPosition(), eng::Vec2(160, 30));
    EXPECT_EQ(panel->getChildByTag(P::kNextLabel)->getPosition(), eng::Vec2(280, 55));
    auto* track = panel->getChildByTag<eng::Scale9Sprite>(P::kBarTrack);
    EXPECT_EQ(track->getContentSize(), eng::Size(220, 30));
    EXPECT_EQ(track->getPosition(), eng::Vec2(50, 30));
    EXPECT_EQ(track->getCapInsets(), eng::Rect(12, 12, 40, 5));
    EXPECT_EQ(dynamic_cast<eng::Label*>(panel->getChildByTag(P::kLevelLabel))->getHorizontalAlignment(),
              eng::TextHAlignment::kRight);

    // The coin row is centred on (158, 112): icon, 10 units, amount.
    const eng::Rect icon = panel->getChildByTag(P::kCoinIcon)->getBoundingBox();
    const eng::Rect amount = panel->getChildByTag(P::kCoinLabel)->getBoundingBox();
    // The amount's width depends on its digits, so the test checks the gap and the middle of the
    // whole row instead of fixed x positions.
    EXPECT_NEAR(amount.getMinX() - icon.getMaxX(), 10, 1e-3f);
    EXPECT_NEAR((icon.getMinX() + amount.getMaxX()) / 2, 158, 1e-3f);
    EXPECT_NEAR(icon.getMidY(), 112, 1e-3f);
    EXPECT_NEAR(amount.getMidY(), 112, 1e-3f);
}

TEST_F(StatusPanelTest, AmountsBeforeAndAfterAReward) {
    P* panel = P::create();
    // Without a reward the panel shows what the progress holds.
    EXPECT_EQ(text(panel, P::kCoinLabel), std::to_string(coins_));
    EXPECT_EQ(text(panel, P::kTicketLabel), std::to_string(tickets_));
    EXPECT_EQ(text(panel, P::kBtallyLabel), std::to_string(btally_));

    // The progress already holds the reward; the panel first shows the state before it.
    CxMahoReward reward;
    reward.coin = 5;
    reward.experience = 300;
    scene()->addChild(panel);
    float wait = 0;
    // The wait time goes in as the delay before the reward starts and comes back as the moment it
    // ends. The reward's amounts are taken off at once, before any frame passes.
    panel->runReward(reward, &wait);
    EXPECT_FLOAT_EQ(wait, 7.0f);  // coins 3.5 s, experience 3.5 s
    EXPECT_EQ(panel->getCoin(), coins_ - 5);
    EXPECT_EQ(text(panel, P::kCoinLabel), std::to_string(coins_ - 5));
    EXPECT_EQ(panel->getExperience(), exp_ - 300);
    EXPECT_EQ(panel->getTicket(), tickets_);

    // Frames count as 1/60 s. The coins leave at 0, 0.2, 0.4, 0.6 and 0.8 s and fly for 1 s each,
    // so they land at 1.0, 1.2, 1.4, 1.6 and 1.8 s. The steps below stop just after the first, the
    // second and the last landing.
    step(2);
    EXPECT_EQ(flying(panel), 1);  // the first coin is off at once, the others 0.2 s apart
    step(60);                     // 1.03 s: the first coin landed
    EXPECT_EQ(panel->getCoin(), coins_ - 4);
    step(12);  // 1.23 s
    EXPECT_EQ(panel->getCoin(), coins_ - 3);
    step(36);  // 1.83 s: all five landed, one by one
    EXPECT_EQ(panel->getCoin(), coins_);
    EXPECT_EQ(text(panel, P::kCoinLabel), std::to_string(coins_));

    // Experience: the label flies from 3.5 s; the bar fills from 5.5 s to 6.5 s.
    ccx::testing::stepSeconds(5.4f - 1.82f);
    // About 5.41 s: the label has flown, but the bar has not begun to fill.
    EXPECT_EQ(panel->getExperience(), exp_ - 300);
    ccx::testing::stepSeconds(0.6f);
    // About 6.01 s, halfway through the filling: the value must lie strictly between the two ends.
    EXPECT_GT(panel->getExperience(), exp_ - 300);
    EXPECT_LT(panel->getExperience(), exp_);
    ccx::testing::stepSeconds(0.6f);
    // About 6.61 s, just after the filling has ended.
    EXPECT_EQ(panel->getExperience(), exp_);
    ccx::testing::stepSeconds(1.0f);
    EXPECT_EQ(flying(panel), 0);  // every flying item removed itself
    EXPECT_EQ(panel->getChildrenCount(), 11u);

    // Nothing without a wait time.
    panel->setCoin(1);
    // Without a wait time the call must change nothing. The coin value 1 matches neither the
    // progress nor a panel with the reward taken off, so either change would show.
    panel->runReward(reward, nullptr);
    EXPECT_EQ(panel->getCoin(), 1u);
}

// Rewards of different kinds run one after the other, 3.5 s each. With a delay of 1 s the tickets
// run from 1.0 and land at 4.0 s, the btally runs from 4.5 and lands at 7.5 s, and the end is 1 +
// 3.5 + 3.5 = 8 s.
TEST_F(StatusPanelTest, TicketsAndBtallyLandAfterThreeSeconds) {
    P* panel = P::create();
    scene()->addChild(panel);
    CxMahoReward reward;
    reward.ticket = 2;
    reward.btally = 1;
    float wait = 1.0f;
    panel->runReward(reward, &wait);
    EXPECT_FLOAT_EQ(wait, 8.0f);
    // SetUp gained three tickets and two btally, so these unsigned subtractions cannot fall below
    // zero.
    EXPECT_EQ(panel->getTicket(), tickets_ - 2);
    // 3.95 s, just before the tickets land; the next step reaches 4.05 s.
    ccx::testing::stepSeconds(1.0f + 2.95f);
    EXPECT_EQ(panel->getTicket(), tickets_ - 2);
    ccx::testing::stepSeconds(0.1f);
    EXPECT_EQ(panel->getTicket(), tickets_);  // at once, 3 s after the ticket started
    EXPECT_EQ(panel->getBtally(), btally_ - 1);
    // About 7.65 s, past the landing of the btally at 7.5 s.
    ccx::testing::stepSeconds(3.6f);
    EXPECT_EQ(panel->getBtally(), btally_);
}

// The gap between coins is 0.2 s for a few and shrinks for many: 2.5 / 5 would be 0.5 s, so five
// coins keep 0.2 s, while thirty leave 2.5 / 30, about 0.083 s, apart. The count is taken before
// the first landing at 1 s, so each coin that has started is still in the air.
TEST_F(StatusPanelTest, ManyCoinsShareTwoAndAHalfSeconds) {
    for (const int n : {30, 5}) {
        SCOPED_TRACE(n);
        P* panel = P::create();
        scene()->addChild(panel);
        CxMahoReward reward;
        reward.coin = n;
        float wait = 0;
        panel->runReward(reward, &wait);
        step(1);
        ccx::testing::stepSeconds(0.55f);
        // Coins i with i x step <= 0.55 s are off: step is 2.5 / 30 for 30 coins, 0.2 s for 5.
        EXPECT_EQ(flying(panel), n == 30 ? 7 : 3);
        panel->removeFromParent();
    }
}

TEST_F(StatusPanelTest, LevelBarEmptyPartialAndFull) {
    uint32_t next = 0;
    // From experience 0, the amount still missing for the next level is the whole length of level
    // 1. The part of the level is not needed here, and null is passed for it.
    CxGameEntityBase::getLevel(0, &next, nullptr);
    const uint32_t levelOneEnd = next;  // the experience that makes level 2
    P* panel = P::create();
    auto* inner = panel->getChildByTag<eng::Scale9Sprite>(P::kBarInner);
    struct Case {
        uint32_t experience;
        const char* level;
    };
    // The last two cases sit on either side of the border: one point short is still level 1, the
    // exact amount is already level 2.
    for (const Case c : {Case{0, "LV.1"}, Case{levelOneEnd / 3, "LV.1"}, Case{levelOneEnd - 1, "LV.1"},
                         Case{levelOneEnd, "LV.2"}}) {
        SCOPED_TRACE(c.experience);
        panel->setExperience(c.experience);
        uint32_t left = 0;
        float part = 0;
        CxGameEntityBase::getLevel(c.experience, &left, &part);
        EXPECT_EQ(text(panel, P::kLevelLabel), c.level);
        EXPECT_EQ(text(panel, P::kNextLabel), std::to_string(left));
        // The bar's width is the reached part of the level times the track's 220 units; its height
        // stays fixed.
        EXPECT_NEAR(inner->getContentSize().width, 220 * part, 1e-3f);
        EXPECT_FLOAT_EQ(inner->getContentSize().height, 30);
    }
    panel->setExperience(0);
    // Going back from level 2 to nothing must empty the bar again.
    EXPECT_FLOAT_EQ(inner->getContentSize().width, 0);
    panel->setExperience(levelOneEnd - 1);
    // One missing point must cost less than one of the 220 units.
    EXPECT_GT(inner->getContentSize().width, 219);
    // Only the pictures need the panel on the stage; the checks above work on a panel without a
    // parent.
    scene()->addChild(panel);
    panel->setPosition(320, 512);
    for (const uint32_t e : {0u, levelOneEnd / 3, levelOneEnd - 1}) {
        panel->setExperience(e);
        keepShot(drawFrame(), "status_panel_exp_" + std::to_string(e));
    }
}

TEST_F(StatusPanelTest, AreaNameFromTheProgress) {
    // The index is a position in the list of areas, whereas the progress stores the area's id.
    const CxMahoArea::Area* area = CxMahoArea::getWithIndex(0);
    ASSERT_NE(area, nullptr);
    CxGameEntity::ref()->current_area_id = static_cast<int32_t>(area->id);
    P* panel = P::create();
    EXPECT_EQ(text(panel, P::kAreaName), ccx::CCxGetStr(area->getName()));
    EXPECT_FALSE(text(panel, P::kAreaName).empty());
    // The label carries the key of its text besides the translated string, and the area's name is
    // that key.
    EXPECT_EQ(ccx::getTextKey(panel->getChildByTag(P::kAreaName)), area->getName());
    CxGameEntity::ref()->current_area_id = 77;
    EXPECT_EQ(text(P::create(), P::kAreaName), "STATUS");  // no such area: the label keeps its text
}

// --- The notification layer ----------------------------------------------------------------------

TEST_F(StatusPanelTest, NotificationLayerSlidesInReplacesAndCancels) {
    CxUiNotificationLayer* layer = CxUiNotificationLayer::create();
    eng::Director::getInstance()->setNotificationNode(layer);
    ASSERT_EQ(CxUiNotificationLayer::ref(), layer);
    step(1);

    CxMahoReward reward;
    reward.coin = 3;
    float wait = 0.5f;
    layer->showReward(reward, &wait);
    // The delay of 0.5 s, three coins in 3.5 s, and 1 s for sliding in and out, half a second
    // each: 5 s.
    EXPECT_FLOAT_EQ(wait, 0.5f + 3.5f + 1.0f);
    auto* panel = dynamic_cast<P*>(layer->getChildByTag(0));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(1, 0.5f));
    const float w = panel->getContentSize().width;
    // The anchor is at the right edge, so the panel's left edge starts at 660, 20 units beyond the
    // 640 wide stage. It comes to rest with its right edge 50 units inside.
    EXPECT_EQ(panel->getPosition(), eng::Vec2(640 + w + 20, 562 + 200));
    ccx::testing::stepSeconds(1.0f);  // waited 0.5 s, slid in 0.5 s
    EXPECT_NEAR(panel->getPositionX(), 640 - 50, 1e-3f);
    // The coins begin only when the panel has arrived, so all three are still missing at this
    // moment.
    EXPECT_EQ(panel->getCoin(), static_cast<uint32_t>(CxGameEntity::ref()->getItemOwn(kGameItemCoin)) - 3);
    keepShot(drawFrame(), "notification_reward");

    // A second reward replaces the first panel at once.
    eng::RefPtr<P> first(panel);
    float again = 0;
    layer->showReward(reward, &again);
    auto* second = dynamic_cast<P*>(layer->getChildByTag(0));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.get());
    // The RefPtr keeps the first panel alive after its removal; without it, asking for the parent
    // could touch a freed object.
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 1u);

    // It leaves by itself: in, reward, out.
    ccx::testing::stepSeconds(0.5f + 3.5f + 0.5f + 0.1f);
    // 4.6 s after the call, 0.1 s past the end of sliding out.
    EXPECT_EQ(layer->getChildByTag(0), nullptr);

    // The variable still holds 4.5 s from the call before, so this reward is delayed by that time
    // and is cancelled before its panel slides in.
    layer->showReward(reward, &again);
    layer->cancelReward();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    layer->showReward(reward, nullptr);  // no wait time: nothing shown
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Takes the layer off the director, so that it does not stay behind for the next test; ref()
    // must be null from then on.
    eng::Director::getInstance()->setNotificationNode(nullptr);
    EXPECT_EQ(CxUiNotificationLayer::ref(), nullptr);
}

}  // namespace
