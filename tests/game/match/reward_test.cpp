// Rewards as bills and the experience cap that follows the player's level.
#include <gtest/gtest.h>

#include "game/match/maho_reward.h"

namespace {

// List equality covers both order and length, so dropping a zero bill or moving one fails the test
// even when the amounts are right.
TEST(RewardTest, GivesFourBillsInFixedOrderEvenWhenZero) {
    const GameItemBillList zero = CxMahoReward().getItemGive();
    const GameItemBillList expectedZero = {{kGameItemCoin, 0}, {kGameItemTicket, 0}, {kGameItemBtally, 0},
                                           {kGameItemExperience, 0}};
    EXPECT_EQ(zero, expectedZero);

    CxMahoReward reward;
    reward.coin = 300;
    reward.ticket = 1;
    reward.btally = 2;
    reward.experience = 2850;
    const GameItemBillList expected = {{kGameItemCoin, 300}, {kGameItemTicket, 1}, {kGameItemBtally, 2},
                                       {kGameItemExperience, 2850}};
    EXPECT_EQ(reward.getItemGive(), expected);
}

// Levels 10 and 11 sit on either side of the limit: the experience is kept whole or set to 0,
// never reduced in part, and the coins stay as they were.
TEST(RewardTest, ExperienceStopsFromLevelEleven) {
    struct Case {
        int level;
        int32_t experience;
    };
    for (const Case c : {Case{1, 500}, Case{10, 500}, Case{11, 0}, Case{12, 0}}) {
        CxMahoReward reward;
        reward.coin = 7;
        reward.experience = 500;
        reward.repairExp(c.level);
        EXPECT_EQ(reward.experience, c.experience) << "level " << c.level;
        EXPECT_EQ(reward.coin, 7);
    }
}

// The query is static and shared by all rewards, so a test that installs one has to remove it
// again.
TEST(RewardTest, AsksTheInstalledLevelQuery) {
    CxMahoReward reward;
    reward.experience = 500;
    reward.repairExp();  // no query installed: a new player of level 1
    EXPECT_EQ(reward.experience, 500);
    EXPECT_EQ(CxMahoReward::getPlayerLevel(), 1);

    int level = 10;
    // The lambda holds a reference to the local level, so raising it to 11 takes effect without
    // installing the query again.
    CxMahoReward::setLevelQuery([&level] { return level; });
    reward.repairExp();
    EXPECT_EQ(reward.experience, 500);
    level = 11;
    reward.repairExp();
    EXPECT_EQ(reward.experience, 0);
    // Without this reset the static query would outlive the local variable it refers to, and later
    // calls would read a dead reference.
    CxMahoReward::setLevelQuery(nullptr);
    EXPECT_EQ(CxMahoReward::getPlayerLevel(), 1);
}

}  // namespace
