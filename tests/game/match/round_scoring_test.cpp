// The settlement at the end of a round: top total, winner, flags and the opes each seat moves.
#include <gtest/gtest.h>

#include <random>

#include "game/match/maho_game_round.h"

namespace {

using Result = CxMahoGameRound::Result;
using Seat = CxMahoGameRound::SeatScore;
// Passed as the master, this value matches no seat, so neither the winning nor the losing master's
// bonus enters the amounts.
constexpr uint32_t kNoMaster = CxMahoGameRound::kNone;

// The cell is only derived from the level to give each seat a value from 0 to 8, for example 300 %
// 9 = 3; the expected winners and amounts do not rest on it.
Seat seat(int hand, int koma, int paradin, bool euphoria = false, bool clausa = false) {
    Seat s;
    s.handScore = hand;
    s.komaScore = koma;
    s.paradinLevel = paradin;
    s.paradinCell = paradin % 9;
    s.isEuphoria = euphoria;
    s.isClausa = clausa;
    return s;
}

// The three amounts are summed separately because each step, from plain gap to rated loss to
// master bonus, must by itself move opes between seats without creating or losing any. A mistake
// in one step could otherwise be hidden by a later one.
void expectSumsToZero(const Result& result, uint32_t count) {
    int base = 0, rated = 0, opes = 0;
    for (uint32_t s = 0; s < count; ++s) {
        base += result.players[s].opesBase;
        rated += result.players[s].opesRated;
        opes += result.players[s].opes;
    }
    EXPECT_EQ(base, 0);
    EXPECT_EQ(rated, 0);
    EXPECT_EQ(opes, 0);
}

TEST(RoundScoringTest, RatesPenaltiesAndBonusesOnOneLoser) {
    struct Case {
        const char* what;
        Seat winner, loser;
        uint32_t master;
        int rated, opes;  // the loser's, both negative
    };
    // In the truncating cases the gap is 33. A quarter is 8, so the rated loss is 41, and the
    // losing master adds half of the plain gap, 16, to reach 57. With the winner's clausa the
    // rated loss is 41 / 5 = 8 and the final one 57 / 5 = 11, which is not 8 plus half of 8.
    const Case cases[] = {
        {"plain gap", seat(400, 100, 300), seat(300, 100, 200), kNoMaster, -100, -100},
        {"the winner's euphoria raises the loss a quarter", seat(400, 100, 300, true), seat(300, 100, 200),
         kNoMaster, -125, -125},
        {"the loser's own euphoria also costs 300", seat(400, 100, 300), seat(300, 100, 200, true), kNoMaster,
         -425, -425},
        {"the winner's clausa cuts to a fifth", seat(400, 100, 300, false, true), seat(300, 100, 200),
         kNoMaster, -20, -20},
        {"a fifth first, the euphoria penalty after", seat(400, 100, 300, false, true),
         seat(300, 100, 200, true), kNoMaster, -325, -325},
        {"the loser's clausa: a fifth, then 100", seat(400, 100, 300), seat(300, 100, 200, false, true),
         kNoMaster, -120, -120},
        {"a losing master pays half again", seat(400, 100, 300), seat(300, 100, 200), 1, -100, -150},
        {"a winning master takes a quarter more", seat(400, 100, 300), seat(300, 100, 200), 0, -100, -125},
        {"truncating divisions", seat(133, 0, 300, true), seat(100, 0, 200), 1, -41, -57},
        {"truncating after the fifth", seat(133, 0, 300, true, true), seat(100, 0, 200), 1, -8, -11},
    };
    for (const Case& c : cases) {
        const Seat seats[2] = {c.winner, c.loser};
        const Result result = CxMahoGameRound::scoreSeats(seats, 2, c.master);
        // The base amount is the plain difference in totals, whatever was declared and whoever is
        // master, so it can be computed here from the inputs alone.
        const int gap = seats[0].handScore + seats[0].komaScore - seats[1].handScore - seats[1].komaScore;
        EXPECT_EQ(result.winner, 0) << c.what;
        EXPECT_EQ(result.players[1].opesBase, -gap) << c.what;
        EXPECT_EQ(result.players[1].opesRated, c.rated) << c.what;
        EXPECT_EQ(result.players[1].opes, c.opes) << c.what;
        EXPECT_EQ(result.players[0].opesBase, gap) << c.what;
        EXPECT_EQ(result.players[0].opesRated, -c.rated) << c.what;
        EXPECT_EQ(result.players[0].opes, -c.opes) << c.what;
    }
}

TEST(RoundScoringTest, FourSeatsWithDeclarationsAndAMasterSumToZero) {
    // Totals 1200, 1100, 950, 600; seats 0 and 1 declared euphoria (50 %), seat 3 clausa; seat 2 is master.
    const Seat seats[4] = {seat(1000, 200, 395, true), seat(900, 200, 310, true), seat(800, 150, 280),
                           seat(500, 100, 210, false, true)};
    // Each euphoria adds a quarter to the loss of every losing seat, so seat 2 pays the 50 %
    // without declaring anything, whereas a losing seat's clausa cuts only its own loss. The
    // winner's rated gain is 150 + 375 + 180 = 705, and the master's extra 125 makes it 830 before
    // penalties.
    const Result result = CxMahoGameRound::scoreSeats(seats, 4, 2);
    ASSERT_EQ(result.winner, 0);
    struct Row {
        int base, rated, opes;
    };
    const Row rows[4] = {
        {950, 705 + 400, 830 + 400},  // the gaps; the rated gains; plus the 300 and 100 penalties
        {-100, -300 - 150, -300 - 150},
        {-250, -375, -500},      // the master: 250 + 125, and 250 + 250 with its bonus
        {-600, -180 - 100, -180 - 100},  // (600 + 300) / 5, then the clausa penalty
    };
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(result.players[s].opesBase, rows[s].base) << s;
        EXPECT_EQ(result.players[s].opesRated, rows[s].rated) << s;
        EXPECT_EQ(result.players[s].opes, rows[s].opes) << s;
        EXPECT_EQ(result.players[s].isWinner, s == 0);
        // The flag marks seats that tie on the top total, so a winner who is alone at the top does
        // not have it.
        EXPECT_EQ(result.players[s].isTop, 0);
    }
    expectSumsToZero(result, 4);
    EXPECT_EQ(result.isKomaWin, 0);
    EXPECT_EQ(result.isParadineWin, 0);
    EXPECT_TRUE(result.isScalingOpes());
}

// The totals are 500, 1000, 200 and 1000, so seats 1 and 3 tie, and level 350 beats 300. Both
// carry the top flag but only seat 3 is the winner, and since its hand score of 900 is also the
// highest, this is not a koma win.
TEST(RoundScoringTest, TiesOnTheTopTotalGoToTheHigherParadinLevel) {
    const Seat seats[4] = {seat(300, 200, 250), seat(800, 200, 300), seat(100, 100, 290),
                           seat(900, 100, 350)};
    const Result result = CxMahoGameRound::scoreSeats(seats, 4, 0);
    EXPECT_EQ(result.winner, 3);
    EXPECT_EQ(result.isParadineWin, 1);
    EXPECT_EQ(result.isKomaWin, 0);
    const uint8_t top[4] = {0, 1, 0, 1};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(result.players[s].isTop, top[s]) << s;
    EXPECT_EQ(result.players[1].opes, 0);  // no gap to the winner: the tie costs nothing
    EXPECT_EQ(result.players[1].isWinner, 0);
    expectSumsToZero(result, 4);
}

// The first case has totals 900, 800 and 200: seat 0 wins although its hand score of 500 is below
// seat 1's 600, so its koma score made the difference. The comparison includes equality, which the
// second case pins down.
TEST(RoundScoringTest, KomaWinWhenAnotherSeatHadAtLeastTheTopSeatsHandScore) {
    struct Case {
        const char* what;
        Seat seats[3];
        uint8_t komaWin;
    };
    const Case cases[] = {
        {"a lower hand score wins on koma",
         {seat(500, 400, 300), seat(600, 200, 200), seat(100, 100, 100)},
         1},
        {"an equal hand score counts", {seat(500, 400, 300), seat(500, 200, 200), seat(100, 100, 100)}, 1},
        {"the top hand score wins outright",
         {seat(700, 200, 300), seat(600, 200, 200), seat(100, 100, 100)},
         0},
    };
    for (const Case& c : cases) {
        const Result result = CxMahoGameRound::scoreSeats(c.seats, 3, kNoMaster);
        EXPECT_EQ(result.winner, 0) << c.what;
        EXPECT_EQ(result.isKomaWin, c.komaWin) << c.what;
        EXPECT_EQ(result.isParadineWin, 0) << c.what;
    }
}

// The answer depends on the amounts and not on whether a master or a declaration exists. The
// totals are 600, 599, 400 and 250: a master at seat 1 adds 1 / 2 = 0, one at seat 2 adds 200 / 2
// = 100, and a winning master at seat 0 takes an extra 200 / 4 = 50 from seat 2.
TEST(RoundScoringTest, ScalingOnlyWhenRatesOrBonusesChangeAnAmount) {
    // No declarations and a master only 1 behind: half of 1 truncates to nothing.
    const Seat quiet[4] = {seat(500, 100, 300), seat(499, 100, 200), seat(300, 100, 100), seat(200, 50, 90)};
    const Result plain = CxMahoGameRound::scoreSeats(quiet, 4, 1);
    EXPECT_FALSE(plain.isScalingOpes());
    expectSumsToZero(plain, 4);
    EXPECT_TRUE(CxMahoGameRound::scoreSeats(quiet, 4, 2).isScalingOpes());  // the master 200 behind
    EXPECT_TRUE(CxMahoGameRound::scoreSeats(quiet, 4, 0).isScalingOpes());  // the master wins
    EXPECT_FALSE(Result().isScalingOpes());
}

TEST(RoundScoringTest, OpesAlwaysSumToZero) {
    // The fixed seed gives the same stream of numbers on each run, so a failure can be repeated.
    std::mt19937 random(99);
    for (int trial = 0; trial < 2000; ++trial) {
        Seat seats[4];
        int top = -1;
        // The paradin levels fall in separate ranges, 10 to 99 for seat 0, 110 to 199 for seat 1
        // and so on, so two seats never share a level and every tie on the total has a clear
        // winner.
        for (int s = 0; s < 4; ++s) {
            // Small ranges so that ties and equal hand scores happen often.
            seats[s] =
                seat(static_cast<int>(random() % 8) * 50, static_cast<int>(random() % 4) * 25,
                     10 + 100 * s + static_cast<int>(random() % 90), random() % 4 == 0, random() % 5 == 0);
            top = std::max(top, seats[s].handScore + seats[s].komaScore);
        }
        const uint32_t master = random() % 4;
        const Result result = CxMahoGameRound::scoreSeats(seats, 4, master);
        expectSumsToZero(result, 4);
        // This has to stop the test on failure, because the next line uses the winner as an index.
        ASSERT_GE(result.winner, 0);
        EXPECT_EQ(result.players[result.winner].totalScore, top);
        int winners = 0;
        for (const auto& player : result.players) {
            winners += player.isWinner;
            if (!player.isWinner) {
                // Zero is allowed because a seat that ties on the total but loses on level has no
                // gap to pay, though its own declaration can still cost it a penalty.
                EXPECT_LE(player.opes, 0);
            }
        }
        EXPECT_EQ(winners, 1);
    }
}

// With a count of 0 the null pointer must not be read. The cleared winner and cell are -1 because
// 0 is a valid seat and a valid cell.
TEST(RoundScoringTest, NoSeatsGiveTheClearedResult) {
    const Result result = CxMahoGameRound::scoreSeats(nullptr, 0, 0);
    EXPECT_EQ(result.winner, -1);
    EXPECT_EQ(result.players[0].paradinCell, -1);
}

}  // namespace
