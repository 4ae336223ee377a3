// The game: who may start, the fee and the players, declaration rules, round and game rewards,
// places and ranking.
#include <gtest/gtest.h>

#include <optional>

#include "game/match/maho_player_ai.h"
#include "game_fixture.h"

namespace {

using testing_progress::Deal;
using testing_progress::findDeal;
using testing_progress::GameTest;
using PlayerResult = CxMahoGameRound::PlayerResult;

// Looks up a room of the table for direct use. The pointer is not checked, so pass only ids that
// the table holds.
const CxMahoRoom::Room& room(uint32_t id) {
    return *CxMahoRoom::getWithId(id);
}

TEST_F(GameTest, StartableStatesInTheirOrder) {
    struct Case {
        const char* what;
        uint32_t players;
        uint32_t roomId;
        bool open;
        int32_t coins, tickets, btally;
        int state;
    };
    // Several rows fail for more than one reason and so fix which is reported first: a locked room
    // without coins is kLocked, not kLackCoin, and the shaman with neither enough coins nor a
    // ticket is kLackCoin. Seats and room id come before both, since they give kCannotStart.
    const Case cases[] = {
        {"five seats", 5, 6, true, 10, 0, 0, CxMahoGame::kCannotStart},
        {"no seats", 0, 6, true, 10, 0, 0, CxMahoGame::kCannotStart},
        {"unknown room", 4, 11, true, 10, 0, 0, CxMahoGame::kCannotStart},
        {"locked, fee payable", 4, 1, false, 100, 0, 0, CxMahoGame::kLocked},
        {"locked and short of coins", 4, 1, false, 0, 0, 0, CxMahoGame::kLocked},
        {"farm without coins", 4, 6, true, 0, 0, 0, CxMahoGame::kLackCoin},
        {"acro needs a ticket", 4, 3, true, 12, 0, 0, CxMahoGame::kLackTicket},
        {"theatrum needs btally", 4, 10, true, 0, 0, 2, CxMahoGame::kLackBtally},
        {"shaman short of coins, not tickets", 4, 4, true, 999, 0, 0, CxMahoGame::kLackCoin},
        {"farm", 4, 6, true, 1, 0, 0, CxMahoGame::kStartable},
        {"theatrum", 4, 10, true, 0, 0, 3, CxMahoGame::kStartable},
        {"two seats", 2, 6, true, 10, 0, 0, CxMahoGame::kStartable},
    };
    for (const Case& c : cases) {
        // Locks again the rooms that earlier rows opened.
        progress->resetAllData();
        // Room 11 has no record that could be opened, so the farm is opened in its place; the
        // query below still asks for room 11.
        if (c.open) openRoom(c.roomId > 10 ? 6 : c.roomId);
        setOwn(kGameItemCoin, c.coins);
        setOwn(kGameItemTicket, c.tickets);
        setOwn(kGameItemBtally, c.btally);
        EXPECT_EQ(CxMahoGame::getRoomStartableState(*progress, c.players, c.roomId), c.state) << c.what;
    }
}

TEST_F(GameTest, TheSingleProgressAnswersWithoutOne) {
    // This progress is shared by the whole process, so whatever an earlier test left in it must go
    // first. The reset leaves the farm open and 10 coins, enough for the start checked below.
    CxGameEntity::ref()->resetAllData();
    EXPECT_EQ(CxMahoGame::getRoomStartableState(5, 6), CxMahoGame::kCannotStart);
    EXPECT_EQ(CxMahoGame::getRoomStartableState(4, 6), CxMahoGame::kStartable);
    eng::RefPtr<CxMahoGame> game = CxMahoGame::create();
    // A game created without a progress holds on to the shared one.
    EXPECT_EQ(game->getProgress(), CxGameEntity::ref());
}

TEST_F(GameTest, StartingSetsUpSeatsPaysAndBooks) {
    eng::RefPtr<CxMahoGame> game = newGame();
    EXPECT_EQ(game->getRoomId(), CxMahoGame::kNone);
    EXPECT_EQ(game->getMaster(), CxMahoGame::kNone);
    // startRound gives null rather than a round without players.
    EXPECT_EQ(game->startRound(), nullptr);  // nothing to play before the game is set up

    ASSERT_TRUE(game->startGame(4, 6));
    // The farm costs one coin of the ten.
    EXPECT_EQ(own(kGameItemCoin), 9);
    EXPECT_EQ(game->getRoomId(), 6u);
    EXPECT_EQ(game->getPlayerCount(), 4u);
    EXPECT_EQ(game->getRounds(), 1u);
    EXPECT_EQ(game->getRoundNo(), 0u);
    // Only the range is checked, as the test expects no particular seat to begin.
    EXPECT_LT(game->getMaster(), 4u);
    // -1 stands for no winner yet, because 0 is a real seat.
    EXPECT_EQ(game->getRecord().lastWinner, -1);
    EXPECT_FALSE(game->getPlayer(0)->hasAi());
    EXPECT_EQ(game->getPlayer(0)->getSeat(), 0);
    for (uint32_t seat = 0; seat < 4; ++seat) EXPECT_EQ(game->getScore(seat), 5000);
    for (uint32_t seat = 1; seat < 4; ++seat) {
        // Seats 1 to 3 are played by the computer. The cast gives null for any other kind of
        // player, which the next line turns into a stop before the pointer is used.
        const auto* computer = dynamic_cast<const CxMahoPlayerAi*>(game->getPlayer(seat));
        ASSERT_NE(computer, nullptr) << seat;
        EXPECT_EQ(computer->getSeat(), static_cast<int32_t>(seat));
        // Fighters are counted from 0 but computer seats from 1, so seat 1 plays with the first
        // fighter's keep rate.
        EXPECT_EQ(computer->getKeepRate(), room(6).fighters[seat - 1].keepRate);
    }
    // Held by reference, so the check after the second start sees the live record and not a copy
    // from before it.
    const CxGameEntityBase::RoomRecord& record = *progress->getRoomRecord(6);
    EXPECT_EQ(record.game_in_count, 1u);
    EXPECT_EQ(record.pay_coin, 1u);
    EXPECT_EQ(progress->current_room_id, 6);

    // A second start without clearing fails and pays nothing.
    EXPECT_FALSE(game->startGame(4, 6));
    EXPECT_EQ(own(kGameItemCoin), 9);
    EXPECT_EQ(record.game_in_count, 1u);

    // After clearing it starts again.
    game->clear();
    EXPECT_EQ(game->getPlayer(0), nullptr);
    // The new start is a new entry with a new fee: 9 coins become 8.
    EXPECT_TRUE(game->startGame(4, 6));
    EXPECT_EQ(own(kGameItemCoin), 8);
}

TEST_F(GameTest, ARefusedStartPaysNothing) {
    eng::RefPtr<CxMahoGame> game = newGame();
    // More than enough coins, so neither refusal can come from the fee.
    setOwn(kGameItemCoin, 500);
    EXPECT_FALSE(game->startGame(4, 1));  // locked
    EXPECT_FALSE(game->startGame(5, 6));
    EXPECT_EQ(own(kGameItemCoin), 500);
    // A refused start leaves no seats behind that would block a later one.
    EXPECT_EQ(game->getPlayerCount(), 0u);
    EXPECT_EQ(progress->getTotalRoomInCount(), 0u);
}

TEST_F(GameTest, TicketAndCoinFeesAreBookedBtallyFeesAreNot) {
    eng::RefPtr<CxMahoGame> acro = startedGame(3);
    EXPECT_EQ(progress->getRoomRecord(3)->pay_ticket, 1u);
    EXPECT_EQ(own(kGameItemTicket), 0);
    eng::RefPtr<CxMahoGame> theatrum = startedGame(10);
    // The btally fee does leave the wallet; it is only the two pay counters that stay at 0, while
    // the entry itself is counted.
    EXPECT_EQ(own(kGameItemBtally), 0);
    EXPECT_EQ(progress->getRoomRecord(10)->pay_coin, 0u);
    EXPECT_EQ(progress->getRoomRecord(10)->pay_ticket, 0u);
    EXPECT_EQ(progress->getRoomRecord(10)->game_in_count, 1u);
}

TEST_F(GameTest, RoundsFollowTheWinnerAsMaster) {
    eng::RefPtr<CxMahoGame> game = startedGame(10);  // five rounds
    // Kept now, because the game's master changes once a later round begins.
    const uint32_t drawn = game->getMaster();
    CxMahoGameRound* first = game->startRound();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMaster(), drawn);
    EXPECT_EQ(first->getTurn(), drawn);
    EXPECT_EQ(first->getTurnTimeLimit(), 180.0f);
    EXPECT_EQ(game->getRoundNo(), 1u);
    // Every seat gets its koma before the round is ended, here without a single turn played. The
    // test does not expect a certain winner and reads it from the record.
    for (uint32_t seat = 1; seat < 4; ++seat) first->dealKoma(seat);
    first->dealKoma(0);
    game->endRound();
    const int32_t winner = game->getRecord().lastWinner;
    // The winner is used as an index below, and -1 would reach outside the array.
    ASSERT_GE(winner, 0);
    EXPECT_EQ(game->getRecord().seats[winner].roundsWon, 1);

    CxMahoGameRound* second = game->startRound();
    // The old pointer is only compared here, not read through again.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getMaster(), static_cast<uint32_t>(winner));
    EXPECT_EQ(game->getMaster(), static_cast<uint32_t>(winner));
    EXPECT_EQ(game->getRoundNo(), 2u);
}

TEST_F(GameTest, DeclarationsNeedOpesAndAFullEnoughStock) {
    eng::RefPtr<CxMahoGame> game = startedGame(1);  // two rounds
    CxMahoGameRound* round = game->startRound();
    struct Case {
        int32_t score;
        bool euphoria, clausa;
    };
    // The values sit on both sides of the two limits: euphoria needs 300 opes and clausa 100. With
    // 299 a seat can still declare clausa, with 99 neither.
    for (const Case c : {Case{5000, true, true}, Case{300, true, true}, Case{299, false, true},
                         Case{100, false, true}, Case{99, false, false}, Case{-50, false, false}}) {
        game->editRecord().seats[2].score = c.score;
        EXPECT_EQ(game->isEuphoriable(2), c.euphoria) << c.score;
        EXPECT_EQ(game->isClausable(2), c.clausa) << c.score;
    }
    game->editRecord().seats[2].score = 5000;
    // Seats run from 0 to 3; a seat beyond them gets false.
    EXPECT_FALSE(game->isEuphoriable(4));
    EXPECT_FALSE(game->setClausa(4));

    // Stock sizes: from 180 down, one koma taken and dropped at a time.
    struct StockCase {
        size_t stock;
        bool declarable, last;
    };
    // Declaring needs at least 40 koma in the stock, and from 43 down to 40 a euphoria counts as
    // the last. The rows must go downwards, because the loop below can only shrink the stock.
    const StockCase stocks[] = {{44, true, false}, {43, true, true}, {40, true, true}, {39, false, false}};
    for (const StockCase& c : stocks) {
        while (round->getStock().size() > c.stock) {
            round->takeKoma();
            round->dropKoma();
        }
        // Seat 1 still has its starting score, so the stock alone decides.
        EXPECT_EQ(game->isEuphoriable(1), c.declarable) << c.stock;
        EXPECT_EQ(game->isClausable(1), c.declarable) << c.stock;
        EXPECT_EQ(game->isLastEuphoria(1), c.last) << c.stock;
    }
}

TEST_F(GameTest, OneDeclarationPerSeatAndRound) {
    eng::RefPtr<CxMahoGame> game = startedGame(1);
    game->startRound();
    EXPECT_TRUE(game->setEuphoria(1));
    EXPECT_TRUE(game->getRound()->getPlayer(1).isEuphoria);
    EXPECT_FALSE(game->setEuphoria(1));
    // The two declarations shut each other out: after euphoria no clausa, and for seat 2 below the
    // other way round.
    EXPECT_FALSE(game->setClausa(1));
    EXPECT_FALSE(game->isLastEuphoria(1));
    EXPECT_TRUE(game->setClausa(2));
    EXPECT_FALSE(game->setEuphoria(2));
    // The refused attempt must leave no mark in the round.
    EXPECT_FALSE(game->getRound()->getPlayer(2).isEuphoria);
    // A new round lets every seat declare again.
    game->startRound();
    // Declarations belong to the round, so starting the next one is all it takes to clear them.
    EXPECT_TRUE(game->isEuphoriable(1));
}

TEST_F(GameTest, NoLastEuphoriaInSingleRoundRooms) {
    eng::RefPtr<CxMahoGame> game = startedGame(6);
    CxMahoGameRound* round = game->startRound();
    // At 43 a room of two rounds would report the last euphoria; here the single round is what
    // prevents it.
    while (round->getStock().size() > 43) {
        round->takeKoma();
        round->dropKoma();
    }
    EXPECT_TRUE(game->isEuphoriable(0));
    EXPECT_FALSE(game->isLastEuphoria(0));
}

TEST_F(GameTest, RoundRewards) {
    // Fills only the four fields that the cases vary and leaves the others at their defaults.
    auto result = [](int32_t hand, int32_t total, int32_t opes, bool winner) {
        PlayerResult r;
        r.handScore = hand;
        r.totalScore = total;
        r.opes = opes;
        r.isWinner = winner ? 1 : 0;
        return r;
    };
    struct Case {
        const char* what;
        PlayerResult r;
        uint32_t roomId;
        int level;
        int32_t btally, experience;
    };
    // Sums are written as base plus room share: for the level-3 pub, 1350 + 100 = 1450 and three
    // tenths of it, 435. The btally depends on the hand score and not the total, so 1299 earns
    // none although its total of 1350 is above 1300, and only the round's winner gets it. Player
    // level 11 ends the experience but not the btally.
    const Case cases[] = {
        // Experience: (total + opes won) plus a tenth of it per room level.
        {"farm winner", result(100, 180, 90, true), 6, 1, 0, 270 + 27},
        {"farm loser: lost opes do not count", result(50, 120, -90, false), 6, 1, 0, 120 + 12},
        {"pub winner", result(300, 400, 600, true), 1, 1, 0, 1000 + 300},
        // Btally thresholds by difficulty: 1600 for 1, 1300 for 2, 1100 for 5.
        {"family 1600", result(1600, 1700, 900, true), 5, 1, 1, 2600 + 520},
        {"family 1599", result(1599, 1700, 900, true), 5, 1, 0, 2600 + 520},
        {"family 1600, lost", result(1600, 1700, -10, false), 5, 1, 0, 1700 + 340},
        {"pub 1300", result(1300, 1350, 100, true), 1, 1, 1, 1450 + 435},
        {"pub 1299", result(1299, 1350, 100, true), 1, 1, 0, 1450 + 435},
        {"shaman 1100", result(1100, 1200, 100, true), 4, 1, 1, 1300 + 1300},
        {"theatrum takes btally as fee", result(5000, 5100, 100, true), 10, 1, 0, 5200 + 4680},
        // From player level 11 on, no experience.
        {"level 10", result(100, 180, 90, true), 6, 10, 0, 297},
        {"level 11", result(1600, 1700, 900, true), 5, 11, 1, 0},
    };
    for (const Case& c : cases) {
        const CxMahoReward reward = CxMahoGame::getRoundReward(c.r, room(c.roomId), c.level);
        EXPECT_EQ(reward.btally, c.btally) << c.what;
        EXPECT_EQ(reward.experience, c.experience) << c.what;
        // Coins and tickets never come from these rounds; they are paid for the place at the end
        // of the game.
        EXPECT_EQ(reward.coin, 0) << c.what;
        EXPECT_EQ(reward.ticket, 0) << c.what;
    }
    EXPECT_EQ(CxMahoGame::getBtallyThreshold(0), 9999);
    EXPECT_EQ(CxMahoGame::getBtallyThreshold(6), -1);
}

TEST_F(GameTest, GameRewards) {
    struct Case {
        const char* what;
        int32_t place, score;
        uint32_t roomId;
        int level;
        CxMahoReward reward;  // coin, ticket, btally, experience
    };
    // Each experience is a base plus three tenths of it per room level: 2000 + 3000 is fifteen
    // tenths for a level-5 room, 250 + 75 three tenths for a level-1 room. In the expert room
    // first and second place both bring 30 coins, but only the first brings the ticket. A score
    // below zero still earns the base of its place.
    const Case cases[] = {
        // Second of a two-round level-3 room with 4200 opes: 2 x 750, plus 3 x 3 tenths of it.
        {"pub, second", 2, 4200, 1, 3, {0, 0, 0, 2850}},
        {"pub, first", 1, 6300, 1, 3, {16, 0, 0, 3300 + 2970}},
        {"expert, first, ticket", 1, 5000, 2, 1, {30, 1, 0, 2000 + 3000}},
        {"expert, second, coins", 2, 5100, 2, 1, {30, 0, 0, 1600 + 2400}},
        {"acro, third", 3, 5000, 3, 1, {50, 0, 0, 1500 + 2700}},
        {"farm, fourth, below zero", 4, -300, 6, 1, {0, 0, 0, 250 + 75}},
        {"pub, second, level 11", 2, 4200, 1, 11, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CxMahoGame::getGameReward(c.place, c.score, room(c.roomId), c.level), c.reward) << c.what;
}

TEST_F(GameTest, PlacesCountDistinctScoresBelow) {
    struct Case {
        int32_t scores[4];
        int32_t places[4];
        uint32_t ranking[4];
    };
    // A place is 4 minus the number of different scores below one's own. In the first row 5400 has
    // 4700 and 4500 below it, so both leaders are second and nobody is first; first place needs
    // four different scores. Places are listed by seat, while the ranking lists seats by rank, the
    // lower seat first when scores are equal: 4500, 4700, 5400, 5400 ranks as 2, 3, 1, 0.
    const Case cases[] = {
        {{5400, 5400, 4700, 4500}, {2, 2, 3, 4}, {0, 1, 2, 3}},
        {{900, 800, 800, 500}, {2, 3, 3, 4}, {0, 1, 2, 3}},
        {{4500, 4700, 5400, 5400}, {4, 3, 2, 2}, {2, 3, 1, 0}},
        {{5000, 6000, 4000, 5000}, {3, 2, 4, 3}, {1, 0, 3, 2}},
        // Everyone level: no distinct score below anyone, so all share the last place.
        {{5000, 5000, 5000, 5000}, {4, 4, 4, 4}, {0, 1, 2, 3}},
        {{6000, 5000, 5000, 5000}, {3, 4, 4, 4}, {0, 1, 2, 3}},
        {{100, 200, 300, 400}, {4, 3, 2, 1}, {3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        eng::RefPtr<CxMahoGame> game = startedGame(2);  // expert: coins for 1st and 2nd, a ticket for 1st
        // Scores are written straight into the record, so the game can be ended without playing a
        // round.
        for (int seat = 0; seat < 4; ++seat) game->editRecord().seats[seat].score = c.scores[seat];
        game->endGame();
        for (int seat = 0; seat < 4; ++seat) {
            const CxMahoGame::Record::Seat& entry = game->getRecord().seats[seat];
            EXPECT_EQ(entry.place, c.places[seat]) << c.scores[0] << " seat " << seat;
            // Leaders who tie stand on place 2 and go without the ticket.
            EXPECT_EQ(entry.gameReward.ticket, c.places[seat] == 1 ? 1 : 0);
            // Places count from 1 and the room's coin list from 0.
            EXPECT_EQ(entry.gameReward.coin, room(2).rewardCoins[c.places[seat] - 1]);
            // The loop number serves as a rank here, not as a seat.
            EXPECT_EQ(game->getRanking()[seat], c.ranking[seat]) << c.scores[0] << " rank " << seat;
        }
    }
}

TEST_F(GameTest, TopOpesNeverBelowZero) {
    CxMahoGame::Record record;
    EXPECT_EQ(record.getTopOpes(), 0);
    // With all four seats at -20 the highest score would be -20, yet the answer stays 0.
    for (CxMahoGame::Record::Seat& seat : record.seats) seat.score = -20;
    EXPECT_EQ(record.getTopOpes(), 0);
    record.seats[3].score = 7100;
    EXPECT_EQ(record.getTopOpes(), 7100);
}

TEST_F(GameTest, EndRoundMovesScoresAndSetsRewards) {
    eng::RefPtr<CxMahoGame> game = startedGame(1);
    // Searches for a deal that seat 2 wins, which playDeal then plays in the real game. With a
    // winner other than seat 0, the wallet check at the end can tell seat 0's reward from the
    // winner's.
    const Deal deal = findDeal([](const CxMahoGameRound::Result& r) { return r.winner == 2; });
    playDeal(*game, deal);
    const CxMahoGameRound::Result& result = game->getRound()->getResult();
    EXPECT_EQ(result.winner, 2);
    int32_t sum = 0;
    for (uint32_t seat = 0; seat < 4; ++seat) {
        const CxMahoGame::Record::Seat& entry = game->getRecord().seats[seat];
        EXPECT_EQ(entry.prevScore, 5000);
        // The start score plus what the round moved; opes are negative for a seat that pays.
        EXPECT_EQ(entry.score, 5000 + result.players[seat].opes);
        EXPECT_EQ(entry.roundsWon, seat == 2 ? 1 : 0);
        EXPECT_EQ(entry.roundReward, CxMahoGame::getRoundReward(result.players[seat], room(1), 1));
        sum += entry.score;
    }
    // Opes only change hands between the seats, so the four scores still add up to 20,000.
    EXPECT_EQ(sum, 4 * 5000);
    EXPECT_EQ(game->getRecord().lastWinner, 2);
    // Only seat 0's reward reaches the wallet.
    EXPECT_EQ(own(kGameItemExperience), game->getRecord().seats[0].roundReward.experience);
}

}  // namespace
