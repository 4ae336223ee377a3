// The human player's neutral replies, and the set-up of players from names and fighters.
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "framework/app/text/string_resource.h"
#include "game/match/maho_player_ai.h"
#include "tests/game/match/ai_test_support.h"
#include "tests/game/match/box_fixture.h"

namespace {

// Players obtained from create() are not deleted by the tests; draining the pool after each test
// lets go of the autoreleased objects, so none carries over into the next one.
class PlayerTest : public testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};

TEST_F(PlayerTest, HumanAnswersNeutrallyAndWearsTheHouseColour) {
    CxMahoPlayer* human = CxMahoPlayer::create();
    EXPECT_EQ(human->getSeat(), -1);
    EXPECT_EQ(human->getIconName(), "gu_human00.png");
    EXPECT_EQ(human->getColor(), ccx::Color3B(0, 0, 0));
    EXPECT_FALSE(human->hasAi());

    // Seat 0 is what brings in the house colour here; the next test sets up a human at seat 2,
    // whose colour stays black.
    human->setup(0, "You");
    EXPECT_EQ(human->getSeat(), 0);
    EXPECT_EQ(human->getName(), "You");
    // (140, 0, 80) blended 65 % towards its stretched form (255, 0, 145).
    EXPECT_EQ(human->getColor(), ccx::Color3B(214, 0, 122));

    CxMahoKomaList stock;
    stock.rearrange();
    EXPECT_EQ(human->selectHand(stock, 0), CxMahoBox());
    // The position starts at a real cell so that the check after the call can show that a declined
    // swap leaves the caller's value untouched.
    CxMahoPos pos(1, 1);
    EXPECT_FALSE(human->thinkSwap(testing_maho::box("Gg1 Gg2 Gg3 / Gw1 Gw2 Gw3 / Gm1 Gm2 Gm3"),
                                  CxMahoKoma(0, 0, 3), &pos));
    EXPECT_EQ(pos, CxMahoPos(1, 1));
    testing_maho::FakeGame game;
    EXPECT_EQ(human->thinkDeclare(CxMahoBox(), game), CxMahoPlayer::kDeclareNone);

    // Clearing must bring back the state seen before setup, so that a player can be set up again
    // without keeping its old seat, name or colour.
    human->clear();
    EXPECT_EQ(human->getSeat(), -1);
    EXPECT_TRUE(human->getName().empty());
    EXPECT_EQ(human->getColor(), ccx::Color3B(0, 0, 0));
}

TEST_F(PlayerTest, OtherSeatsKeepTheClearedLook) {
    CxMahoPlayer* human = CxMahoPlayer::create();
    human->setup(2, "Guest");
    EXPECT_EQ(human->getColor(), ccx::Color3B(0, 0, 0));
    EXPECT_EQ(human->getIconName(), "gu_human00.png");
}

// The fighter's name is a text key, so its text is inserted first and the player is expected to
// show "Ostrel" instead of the key. Index 1 goes with the suffix 02 because the names count from
// one. After clear() the tuning values return to zero and the icon to the human one.
TEST_F(PlayerTest, ComputerTakesItsFighter) {
    ccx::CCxStringResource::ref()->insert("fighter_pub_02", "Ostrel");
    const CxMahoFighter& fighter = CxMahoRoom::getWithId(1)->fighters[1];
    CxMahoPlayerAi* ai = CxMahoPlayerAi::create();
    ai->setup(2, fighter);
    EXPECT_TRUE(ai->hasAi());
    EXPECT_EQ(ai->getSeat(), 2);
    EXPECT_EQ(ai->getName(), "Ostrel");
    EXPECT_EQ(ai->getIconName(), "gu_human01.png");
    EXPECT_FLOAT_EQ(ai->getKeepRate(), 0.70f);
    EXPECT_EQ(ai->getTargetScore(), 200);
    EXPECT_EQ(ai->getTargetSpread(), 120);
    EXPECT_EQ(ai->getEuphoriaScore(), 1300);
    EXPECT_EQ(ai->getEuphoriaSpread(), 80);
    EXPECT_EQ(ai->getClausaScore(), 220);
    EXPECT_EQ(ai->getClausaSpread(), 50);

    ai->clear();
    EXPECT_EQ(ai->getSeat(), -1);
    EXPECT_EQ(ai->getKeepRate(), 0);
    EXPECT_EQ(ai->getClausaSpread(), 0);
    EXPECT_EQ(ai->getIconName(), "gu_human00.png");
}

TEST_F(PlayerTest, FighterColoursAreStretchedThenDarkened) {
    // Stretching puts the strongest channel at 255 and the weakest at 0; the multiply by 200 / 255
    // then caps every channel at 200. Names hash apart, so the fighters of a room look different.
    std::vector<ccx::Color3B> colours;
    for (int index = 0; index < CxMahoRoom::getCount(); ++index) {
        for (const CxMahoFighter& fighter : CxMahoRoom::getWithIndex(index)->fighters) {
            CxMahoPlayerAi* ai = CxMahoPlayerAi::create();
            // The seat is the same for all, so any difference in colour comes from the fighter and
            // not from where it sits.
            ai->setup(1, fighter);
            const ccx::Color3B c = ai->getColor();
            EXPECT_EQ(ccx::getMaxLevelColor3B(c), 200) << fighter.name;
            EXPECT_EQ(ccx::getMinLevelColor3B(c), 0) << fighter.name;
            colours.push_back(c);
        }
    }
    // Each room adds three colours in a row, so a step of 3 visits one room at a time and i + 2
    // stays in range. Two equal colours in a room are accepted; only three equal ones fail.
    for (size_t i = 0; i + 1 < colours.size(); i += 3) {
        EXPECT_FALSE(colours[i] == colours[i + 1] && colours[i + 1] == colours[i + 2]);
    }
    // The same name always gives the same colour.
    CxMahoPlayerAi* again = CxMahoPlayerAi::create();
    // Seat 3 replaces the seat 1 used in the loop, which also shows that the seat does not affect
    // the colour.
    again->setup(3, CxMahoRoom::getWithIndex(0)->fighters[0]);
    EXPECT_EQ(again->getColor(), colours[0]);
}

}  // namespace
