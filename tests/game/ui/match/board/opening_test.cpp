// The opening of a round on the board: the introduction's moments at each speed, the stock, the
// round started in the game, the deal's order and length, the seats moving into play.
#include <cmath>

#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "game/ui/match/menu/ui_maho_timer.h"
#include "game/ui/match/player/ui_maho_player.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"
#include "game/ui/match/table/ui_maho_stack.h"
#include "tests/game/ui/match/board/board_fixture.h"

namespace board_test {
namespace {

// Seconds from now until the board no longer holds the step `key` (ticking frame by frame).
double firesAfter(CxUiMahoLayer* layer, const char* key, double limit = 10) {
    double t = 0;
    while (layer->isScheduled(key) && t < limit) {
        tick();
        t += kFrame;
    }
    return t;
}

// Ticks until the players are introduced (the seats exist); false when that never comes.
bool untilShown(CxUiMahoLayer* layer) {
    return tickUntil([layer] { return layer->getBoxNode(0) != nullptr; }, 2);
}

struct IntroCase {
    const char* name;
    bool fast;
    bool laterRound;
    double fadeAt, moveAt, stockAt;
};

class IntroTest : public BoardTest, public ::testing::WithParamInterface<IntroCase> {};

// Only the first round of a game at normal speed plays the introduction; otherwise the computer
// players fade in, move and the stock is thrown all at once.
TEST_P(IntroTest, ThePlayersAndTheStockComeAtTheirMoments) {
    const IntroCase& c = GetParam();
    CxGameEntity::ref()->enabled_fast_game = c.fast ? 1 : 0;
    ASSERT_NE(startGame(1), nullptr);
    if (c.laterRound) game_->startRound();  // a round the game already played
    CxUiMahoLayer* layer = addBoard();
    // 0.1 s after the enter transition the players are introduced.
    EXPECT_NEAR(firesAfter(layer, "maho_enter_transition"), CxUiMahoLayer::kEnterDelay, 1.5 * kFrame);
    ASSERT_TRUE(untilShown(layer));
    EXPECT_EQ(layer->getFirstOpponent(), 1u);
    EXPECT_EQ(layer->getLastOpponent(), 3u);
    for (unsigned seat = 1; seat < 4; ++seat) {
        EXPECT_EQ(layer->getBoxNode(seat)->getPortrait()->getOpacity(), 0) << seat;
    }
    // Ticking through all three together, each fires at its moment.
    double fade = -1, move = -1, stock = -1, t = 0;
    while ((fade < 0 || move < 0 || stock < 0) && t < 3) {
        tick();
        t += kFrame;
        if (fade < 0 && !layer->isScheduled("maho_action_fade_in_players")) fade = t;
        if (move < 0 && !layer->isScheduled("maho_action_move_players")) move = t;
        if (stock < 0 && !layer->isScheduled("maho_show_koma_stack")) stock = t;
    }
    EXPECT_NEAR(fade, c.fadeAt, 1.5 * kFrame) << c.name;
    EXPECT_NEAR(move, c.moveAt, 1.5 * kFrame) << c.name;
    EXPECT_NEAR(stock, c.stockAt, 1.5 * kFrame) << c.name;
    EXPECT_GT(layer->getStack()->getKomaCount(), 0u) << "the stock is thrown";
    // The computer players end at their shown places, faded in.
    tickSeconds(0.5);
    for (unsigned seat = 1; seat < 4; ++seat) {
        CxUiBoxNode* node = layer->getBoxNode(seat);
        EXPECT_EQ(node->getPortrait()->getOpacity(), 255) << seat;
        const eng::Vec2 shown = CxUiMahoSeatLayout::toScreen(CxUiMahoSeatLayout::get(seat).shown);
        EXPECT_NEAR(node->getPositionX(), shown.x, 0.01) << seat;
        EXPECT_NEAR(node->getPositionY(), shown.y, 0.01) << seat;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, IntroTest,
    ::testing::Values(IntroCase{"first round", false, false, 0.1 + kFrame, 0.8 + kFrame, 1.1 + kFrame},
                      IntroCase{"fast game", true, false, kFrame, kFrame, kFrame},
                      IntroCase{"later round", false, true, kFrame, kFrame, kFrame}),
    [](const auto& info) {
        return std::string(info.param.fast ? "Fast" : info.param.laterRound ? "Later" : "First");
    });

TEST_F(BoardTest, TheStepAndTheSpeedFollowTheFastGameSetting) {
    ASSERT_NE(startGame(1), nullptr);
    CxUiMahoLayer* normal = CxUiMahoLayer::create(game_.get());
    EXPECT_FLOAT_EQ(normal->getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(normal->getStep(), 0.24f);
    CxGameEntity::ref()->enabled_fast_game = 1;
    CxUiMahoLayer* fast = CxUiMahoLayer::create(game_.get());
    EXPECT_FLOAT_EQ(fast->getSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(fast->getStep(), 0.12f);
    EXPECT_EQ(CxUiMahoLayer::create(nullptr), nullptr);
    // The stock waits at the middle of the table at half size.
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    EXPECT_FLOAT_EQ(normal->getStack()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(normal->getStack()->getPositionX(), screen->getActiveCenterX());
    EXPECT_FLOAT_EQ(normal->getStack()->getPositionY(), screen->getActiveCenterY() - 10);
    EXPECT_EQ(normal->getStack()->getLocalZOrder(), 2);
}

// The round starts in the game once the stock is thrown: the computer seats are dealt first from
// their plans, the human the top nine of what is left; the deal then lasts 0.04 x 36 + 0.1 s.
TEST_F(BoardTest, TheDealTakesOneKomaAtATimeRoundTheTable) {
    ASSERT_NE(startGame(1), nullptr);
    CxUiMahoLayer* layer = addBoard();
    ASSERT_TRUE(tickUntil([layer] { return layer->getRound() != nullptr; }, 6));
    CxMahoGameRound* round = layer->getRound();
    EXPECT_EQ(game_->getRoundNo(), 1u);
    EXPECT_EQ(round->getStock().size(), 144u);
    EXPECT_EQ(layer->getTimer(), nullptr) << "an untimed room has no clock";
    EXPECT_TRUE(layer->getBoxNode(0)->getHandView()->isVisible());
    const CxUiMahoStack* stack = layer->getStack();

    // The 13th koma from the top (k = 12) goes to seat 0, row 1, column 0: the cell (0, 1),
    // which shows up 0.48 s into the deal, after the one of k = 8 (seat 0, row 0, column 2).
    EXPECT_EQ(CxUiMahoSeatLayout::getDealOrder(0, 1, 0, 4), 12u);
    EXPECT_EQ(CxUiMahoSeatLayout::getDealCell(0, 1, 0), CxMahoPos(0, 1));
    const CxUiMahoKomaMenuItem* k12 = layer->getBoxNode(0)->getBox()->getCell(CxMahoPos(0, 1));
    const CxUiMahoKomaMenuItem* k8 = layer->getBoxNode(0)->getBox()->getCell(CxMahoPos(2, 0));
    // Seat 1's first koma (k = 1, row 0, column 0) lands in its cell (2, 0): seen from across.
    const CxUiMahoKomaMenuItem* k1 = layer->getBoxNode(1)->getBox()->getCell(CxMahoPos(2, 0));
    ASSERT_TRUE(k12 && k8 && k1);
    EXPECT_FALSE(k12->isVisible());
    double shown12 = -1, shown8 = -1, shown1 = -1, locate = -1, t = 0;
    size_t beforeLocate = 0;
    while (locate < 0 && t < 3) {
        beforeLocate = stack->getKomaCount();
        tick();
        t += kFrame;
        if (shown12 < 0 && k12->isVisible()) shown12 = t;
        if (shown8 < 0 && k8->isVisible()) shown8 = t;
        if (shown1 < 0 && k1->isVisible()) shown1 = t;
        if (!layer->isScheduled("maho_action_locate")) locate = t;
    }
    EXPECT_NEAR(shown1, 0.04, 1.5 * kFrame);
    EXPECT_NEAR(shown8, 0.32, 1.5 * kFrame);
    EXPECT_NEAR(shown12, 0.48, 1.5 * kFrame);
    EXPECT_NEAR(locate, 0.04 * 36 + 0.1, 1.5 * kFrame);
    // The pile of 4 x 15 views loses one per koma dealt; then it stands up as 10 views.
    EXPECT_EQ(beforeLocate, 60u - 36u);
    ASSERT_EQ(noticesOf(Notice::kStartedRound).size(), 1u)
        << "the round-started notice comes with the locate";
    EXPECT_EQ(stack->getLocalZOrder(), 20);
    ASSERT_TRUE(tickUntil([layer] { return !layer->isScheduled("maho_started_round"); }, 3));
    EXPECT_EQ(stack->getKomaCount(), 10u);
    for (unsigned seat = 0; seat < 4; ++seat) {
        const eng::Vec2 playing = CxUiMahoSeatLayout::toScreen(CxUiMahoSeatLayout::get(seat).playing);
        EXPECT_NEAR(layer->getBoxNode(seat)->getPositionX(), playing.x, 0.5) << seat;
        EXPECT_NEAR(layer->getBoxNode(seat)->getPositionY(), playing.y, 3.5) << seat << " (swaying)";
    }
    // The boxes show the rules' boxes: the human's faces, the computers' rears.
    const CxUiMahoBox* human = layer->getBoxNode(0)->getBox();
    for (int cell = 0; cell < 9; ++cell) {
        const CxUiMahoKoma* koma = human->getCell(CxMahoPos::fromIndex(cell))->getKoma();
        EXPECT_EQ(koma->getTribe(), round->getPlayer(0).box.cells[cell].tribe) << cell;
        EXPECT_EQ(layer->getBoxNode(2)->getBox()->getCell(CxMahoPos::fromIndex(cell))->getKoma()->getTribe(),
                  255);
    }
    // 0.8 s later the master's first turn takes a koma.
    EXPECT_TRUE(noticesOf(Notice::kTaken).empty());
    tickSeconds(0.8 + 2 * kFrame);
    ASSERT_EQ(noticesOf(Notice::kTaken).size(), 1u);
    EXPECT_EQ(noticesOf(Notice::kTaken)[0].turn, round->getMaster());
    EXPECT_EQ(round->getStock().size(), 143u);
}

// A timed room drops the turn clock in at z 24 when the round starts.
TEST_F(BoardTest, ATimedRoomShowsTheClock) {
    ASSERT_NE(startGame(3), nullptr);  // acro: 180 s a seat
    CxUiMahoLayer* layer = addBoard();
    ASSERT_TRUE(tickUntil([layer] { return layer->getRound() != nullptr; }, 6));
    ASSERT_NE(layer->getTimer(), nullptr);
    EXPECT_EQ(layer->getTimer()->getLocalZOrder(), 24);
    tick();
    EXPECT_EQ(layer->getTimer()->getShownHalfSeconds(), 180000);
}

}  // namespace
}  // namespace board_test
