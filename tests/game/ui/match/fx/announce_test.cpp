// The gate splash (still and opening, every pair of arguments the screens use), the instant
// panel's timing and wait, the level-up, the reward with the level-ups it brings (6.8 s each)
// and the room-unlocked banner; each removes itself when done.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/label_frame.h"
#include "game/match/maho_item_bill.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/ui_notification_layer.h"
#include "game/ui/meta/ui_status_panel.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;
using fx_test::near;

constexpr float kWinH = 1024;
// The active centre of the 640 x 1024 window with its 100-unit band.
const eng::Vec2 kActiveCentre(320, 562);

// Compares whole paths, so a sound has to be given as it was played, with folder and extension. An
// empty list gives false.
bool played(const std::vector<std::string>& sounds, const std::string& file) {
    return std::find(sounds.begin(), sounds.end(), file) != sounds.end();
}

// Builds a splash for each pair, lets 5 s pass and compares the leaves with where they stood at
// the start. The last pair has a duration above 0, so it shows that a negative delay is enough to
// keep the splash still.
TEST_F(FxTest, AStillGateSplashCoversTheWindowAndNeverMoves) {
    // Start-up and a restart show it with (-1, 0); a duration of 0 or less is still too.
    const struct { float delay, duration; } cases[] = {{-1, 0}, {0, 0}, {1, -1}, {-0.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << ", " << c.duration);
        // Taken before the splash is made, so a sound played while making it would be caught as
        // well as one played later.
        const int mark = soundMark();
        eng::Layer* splash = CxHelperFx::showGateSplash(c.delay, c.duration);
        ASSERT_NE(splash, nullptr);
        ASSERT_EQ(splash->getChildrenCount(), 2u);
        // The first child is the upper leaf and the second the lower one. The frame names checked
        // below would catch a swap, and the count asserted above makes both indexes valid.
        eng::Node* above = splash->getChildren()[0];
        eng::Node* below = splash->getChildren()[1];
        EXPECT_EQ(frameOf(above), "ui_splash_above.png");
        EXPECT_EQ(frameOf(below), "ui_splash_below.png");
        // Both leaves must reach from 0 to 640 across and from 0 to 1024 up, with half a unit of
        // slack for rounding.
        for (eng::Node* leaf : {above, below}) {
            const eng::Rect box = leaf->getBoundingBox();
            EXPECT_LE(box.getMinX(), 0.5f);
            EXPECT_GE(box.getMaxX(), 639.5f);
            EXPECT_LE(box.getMinY(), 0.5f);
            EXPECT_GE(box.getMaxY(), kWinH - 0.5f) << "each leaf's picture spans the window";
        }
        const eng::Vec2 at = above->getPosition();
        scene()->addChild(splash);
        startClock();
        runTo(5);
        EXPECT_TRUE(inScene(splash));
        EXPECT_TRUE(near(above->getPosition(), at));
        EXPECT_TRUE(near(below->getPosition(), at));
        EXPECT_EQ(above->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(played(soundsSince(mark), "sounds/se_open_scene.mp3"));
        // A still splash does not leave by itself, so it is taken out here. Otherwise the next
        // pair would run with this one still in the scene.
        splash->removeFromParent();
    }
}

// With d = 1 and no delay, the leaves stand 20.48 units apart from their start at 0.1 s and still
// do at 0.6 s, then slide until 2.1 s. At 1.35 s, the middle of that slide, they are at 0.51 of
// the height, the middle between 0.02 and 1.
TEST_F(FxTest, AnOpeningGateSplashPartsPausesSlidesOffAndGoes) {
    // (0, 1) as the title opens after start-up, (1, 1) as the match and award scenes leave.
    for (float delay : {0.0f, 1.0f}) {
        SCOPED_TRACE(delay);
        const float d = 1.0f;
        eng::Layer* splash = CxHelperFx::showGateSplash(delay, d);
        ASSERT_NE(splash, nullptr);
        // Keeps the splash and its leaves alive after it removes itself, because the last checks
        // read the leaves' positions after that.
        const eng::RefPtr<eng::Layer> held(splash);
        eng::Node* above = splash->getChildren()[0];
        eng::Node* below = splash->getChildren()[1];
        const eng::Vec2 start = above->getPosition();
        const int mark = soundMark();
        scene()->addChild(splash);
        startClock();
        // With no delay there is no time before the opening to look at, and the clock would be
        // asked for a moment before its start.
        if (delay > 0) {
            runTo(delay - 0.05f);
            EXPECT_FALSE(played(soundsSince(mark), "sounds/se_open_scene.mp3"));
            EXPECT_TRUE(near(above->getPosition(), start));
        }
        // One frame past the delay, so that the step that starts the sound has run.
        runTo(delay + 1 / 60.0f);
        EXPECT_TRUE(played(soundsSince(mark), "sounds/se_open_scene.mp3")) << "the sound opens it";
        runTo(delay + 0.1f * d);
        EXPECT_TRUE(near(above->getPosition(), start + eng::Vec2(0, 0.02f * kWinH)));
        EXPECT_TRUE(near(below->getPosition(), start - eng::Vec2(0, 0.02f * kWinH)));
        runTo(delay + 0.6f * d);
        EXPECT_TRUE(near(above->getPosition(), start + eng::Vec2(0, 0.02f * kWinH))) << "the pause";
        runTo(delay + 1.35f * d);
        EXPECT_TRUE(near(above->getPosition(), start + eng::Vec2(0, 0.51f * kWinH)));
        // One frame before the end the splash must still be there, and at the end it must be gone,
        // which ties the removal to a single frame.
        runTo(delay + 2.1f * d - 1 / 60.0f);
        EXPECT_TRUE(inScene(splash));
        runTo(delay + 2.1f * d);
        EXPECT_FALSE(inScene(splash)) << "gone 2.1 durations after the delay";
        EXPECT_TRUE(near(above->getPosition(), start + eng::Vec2(0, kWinH)));
        EXPECT_TRUE(near(below->getPosition(), start - eng::Vec2(0, kWinH)));
    }
}

// The wait is read and written: the panel stays hidden for the 1.5 s passed in, and the call adds
// its own 4.8 s, giving 6.3. A caller can hand the same variable to the next effect to play it
// afterwards. The panel appears at 1.5 s, has its full size at 1.9 s, has drifted 20 units down by
// 5.9 s and leaves at 6.3 s.
TEST_F(FxTest, AnInstantPanelWaitsShowsFor4_8SecondsAndLengthensTheWait) {
    float wait = 1.5f;
    ccx::CCxLabelFrame* shownWith = nullptr;
    // The callback holds shownWith by reference and runs when the panel appears, not when it is
    // made. So the pointer is still null at 1.49 s and is the panel itself at 1.5 s.
    ccx::CCxLabelFrame* panel = CxHelperFx::createInstantPanel(
        "gu_btn_icon_share.png", "Nice", "sounds/se_btn_fwd_00.mp3",
        [&](ccx::CCxLabelFrame* p) { shownWith = p; }, &wait);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(wait, 6.3f);
    // Holds the panel past its own removal, so that asking for it at 6.3 s does not touch a freed
    // node.
    const eng::RefPtr<ccx::CCxLabelFrame> held(panel);
    EXPECT_EQ(panel->getLabel()->getString(), "Nice");
    EXPECT_EQ(panel->getLabel()->getColor(), eng::Color3B::BLACK);
    EXPECT_FLOAT_EQ(panel->getLabel()->getAdditionalKerning(), -5);
    EXPECT_EQ(panel->getMargin(), ccx::CCxMargin(40, 34, 140, 130));
    ASSERT_NE(panel->getIcon(), nullptr);
    EXPECT_EQ(frameOf(panel->getIcon()), "gu_btn_icon_share.png");
    EXPECT_FLOAT_EQ(panel->getIcon()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(panel->getIconGap(), 10);
    // The active centre is (320, 562), so the panel starts at (320, 612).
    EXPECT_TRUE(near(panel->getPosition(), kActiveCentre + eng::Vec2(0, 50)));
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_FALSE(panel->isVisible());
    // Starts flat and a little too wide; 0.4 s after it appears both scales are 1.
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(panel->getScaleY(), 0);

    scene()->addChild(panel);
    startClock();
    runTo(1.49f);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(shownWith, nullptr);
    runTo(1.5f);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(shownWith, panel);
    runTo(1.9f);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(panel->getScaleY(), 1.0f);
    runTo(5.9f);
    EXPECT_TRUE(near(panel->getPosition(), kActiveCentre + eng::Vec2(0, 30))) << "drifted down 20";
    runTo(6.29f);
    EXPECT_TRUE(inScene(panel));
    runTo(6.3f);
    EXPECT_FALSE(inScene(panel)) << "1.5 s of wait and 4.8 s on screen";
}

// A null wait pointer counts as no wait, and a null callback is allowed. The panel is visible
// after the first frame and leaves at 4.8 s, the same time on screen as with a wait.
TEST_F(FxTest, WithoutAWaitAnInstantPanelStartsAtOnceAndWithoutIconOrSound) {
    const int mark = soundMark();
    ccx::CCxLabelFrame* panel = CxHelperFx::createInstantPanel("", "Go", "", nullptr, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getIcon(), nullptr);
    const eng::RefPtr<ccx::CCxLabelFrame> held(panel);
    scene()->addChild(panel);
    startClock();
    runTo(1 / 60.0f);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(soundsSince(mark).empty());
    runTo(4.8f);
    EXPECT_FALSE(inScene(panel));
}

// The panel and the dimmed layer end at different times. After the 2 s wait the panel lasts 4.8 s,
// to 6.8 s, and that is what the wait reports. The layer is fully dark by 2.2 s, clear again at
// 6.2 s and removed at 7.2 s. An effect started when the wait ends therefore shares the last 0.4 s
// with a layer that is already invisible.
TEST_F(FxTest, ALevelUpDimsTheScreenShowsTheLevelAndGoesAfter5_2Seconds) {
    float wait = 2.0f;
    const int mark = soundMark();
    eng::LayerColor* layer = CxHelperFx::createLevelUp(12, &wait);
    ASSERT_NE(layer, nullptr);
    const eng::RefPtr<eng::LayerColor> held(layer);
    EXPECT_FLOAT_EQ(wait, 6.8f) << "the panel's 4.8 s";
    EXPECT_EQ(layer->getContentSize(), eng::Size(640, 1024));
    EXPECT_EQ(layer->getColor(), eng::Color3B(32, 32, 32));
    EXPECT_EQ(layer->getOpacity(), 0);
    auto* panel = childOf<ccx::CCxLabelFrame>(layer);
    ASSERT_NE(panel, nullptr);
    // The panel leaves 0.4 s before the layer, so holding the layer is not enough to keep it alive
    // for the later checks.
    const eng::RefPtr<ccx::CCxLabelFrame> heldPanel(panel);
    EXPECT_EQ(panel->getLocalZOrder(), 2);
    EXPECT_EQ(panel->getLabel()->getString(), "LV.12");

    scene()->addChild(layer);
    startClock();
    runTo(1.99f);
    // The particles are not made with the layer but added when the wait ends, together with the
    // jingle, so the lookup must find nothing until then.
    EXPECT_EQ(childOf<eng::ParticleSystem>(layer), nullptr);
    EXPECT_TRUE(soundsSince(mark).empty());
    runTo(2.0f);
    auto* particles = childOf<eng::ParticleSystem>(layer);
    ASSERT_NE(particles, nullptr);
    // Between the layer's dimming and the panel, whose order is 2, so the particles play behind
    // the text.
    EXPECT_EQ(particles->getLocalZOrder(), 1);
    EXPECT_TRUE(near(particles->getPosition(), panel->getPosition()));
    EXPECT_EQ(particles->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(played(soundsSince(mark), "sounds/jingle_levelup.mp3"));
    runTo(2.2f);
    EXPECT_EQ(layer->getOpacity(), 255);
    runTo(2.7f);
    EXPECT_EQ(layer->getOpacity(), 255);
    runTo(6.2f);
    EXPECT_EQ(layer->getOpacity(), 0);
    runTo(6.79f);
    EXPECT_TRUE(inScene(panel));
    runTo(6.8f);
    EXPECT_FALSE(inScene(panel)) << "the panel's 4.8 s after the wait";
    runTo(7.19f);
    EXPECT_TRUE(inScene(layer));
    runTo(7.2f);
    EXPECT_FALSE(inScene(layer));
}

// The reward panel and the level-ups go to the director's notification node and not to the scene,
// so these tests need a layer of their own there. A fresh one for each test keeps the child counts
// free of leftovers.
class RewardTest : public FxTest {
  protected:
    void SetUp() override {
        FxTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for
        // here, or the layer would be made without the fixture being ready.
        if (IsSkipped()) return;
        layer_ = CxUiNotificationLayer::create();
        eng::Director::getInstance()->setNotificationNode(layer_);
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too, and then no layer was set.
        if (IsSkipped()) return;
        // Undone in the reverse order of SetUp: the director lets go of the layer before the base
        // fixture is taken down.
        eng::Director::getInstance()->setNotificationNode(nullptr);
        FxTest::TearDown();
    }
    /// The least experience of a level.
    static uint32_t experienceOf(uint32_t level) {
        // A binary search that relies on the level never falling as experience grows. Below low
        // the level is too small, and high is the best candidate so far, so both meet at the first
        // value that reaches the level. It takes about 30 steps, and a level not reached below
        // 2^30 would give 2^30.
        uint32_t low = 0, high = 1u << 30;
        while (low < high) {
            const uint32_t mid = low + (high - low) / 2;
            if (CxGameEntityBase::getLevel(mid) >= level) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        return low;
    }
    /// The level-up layers in the notification layer, by the level they show.
    std::vector<std::string> levelUps() const {
        std::vector<std::string> shown;
        for (eng::Node* child : layer_->getChildren()) {
            // Passes over the reward panel, which is not a colour layer. Visibility is not asked,
            // so level-ups that are still waiting are listed too, in the order of the children.
            if (!dynamic_cast<eng::LayerColor*>(child)) continue;
            if (auto* panel = childOf<ccx::CCxLabelFrame>(child))
                shown.push_back(panel->getLabel()->getString());
        }
        return shown;
    }
    // A plain pointer without a reference of its own. It is null until SetUp and not to be used
    // after TearDown.
    CxUiNotificationLayer* layer_ = nullptr;
};

TEST_F(RewardTest, ARewardOverTwoLevelsShowsBothLevelUpsOneAfterAnother) {
    // From 50 experience short of level 4 to 10 past level 5.
    const uint32_t start = experienceOf(4) - 50;
    // This is the width of level 4 plus 60: 50 to reach level 4, then the whole level, then 10
    // more.
    const int32_t gained = static_cast<int32_t>(experienceOf(5) + 10 - start);
    CxGameEntity* progress = CxGameEntity::ref();
    progress->gain({{kGameItemExperience, static_cast<int32_t>(start)}});
    ASSERT_EQ(progress->getLevel(), 3u);
    CxMahoReward reward;
    reward.coin = 5;
    reward.experience = gained;
    // The gain is booked before it is shown, so the call below finds the progress at level 5
    // already and has the reward to tell how much of it is new.
    progress->gain({{kGameItemCoin, 5}, {kGameItemExperience, gained}});
    ASSERT_EQ(progress->getLevel(), 5u);

    float wait = 1.0f;
    CxHelperFx::showRewardAndLevelUp(reward, &wait);
    // The panel: 0.5 s in, 3.5 s for coins and for experience, 0.5 s out, and 1 s more; then
    // 4.8 s and a pause of 2 s for each level.
    const float rewardEnd = 1.0f + 3.5f * 2 + 1.0f;
    // The reward ends at 1 + 7 + 1 = 9 s, and two level-ups of 6.8 s bring the wait to 22.6 s.
    EXPECT_FLOAT_EQ(wait, rewardEnd + 2 * 6.8f);
    EXPECT_NE(layer_->getChildByTag(CxUiNotificationLayer::kPanelTag), nullptr);
    EXPECT_EQ(levelUps(), (std::vector<std::string>{"LV.4", "LV.5"}));

    startClock();
    // Unlike levelUps, this lists panels that can be seen now. Both level-ups are children from
    // the start, the second hidden until its turn at 15.8 s.
    auto shownLevels = [&] {
        std::vector<std::string> shown;
        for (eng::Node* child : layer_->getChildren()) {
            if (auto* panel = childOf<ccx::CCxLabelFrame>(child); panel && panel->isVisible())
                shown.push_back(panel->getLabel()->getString());
        }
        return shown;
    };
    runTo(rewardEnd - 0.05f);
    EXPECT_TRUE(shownLevels().empty());
    runTo(rewardEnd + 0.05f);
    EXPECT_EQ(shownLevels(), std::vector<std::string>{"LV.4"});
    runTo(rewardEnd + 6.8f - 0.05f);
    EXPECT_TRUE(shownLevels().empty()) << "the first has gone before the second comes";
    runTo(rewardEnd + 6.8f + 0.05f);
    EXPECT_EQ(shownLevels(), std::vector<std::string>{"LV.5"});
    // The second level-up starts at 15.8 s and its layer lasts 5.2 s, to 21 s, so at 22.6 s the
    // notification layer must be empty.
    runTo(wait);
    EXPECT_EQ(layer_->getChildrenCount(), 0u) << "nothing is left behind";
}

// From 5 into level 3, a gain of 20 stays inside the level. One counted item takes 3.5 s, so the
// wait grows from 0.5 to 5 s, with no time for coins or level-ups.
TEST_F(RewardTest, ARewardWithinALevelAddsOnlyItsOwnTime) {
    CxGameEntity* progress = CxGameEntity::ref();
    progress->gain({{kGameItemExperience, static_cast<int32_t>(experienceOf(3) + 5)}});
    CxMahoReward reward;
    reward.experience = 20;
    progress->gain({{kGameItemExperience, 20}});
    float wait = 0.5f;
    CxHelperFx::showRewardAndLevelUp(reward, &wait);
    EXPECT_FLOAT_EQ(wait, 0.5f + 3.5f + 1.0f);
    EXPECT_TRUE(levelUps().empty());
    // No wait pointer: played from now, and nothing to report it to.
    progress->gain({{kGameItemExperience, static_cast<int32_t>(experienceOf(4) - experienceOf(3))}});
    // Adding the width of level 3 moves the progress from 25 into level 3 to 25 into level 4,
    // which crosses one level. The first call left no level-up behind, so the list holds just this
    // one.
    reward.experience = static_cast<int32_t>(experienceOf(4) - experienceOf(3));
    CxHelperFx::showRewardAndLevelUp(reward, nullptr);
    EXPECT_EQ(levelUps(), std::vector<std::string>{"LV.4"});
}

// The sound plays when the banner is made, but its motion starts once it is in the scene. The
// frame unfolds in 0.2 s, rises 20 units by 5.2 s while the layer clears, and is folded again at
// 5.4 s. The empty layer stays until 7.2 s.
TEST_F(FxTest, TheRoomUnlockedBannerShowsTheRoomRisesAndGoesAfter7_2Seconds) {
    const int mark = soundMark();
    eng::LayerColor* layer = CxHelperFx::createRoomUnlocked(4);
    ASSERT_NE(layer, nullptr);
    const eng::RefPtr<eng::LayerColor> held(layer);
    EXPECT_TRUE(played(soundsSince(mark), "sounds/se_room_unlock.mp3")) << "at once";
    EXPECT_EQ(layer->getContentSize(), eng::Size(640, 1024));
    EXPECT_EQ(layer->getColor(), eng::Color3B(32, 32, 32));
    EXPECT_EQ(layer->getOpacity(), 0);

    auto* frame = childOf<eng::Scale9Sprite>(layer);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLocalZOrder(), 1);
    EXPECT_TRUE(near(frame->getPosition(), kActiveCentre + eng::Vec2(0, 100)));
    eng::Node* name = nullptr;
    eng::Label* caption = nullptr;
    // The children are told apart by type: the label is the caption, and the other node is the
    // room's name. A second node that is not a label would replace the name found first.
    for (eng::Node* child : frame->getChildren()) {
        if (auto* label = dynamic_cast<eng::Label*>(child)) {
            caption = label;
        } else {
            name = child;
        }
    }
    ASSERT_NE(name, nullptr);
    ASSERT_NE(caption, nullptr);
    const eng::Size size = frame->getContentSize();
    // The frame is sized from the name. A name of 200 x 40 would give a frame of 500 x 200, with
    // the name at (230, 120) and the caption at (250, 40).
    EXPECT_FLOAT_EQ(size.width, name->getContentSize().width + 300);
    EXPECT_FLOAT_EQ(size.height, name->getContentSize().height + 160);
    EXPECT_TRUE(near(name->getPosition(), eng::Vec2(size.width / 2 - 20, size.height / 2 + 20)));
    // Checks the key and not the words, so the test does not depend on the language shown.
    EXPECT_EQ(ccx::getTextKey(caption), "txt_room_unlock");
    EXPECT_EQ(caption->getColor(), eng::Color3B::BLACK);
    EXPECT_TRUE(near(caption->getPosition(), eng::Vec2(size.width / 2, size.height / 2 - 60)));
    EXPECT_FLOAT_EQ(frame->getScaleY(), 0);

    auto* sparks = childOf<eng::ParticleSystem>(layer);
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getLocalZOrder(), 2);
    // With the spread below, sparks start anywhere across the window, x from 0 to 640, and 70 to
    // 90 units under its bottom edge.
    EXPECT_TRUE(near(sparks->getPosition(), eng::Vec2(320, -80)));
    EXPECT_TRUE(near(sparks->getPosVar(), eng::Vec2(320, 10)));

    scene()->addChild(layer);
    startClock();
    runTo(0.2f);
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_FLOAT_EQ(frame->getScaleY(), 1.0f);
    runTo(5.2f);
    EXPECT_TRUE(near(frame->getPosition(), kActiveCentre + eng::Vec2(0, 120)));
    EXPECT_EQ(layer->getOpacity(), 0);
    runTo(5.4f);
    EXPECT_FLOAT_EQ(frame->getScaleY(), 0);
    runTo(7.19f);
    EXPECT_TRUE(inScene(layer));
    runTo(7.2f);
    EXPECT_FALSE(inScene(layer));
}

}  // namespace
