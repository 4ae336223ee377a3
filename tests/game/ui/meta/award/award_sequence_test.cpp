// The award's sequence in time: the announcement and its jingle, the rows from the last place up
// with their sound, the player's place with its jingle, tint and particles by place and reward,
// the rewards and level-ups in the notification layer with OK held back until they have played,
// and nothing left behind once it is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/director.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/node_color.h"
#include "game/ui/meta/ui_pop_label.h"
#include "game/ui/meta/ui_status_panel.h"
#include "game/ui/meta/ui_template.h"
#include "tests/game/ui/meta/award/award_fixture.h"

namespace award_test {
namespace {

constexpr const char* kShowRank = "sounds/se_award_show_rank.mp3";
constexpr const char* kFirework = "sounds/se_firework.mp3";

// Compares whole paths and counts repeats. Given soundsSince(mark), it tells how often a sound was
// played after the mark was taken, so a sound that wrongly plays twice shows up as 2.
int count(const std::vector<std::string>& sounds, const std::string& file) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
}

// The opes rank the seats 0, 2, 3, 1, so ranking index 0 is seat 0 and index 3 is seat 1. runTo
// takes moments counted from the start of the award, not spans, so the checks have to stay in
// order of time.
TEST_F(AwardTest, TheResultsAreAnnouncedThenTheRowsAppearFromTheLastPlaceUp) {
    eng::RefPtr<CxMahoGame> game = finishedGame(kPub, {5200, 4800, 5100, 4900});
    int mark = soundMark();
    showAward(game.get(), false);

    // The announcement slides in from the right at 0.8 s, the jingle comes at 1.0 s.
    eng::Node* announce = popLabel("txt_result_announce");
    // The ribbon is a child from the start and merely invisible until its turn, so its text and
    // side can be read before the clock has moved.
    ASSERT_NE(announce, nullptr);
    auto* ribbon = dynamic_cast<CxUiPopLabel*>(announce);
    ASSERT_NE(ribbon, nullptr);
    EXPECT_FALSE(ribbon->isFromLeft());
    EXPECT_EQ(ribbon->getLabel()->getString(), ccx::CCxGetStr("txt_result_announce"));
    EXPECT_EQ(ribbon->getLocalZOrder(), CxUiAwardPopup::kZPopLabel);
    runTo(0.25f);
    EXPECT_NEAR(ccx::CCxAudioManager::ref()->getMusic()->getFadeVolume(), 0.8f, 0.001f);
    runTo(0.75f);
    EXPECT_FALSE(announce->isVisible());
    runTo(0.95f);
    EXPECT_TRUE(announce->isVisible());
    // Both ribbons are placed from the height 562: this one 120 above it, at 682, and the player's
    // place 100 below it, at 462.
    EXPECT_NEAR(announce->getPositionY(), 562 + 120, 0.01f);
    EXPECT_EQ(count(soundsSince(mark), "sounds/jingle_award.mp3"), 0);
    runTo(1.05f);
    EXPECT_EQ(count(soundsSince(mark), "sounds/jingle_award.mp3"), 1);
    runTo(3.35f);
    // Looked up anew, because announce is a plain pointer that holds no reference and must not be
    // used once the ribbon has been removed.
    EXPECT_EQ(popLabel("txt_result_announce"), nullptr) << "gone once played (0.8 + 2.5 s)";

    // Every row is hidden until 4.3 s plus its delay: the last place first, the first at 7.1 s.
    const uint32_t* ranking = game->getRanking();
    // Indexed by place, not by order of appearance. The delays after 4.3 s are 0 for index 3, then
    // 1.0, 2.5 and 2.8 s for index 0.
    const float appears[4] = {7.1f, 6.8f, 5.3f, 4.3f};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(row(ranking[i]), nullptr);
        EXPECT_FALSE(row(ranking[i])->isVisible());
    }
    // Goes from index 3 down because the moments rise that way: 4.3, 5.3, 6.8, 7.1.
    for (int i = 3; i >= 0; --i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        runTo(appears[i] - 0.05f);
        EXPECT_FALSE(row(ranking[i])->isVisible());
        // A new mark for each row keeps the earlier rows' sounds out of the count. The closest two
        // rows still have separate windows, 6.75 to 6.85 s and 7.05 to 7.15 s.
        mark = soundMark();
        runTo(appears[i] + 0.05f);
        EXPECT_TRUE(row(ranking[i])->isVisible());
        EXPECT_EQ(count(soundsSince(mark), kShowRank), 1);
        for (int earlier = 3; earlier > i; --earlier) EXPECT_TRUE(row(ranking[earlier])->isVisible());
        for (int later = i - 1; later >= 0; --later) EXPECT_FALSE(row(ranking[later])->isVisible());
    }
}

TEST_F(AwardTest, ThePlayersPlaceIsAnnouncedAndTheirRowLightsUp) {
    eng::RefPtr<CxMahoGame> game = finishedGame(kPub, {4900, 4800, 5100, 5200});
    // Places count from 1: 4900 is behind 5200 and 5100 and ahead of 4800. Checked first, since
    // the ribbon's "3" below rests on it.
    ASSERT_EQ(game->getRecord().seats[0].place, 3);
    showAward(game.get(), false);
    eng::Node* rank = popLabel("txt_rank_of");
    ASSERT_NE(rank, nullptr);
    auto* ribbon = static_cast<CxUiPopLabel*>(rank);
    EXPECT_TRUE(ribbon->isFromLeft());
    EXPECT_EQ(ribbon->getLabel()->getString(), "3" + ccx::CCxGetStr("txt_rank_of"));

    // The tag is kTagRowTint plus the seat number, so seat 0 needs no offset; the loop over the
    // other seats adds theirs.
    eng::Node* tint = row(0)->getChildByTag(CxUiAwardPopup::kTagRowTint);
    ASSERT_NE(tint, nullptr);
    const eng::Color3B lit = ccx::getBrightColor3B(ccx::getChromaColor3B(kCxThemeColor), 0.3f);
    runTo(6.25f);
    EXPECT_FALSE(rank->isVisible());
    EXPECT_EQ(tint->getColor(), eng::Color3B::WHITE);
    runTo(6.35f);
    EXPECT_TRUE(rank->isVisible());
    EXPECT_NEAR(rank->getPositionY(), 562 - 100, 0.01f);
    // Halfway through the tint, which runs from 6.3 to 9.3 s: (7.8 - 6.3) / 3 = 0.5. The colour
    // must have left white without having reached its end, which rules out a sudden switch.
    runTo(7.8f);
    const eng::Color3B half = tint->getColor();
    EXPECT_NE(half, eng::Color3B::WHITE);
    EXPECT_NE(half, lit) << "the tint takes 3 s";
    runTo(9.35f);
    EXPECT_EQ(tint->getColor(), lit);
    for (uint32_t seat = 1; seat < 4; ++seat) {
        EXPECT_EQ(row(seat)->getChildByTag(CxUiAwardPopup::kTagRowTint + static_cast<int>(seat))->getColor(),
                  eng::Color3B::WHITE)
            << "only the player's own row";
    }
    runTo(11.35f);
    EXPECT_EQ(popLabel("txt_rank_of"), nullptr) << "gone once played (6.3 + 5 s)";
}

// A place of the player: the room and final opes, the jingle, and what celebrates it.
struct PlaceCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    uint32_t roomId;
    // Final opes by seat; the player is seat 0, the first number.
    std::array<int32_t, 4> scores;
    int32_t place;
    const char* jingle;
    // Also decides whether the player's row has a reward strip.
    bool shower;
    bool fireworks;
};

// AwardTest is already a test fixture, so only the parameter interface is added to make it usable
// with TEST_P.
class AwardPlaceTest : public AwardTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(AwardPlaceTest, EachPlaceHasItsJingleShowerAndFireworks) {
    const PlaceCase& c = GetParam();
    eng::RefPtr<CxMahoGame> game = finishedGame(c.roomId, c.scores);
    // Guards the table itself: if the opes do not give the place the case names, the test stops
    // here instead of failing later on jingles and particles.
    ASSERT_EQ(game->getRecord().seats[0].place, c.place);
    showAward(game.get(), false);
    // Turned into a std::string so that the texts are compared and not the addresses of two C
    // strings.
    EXPECT_EQ(std::string(CxUiAwardPopup::getPlaceJingle(*game)), c.jingle);
    EXPECT_EQ(row(0)->getChildByTag(CxUiAwardPopup::kTagRowReward) != nullptr, c.shower)
        << "a reward strip exactly when there is something to celebrate";

    runTo(6.25f);
    EXPECT_TRUE(popupChildren(CxUiAwardPopup::kTagParticle).empty());
    int mark = soundMark();
    runTo(6.35f);
    int showers = 0;
    int fireworks = 0;
    for (eng::Node* node : popupChildren(CxUiAwardPopup::kTagParticle)) {
        auto* particles = dynamic_cast<eng::ParticleSystem*>(node);
        ASSERT_NE(particles, nullptr);
        EXPECT_EQ(particles->getLocalZOrder(), CxUiAwardPopup::kZParticle);
        EXPECT_EQ(particles->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
        // Showers and fireworks share one tag. They are told apart by this flag: a firework
        // removes itself when it ends, while the shower stays.
        if (particles->isAutoRemoveOnFinish()) {
            ++fireworks;
            // The firework's node stays at the origin; its chosen place is in the source position,
            // which is why the range is checked there.
            EXPECT_TRUE(near(particles->getPosition(), {0, 0}));
            const eng::Vec2 source = particles->getSourcePosition();
            EXPECT_TRUE(source.x >= 0 && source.x <= 640 && source.y >= 512 && source.y <= 1024)
                << "the upper half of the window: " << source.x << ", " << source.y;
        } else {
            ++showers;
            // Centred 60 above the 1024 high window and spread by 320 and 60, so particles start
            // over the full width, 0 to 640, and at heights from 1024 to 1144.
            EXPECT_TRUE(near(particles->getPosition(), {320, 1024 + 60}));
            EXPECT_TRUE(near(particles->getPosVar(), {320, 60}));
        }
    }
    EXPECT_EQ(showers, c.shower ? 1 : 0);
    // Exactly one at 6.35 s: the first starts at 6.3 s and the next comes 0.2 s later at the
    // earliest.
    EXPECT_EQ(fireworks, c.fireworks ? 1 : 0);
    EXPECT_EQ(count(soundsSince(mark), kFirework), c.fireworks ? 1 : 0);

    // Not renewed before the second count, so the 1 expected at 8.15 s covers the whole time since
    // 6.35 s.
    mark = soundMark();
    runTo(8.05f);
    EXPECT_EQ(count(soundsSince(mark), c.jingle), 0);
    runTo(8.15f);
    EXPECT_EQ(count(soundsSince(mark), c.jingle), 1) << "the place's jingle at 8.1 s";

    // Fireworks follow one another every 0.2 to 0.9 s for as long as the window is there; each
    // goes once it has burnt out (1.7 s).
    auto liveFireworks = [this] {
        // Holds references, so the nodes stay valid after the popup drops them. Without that,
        // getParent() below would read freed memory, and a new firework could reuse an old one's
        // address and pass for it.
        std::vector<eng::RefPtr<eng::Node>> live;
        for (eng::Node* node : popupChildren(CxUiAwardPopup::kTagParticle)) {
            auto* particles = static_cast<eng::ParticleSystem*>(node);
            if (particles->isAutoRemoveOnFinish()) live.emplace_back(node);
        }
        return live;
    };
    // A firework burns for 1.7 s and the next follows within 0.9 s, so at least one is alive at
    // either moment. One that starts at 10 s is gone by 11.7 s, well before 14 s.
    runTo(10);
    const std::vector<eng::RefPtr<eng::Node>> before = liveFireworks();
    runTo(14);
    const std::vector<eng::RefPtr<eng::Node>> after = liveFireworks();
    EXPECT_EQ(!before.empty(), c.fireworks);
    EXPECT_EQ(!after.empty(), c.fireworks);
    for (const eng::RefPtr<eng::Node>& node : before) {
        EXPECT_EQ(node->getParent(), nullptr) << "burnt out and gone";
        EXPECT_TRUE(
            std::none_of(after.begin(), after.end(), [&](const auto& n) { return n.get() == node.get(); }));
    }
}

// The jingle depends on the reward as well as the place: second_with_coins and
// second_without_coins have the same opes and differ only in the room, yet one gets the win jingle
// and a shower and the other the loss jingle and none.
INSTANTIATE_TEST_SUITE_P(
    Places, AwardPlaceTest,
    ::testing::Values(
        PlaceCase{"first", kExpert, {6100, 4900, 4300, 4700}, 1, "sounds/jingle_award_win0.mp3", true, true},
        PlaceCase{"second_with_coins",
                  kAcro,
                  {5400, 5600, 4100, 4900},
                  2,
                  "sounds/jingle_award_win1.mp3",
                  true,
                  false},
        PlaceCase{"third_with_coins",
                  kAcro,
                  {4950, 5600, 4100, 5400},
                  3,
                  "sounds/jingle_award_win2.mp3",
                  true,
                  false},
        PlaceCase{"fourth_without_reward",
                  kAcro,
                  {3900, 5600, 5100, 5400},
                  4,
                  "sounds/jingle_award_loss.mp3",
                  false,
                  false},
        PlaceCase{"second_without_coins",
                  kMarket,
                  {5400, 5600, 4100, 4900},
                  2,
                  "sounds/jingle_award_loss.mp3",
                  false,
                  false},
        // Sharing the top gives the second place's coins and no fireworks.
        PlaceCase{"tied_at_the_top",
                  kExpert,
                  {5400, 5400, 4700, 4500},
                  2,
                  "sounds/jingle_award_win1.mp3",
                  true,
                  false}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The number of kinds a reward plays in the status panel (3.5 s each): tickets, coins, btally,
// experience.
int rewardKinds(const CxMahoReward& reward) {
    // Each comparison adds 0 or 1, so amounts do not matter: 30 coins and 900 experience alone
    // give 2, which is 7 s of play.
    return (reward.ticket != 0) + (reward.coin != 0) + (reward.btally != 0) + (reward.experience != 0);
}

TEST_F(AwardTest, TheRewardAndEveryLevelUpPlayBeforeOkCanBePressed) {
    for (uint32_t levels : {0u, 1u, 2u}) {
        SCOPED_TRACE(testing::Message() << levels << " levels");
        // The progress outlives a pass of the loop, so levels gained in one pass would otherwise
        // carry over into the next.
        progress()->resetAllData();
        eng::RefPtr<CxMahoGame> game = finishedGame(kAcro, {8000, 4000, 4000, 4000});
        const CxMahoReward& reward = game->getRecord().seats[0].gameReward;
        ASSERT_GT(reward.experience, 0);
        setLevelsGained(*game, levels);
        // Read after setLevelsGained, so this is the level reached and the top of the expected
        // list below.
        const uint32_t level = progress()->getLevel();
        showAward(game.get(), false);

        // The panel takes the reward from 9.1 s; each level-up adds 6.8 s after it.
        const float enable = 9.1f + 3.5f * static_cast<float>(rewardKinds(reward)) + 1.0f + 6.8f * levels;
        EXPECT_NEAR(popup()->getMenuEnableTime(), enable, 0.001f);
        eng::Node* notifications = eng::Director::getInstance()->getNotificationNode();
        ASSERT_NE(notifications, nullptr);
        EXPECT_NE(notifications->getChildByTag(CxUiNotificationLayer::kPanelTag), nullptr);
        std::vector<std::string> levelUps;
        for (eng::Node* child : notifications->getChildren()) {
            // Keeps only colour layers that hold a label frame, which are the level-ups; the
            // status panel and other children are passed over. The texts are gathered in child
            // order, so the comparison checks their order too.
            if (!dynamic_cast<eng::LayerColor*>(child)) continue;
            if (auto* panel = childOf<ccx::CCxLabelFrame>(child))
                levelUps.push_back(panel->getLabel()->getString());
        }
        std::vector<std::string> expected;
        // Reaching level 7 with two levels gained gives LV.6 and LV.7. With none gained the loop
        // starts above level and the list stays empty.
        for (uint32_t l = level - levels + 1; l <= level; ++l) expected.push_back("LV." + std::to_string(l));
        EXPECT_EQ(levelUps, expected);

        eng::Menu* menu = popup()->getMenu();
        runTo(3);
        EXPECT_FALSE(menu->isEnabled()) << "shown, but held back";
        runTo(enable - 0.05f);
        EXPECT_FALSE(menu->isEnabled());
        const int mark = soundMark();
        runTo(enable + 0.05f);
        EXPECT_TRUE(menu->isEnabled());
        EXPECT_EQ(count(soundsSince(mark), "sounds/se_btn_enable.mp3"), 1);
    }
}

TEST_F(AwardTest, WithoutANotificationLayerOkComesWithTheReward) {
    // Must come before showAward, as the time at which OK is enabled is already settled when that
    // returns.
    eng::Director::getInstance()->setNotificationNode(nullptr);
    eng::RefPtr<CxMahoGame> game = finishedGame(kPub, {5200, 4800, 5100, 4900});
    showAward(game.get(), false);
    EXPECT_NEAR(popup()->getMenuEnableTime(), 9.1f, 0.001f);
    runTo(9.15f);
    EXPECT_TRUE(popup()->getMenu()->isEnabled());
}

TEST_F(AwardTest, OnceItIsOverOnlyTheWindowAndItsCelebrationRemain) {
    // A first place keeps its shower and fireworks; a last place leaves nothing but the window.
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "first" : "last");
        progress()->resetAllData();
        eng::RefPtr<CxMahoGame> game =
            finishedGame(kExpert, first ? std::array<int32_t, 4>{6100, 4900, 4300, 4700}
                                        : std::array<int32_t, 4>{4100, 4900, 5300, 4700});
        showAward(game.get(), false);
        // Six seconds past OK, so that whatever was played has had time to remove itself.
        runTo(popup()->getMenuEnableTime() + 6);
        std::vector<int> tags;
        for (eng::Node* child : popup()->getChildren()) {
            if (child->getTag() == CxUiAwardPopup::kTagParticle) {
                // Particles are allowed after a first place but not demanded here; after a last
                // place a single one fails the test.
                EXPECT_TRUE(first);
                continue;
            }
            tags.push_back(child->getTag());
        }
        // The back, the window and the ornament (no tag); no pop label stays.
        EXPECT_EQ(tags, (std::vector<int>{CxUiTag::kBack, CxUiTag::kFront, -1}));
        EXPECT_EQ(eng::Director::getInstance()->getNotificationNode()->getChildrenCount(), 0u)
            << "the status panel and the level-ups have gone";
    }
}

}  // namespace
}  // namespace award_test
