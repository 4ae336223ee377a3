// The pages of the house pieces through the control channel: the 1.5 s lock of a standard button
// through taps and waits, the status panel's amounts during and after a reward, and the
// notification layer's panel sliding in above the page and leaving again.
#include "tests/game/app/show/show_fixture.h"

namespace show_test {
namespace {

TEST_F(ShowPageTest, AButtonThatIsNotRepeatableFiresOnceIn1_5Seconds) {
    const auto lines = session("buttons", {
                                              tapName("locked"),  // fires
                                              tapName("locked"),  // locked
                                              wait(1.0),
                                              tapName("locked"),  // still locked (1.1 s)
                                              kTree,
                                              wait(0.5),
                                              tapName("locked"),  // 1.6 s: fires again
                                              tapName("repeatable"),
                                              tapName("repeatable"),
                                              tapName("repeatable"),
                                              tapName("disabled"),
                                              kTree,
                                          });
    EXPECT_EQ(text(lines[4], "fired"), "fired: 1");
    EXPECT_EQ(text(lines[11], "fired"), "fired: 2");
    EXPECT_EQ(text(lines[11], "fired_repeatable"), "fired repeatable: 3");
    const json* disabled = byName(lines[11]["scene"], "disabled");
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ((*disabled)["enabled"], false);
}

TEST_F(ShowPageTest, TogglesStepThroughTheirItems) {
    const auto lines =
        session("toggles", {kTree, tapName("sound"), tapName("music"), tapName("colours"), tapName("colours"),
                            tapName("colours"), tapName("disabled"), kTree});
    EXPECT_EQ(text(lines[0], "toggles"), "selected: 1 0 0 0") << "sound on, as a player with sound";
    EXPECT_EQ(text(lines[7], "toggles"), "selected: 0 1 0 0") << "the three items came round again";
    const json* off = byName(lines[7]["scene"], "disabled");
    ASSERT_NE(off, nullptr);
    EXPECT_EQ((*off)["enabled"], false);
}

// The panel's counters by tag.
constexpr int kCoin = 11002;
constexpr int kTicket = 11004;
constexpr int kBtally = 11006;
constexpr int kLevel = 11007;
constexpr int kNext = 11008;

// The page's reward (2 tickets, 12 coins, 1 btally, the experience from 1 000 below level 6 to the
// demonstration's 100 000) starts at 0.5 s: tickets land at 3.5 s, the coins one by one from 5.0 s
// to 7.2 s, the btally at 10.5 s, and the experience fills the bar from 13.0 s to 14.0 s; it starts
// again at 17.5 s.
TEST_F(ShowPageTest, TheStatusPanelShowsTheAmountsBeforeARewardAndRaisesThemAsItLands) {
    const auto lines = session(
        "status_reward", {kTree, wait(3.6), kTree, wait(2.4), kTree, wait(7.3), kTree, wait(1.2), kTree});
    const json& before = lines[0]["scene"];
    EXPECT_EQ(textOfTag(before, kCoin), "1488");
    EXPECT_EQ(textOfTag(before, kTicket), "10");
    EXPECT_EQ(textOfTag(before, kBtally), "2");
    EXPECT_EQ(textOfTag(before, kLevel), "LV.5");
    EXPECT_EQ(textOfTag(before, kNext), "1000");
    const json& tickets = lines[2]["scene"];  // 3.7 s
    EXPECT_EQ(textOfTag(tickets, kTicket), "12");
    EXPECT_EQ(textOfTag(tickets, kCoin), "1488");
    const int coins = std::stoi(textOfTag(lines[4]["scene"], kCoin));  // 6.1 s
    EXPECT_GT(coins, 1488) << "landing one by one";
    EXPECT_LT(coins, 1500);
    const json& filling = lines[6]["scene"];  // 13.4 s
    EXPECT_EQ(textOfTag(filling, kCoin), "1500");
    EXPECT_EQ(textOfTag(filling, kBtally), "3");
    EXPECT_EQ(textOfTag(filling, kLevel), "LV.6") << "the level passed on the way";
    EXPECT_GT(std::stoi(textOfTag(filling, kNext)), 14000) << "still filling";
    const json& after = lines[8]["scene"];  // 14.6 s
    EXPECT_EQ(textOfTag(after, kCoin), "1500");
    EXPECT_EQ(textOfTag(after, kTicket), "12");
    EXPECT_EQ(textOfTag(after, kBtally), "3");
    EXPECT_EQ(textOfTag(after, kLevel), "LV.6");
    EXPECT_EQ(textOfTag(after, kNext), "14000") << "the progress's own amounts";
}

TEST_F(ShowPageTest, TheNotificationLayersPanelSlidesInAboveThePagePlaysTheRewardAndLeaves) {
    const auto lines =
        session("notification", {kTree, wait(0.6), kTree, shot("in"), wait(13.5), kTree, wait(1.2), kTree});
    const json* entering = byTag(lines[0]["notification"], 0);
    ASSERT_NE(entering, nullptr);
    EXPECT_EQ((*entering)["class"], "CxUiStatusPanel");
    EXPECT_GE((*entering)["box"][0].get<float>(), 640.0f) << "it starts beyond the right edge";
    EXPECT_EQ(textOfTag(*entering, kCoin), "1488");

    const json* in = byTag(lines[2]["notification"], 0);
    ASSERT_NE(in, nullptr);
    const float right = (*in)["box"][0].get<float>() + (*in)["box"][2].get<float>();
    EXPECT_NEAR(right, 590.0f, 0.5f) << "50 units in from the right edge";
    EXPECT_NEAR((*in)["box"][1].get<float>() + (*in)["box"][3].get<float>() / 2, 762.0f, 0.5f)
        << "200 above the active centre";
    // Drawn above the page: the panel's gold rim where the page is plain.
    eng::RefPtr<eng::Image> image = picture("in");
    ASSERT_TRUE(image);
    const eng::Color4B rim = at(image, right - 2, 762);
    EXPECT_GT(rim.r, 150);
    EXPECT_GT(rim.g, 100);

    const json* late = byTag(lines[5]["notification"], 0);  // 14.8 s: every kind landed
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(textOfTag(*late, kCoin), "1500");
    EXPECT_EQ(textOfTag(*late, kLevel), "LV.6");
    EXPECT_EQ(byTag(lines[7]["notification"], 0), nullptr) << "gone after sliding out";
}

}  // namespace
}  // namespace show_test
