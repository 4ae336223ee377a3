// The round engine: start, deals, turns, time and the whole course of a round.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/core/ref.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"
#include "tests/game/match/box_fixture.h"

namespace {

using testing_maho::box;
using testing_maho::koma;

// Gives each test a round that is created but not started, with the random draws coming from a
// state seeded with 77, so that the shuffled stock is the same on every run. The order of the
// members matters: scopedRandom is built from randomState, and C++ constructs members from top to
// bottom, so the state has to stand first.
class GameRoundTest : public testing::Test {
protected:
    void SetUp() override { round = CxMahoGameRound::create(); }
    void TearDown() override {
        round.reset();
        eng::AutoreleasePool::current().drain();
    }

    CxMahoRandom::State randomState = CxMahoRandom::State::fromSeed(77);
    CxMahoRandom::ScopedState scopedRandom{randomState};
    eng::RefPtr<CxMahoGameRound> round;
};

// Turns a koma into a tuple that std::set can order. Two koma with the same three fields give one
// entry, so comparing the size of a set with the number of koma put in reveals duplicates.
std::tuple<int, int, int> key(const CxMahoKoma& k) { return {k.tribe, k.vocation, k.grade}; }

TEST_F(GameRoundTest, CreatedEmptyAndStartedWithAShuffledFullStock) {
    EXPECT_EQ(round->getTurn(), CxMahoGameRound::kNone);
    EXPECT_EQ(round->getMaster(), CxMahoGameRound::kNone);
    EXPECT_EQ(round->getPlayerCount(), 0u);
    EXPECT_TRUE(round->getTaken().isEmpty());
    EXPECT_EQ(round->getResult().winner, -1);
    EXPECT_EQ(round->getResult().players[3].paradinCell, -1);

    round->startRound(4, 2, -1);
    EXPECT_EQ(round->getTurn(), 2u);
    EXPECT_EQ(round->getMaster(), 2u);
    // One koma for each mix of 5 tribes, 4 vocations and 9 grades makes 5 * 4 * 9 = 180.
    ASSERT_EQ(round->getStock().size(), 180u);
    std::set<std::tuple<int, int, int>> distinct;
    for (const CxMahoKoma& k : round->getStock()) distinct.insert(key(k));
    EXPECT_EQ(distinct.size(), 180u);
    CxMahoKomaList ordered;
    ordered.rearrange();
    // A shuffle could in principle give back the sorted order; the fixed seed makes the outcome
    // repeatable.
    EXPECT_NE(round->getStock(), ordered);
    for (uint32_t seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(round->getPlayer(seat).timeLeft, -1);
        EXPECT_TRUE(round->getPlayer(seat).box.cells[0].isEmpty());
    }
    EXPECT_TRUE(round->isRemainTurnTime());
}

TEST_F(GameRoundTest, DealsTakeTheTopOfTheStockIntoCellsInOrder) {
    round->startRound(4, 0, -1);
    // A copy and not a reference, because the deal shrinks the stock it is compared with.
    const CxMahoKomaList before = round->getStock();
    round->dealKoma(0);
    // The top of the stock is the end of the list: cell 0 gets index 179 and cell 8 gets index
    // 171, which leaves 171 koma.
    for (int cell = 0; cell < 9; ++cell) EXPECT_EQ(round->getPlayer(0).box.cells[cell], before[179 - cell]);
    EXPECT_EQ(round->getStock().size(), 171u);
}

TEST_F(GameRoundTest, ProposedKomaAreExtractedAndTheRestComesFromTheTop) {
    round->startRound(4, 0, -1);
    round->dealKoma(2);
    // Seat 2 is dealt first so that this koma has left the stock. Each koma exists once, so the
    // proposal below asks for one that can't be found there.
    const CxMahoKoma dealtElsewhere = round->getPlayer(2).box.cells[5];
    const CxMahoKomaList before = round->getStock();

    CxMahoBox proposal;  // empty cells except three
    proposal.cells[1] = before[0];       // the bottom of the stock
    proposal.cells[4] = dealtElsewhere;  // no longer in the stock
    proposal.cells[7] = before[100];
    round->dealKoma(1, proposal);

    const CxMahoBox& dealt = round->getPlayer(1).box;
    EXPECT_EQ(dealt.cells[1], before[0]);
    EXPECT_EQ(dealt.cells[7], before[100]);
    // The other cells, the one whose koma was gone included, in cell order from the top.
    const int fromTop[] = {0, 2, 3, 4, 5, 6, 8};
    // Two of the proposed koma are found, which leaves seven cells. With 171 koma before the deal,
    // cell 0 gets before[170], cell 2 gets before[169] and cell 4, fourth in the row, gets
    // before[167].
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dealt.cells[fromTop[i]], before[before.size() - 1 - i]) << fromTop[i];
    EXPECT_EQ(round->getStock().size(), before.size() - 9);
    EXPECT_EQ(round->getStock().findKoma(before[100], CxMahoKoma::kGradeEqual), -1);
}

TEST_F(GameRoundTest, AnEmptyProposalDealsLikeTheTopOfTheStock) {
    round->startRound(4, 0, -1);
    eng::RefPtr<CxMahoGameRound> twin = CxMahoGameRound::create();
    CxMahoRandom::State sameState = CxMahoRandom::State::fromSeed(77);
    {
        // The twin shuffles with its own state from the same seed. With the fixture's state,
        // already advanced by the first shuffle, it would get a different order.
        CxMahoRandom::ScopedState again(sameState);
        twin->startRound(4, 0, -1);
    }
    ASSERT_EQ(round->getStock(), twin->getStock());
    round->dealKoma(1, CxMahoBox());
    twin->dealKoma(1);
    EXPECT_EQ(round->getPlayer(1).box, twin->getPlayer(1).box);
    EXPECT_EQ(round->getStock(), twin->getStock());
}

TEST_F(GameRoundTest, PutExchangesAndDiscardsTheOldKomaDropDiscardsTheTaken) {
    round->startRound(4, 1, -1);
    for (uint32_t seat = 0; seat < 4; ++seat) round->dealKoma(seat);
    const CxMahoBox before = round->getPlayer(1).box;

    round->takeKoma();
    // Copied while it is still held, since putKoma leaves the taken koma empty.
    const CxMahoKoma first = round->getTaken();
    round->putKoma(4);
    EXPECT_EQ(round->getPlayer(1).box.cells[4], first);
    ASSERT_EQ(round->getPlayer(1).dropped.size(), 1u);
    EXPECT_EQ(round->getPlayer(1).dropped.back(), before.cells[4]);
    EXPECT_TRUE(round->getTaken().isEmpty());

    round->takeKoma();
    const CxMahoKoma second = round->getTaken();
    round->putKoma(CxMahoPos(2, 1));  // cell 5
    EXPECT_EQ(round->getPlayer(1).box.cells[5], second);
    EXPECT_EQ(round->getPlayer(1).dropped.back(), before.cells[5]);

    round->takeKoma();
    const CxMahoKoma third = round->getTaken();
    round->dropKoma();
    EXPECT_EQ(round->getPlayer(1).dropped.back(), third);
    EXPECT_EQ(round->getPlayer(1).dropped.size(), 3u);

    // Without a taken koma nothing moves: a box never receives an empty cell.
    round->putKoma(0);
    round->dropKoma();
    EXPECT_EQ(round->getPlayer(1).dropped.size(), 3u);
    EXPECT_TRUE(round->getPlayer(1).box.isFull());
}

TEST_F(GameRoundTest, TurnsWrapFromTheLastSeat) {
    round->startRound(4, 2, -1);
    const uint32_t expected[] = {3, 0, 1, 2, 3};
    for (uint32_t seat : expected) {
        round->turnPlayer();
        EXPECT_EQ(round->getTurn(), seat);
    }
    // With three players seat 2 is the last, so the wrap must follow the player count of this
    // round: 2 goes to 0, where four players gave 3.
    round->startRound(3, 2, -1);
    round->turnPlayer();
    EXPECT_EQ(round->getTurn(), 0u);
}

TEST_F(GameRoundTest, TimeRunsOutForTheTurnSeatOnlyAndMattersOnlyForSeatZero) {
    round->startRound(4, 0, 10);
    round->updateTurnTime(7);
    EXPECT_FLOAT_EQ(round->getPlayer(0).timeLeft, 3);
    EXPECT_FLOAT_EQ(round->getPlayer(1).timeLeft, 10);
    EXPECT_TRUE(round->isRemainTurnTime());
    // 3 - 5 would be -2. The stop at 0 matters because a negative time means an untimed seat, and
    // the turn would then seem to have time left.
    round->updateTurnTime(5);
    EXPECT_FLOAT_EQ(round->getPlayer(0).timeLeft, 0);  // never below 0
    EXPECT_FALSE(round->isRemainTurnTime());

    round->turnPlayer();
    EXPECT_TRUE(round->isRemainTurnTime());  // seat 0 is out of time, but it is seat 1's turn
    round->updateTurnTime(20);
    EXPECT_FLOAT_EQ(round->getPlayer(1).timeLeft, 0);
    EXPECT_TRUE(round->isRemainTurnTime());  // a computer seat's clock never stops the turn

    round->startRound(4, 0, -1);  // untimed: negative time never counts as running out
    round->updateTurnTime(5);
    EXPECT_TRUE(round->isRemainTurnTime());
}

TEST_F(GameRoundTest, DeclarationsAddUpPerSeat) {
    round->startRound(4, 0, -1);
    EXPECT_EQ(round->getEuphoriaAddRate(), 0);
    round->setEuphoria(1);
    round->setEuphoria(3);
    // Seat 3 declares a second time. The rate of 50 stands for two declaring seats, so the repeat
    // adds nothing.
    round->setEuphoria(3);
    round->setClausa(2);
    EXPECT_EQ(round->getEuphoriaAddRate(), 50);
    EXPECT_EQ(round->getClausaPlayerNum(), 1);
    round->initKomaStock();  // clears the seats
    EXPECT_EQ(round->getEuphoriaAddRate(), 0);
    EXPECT_EQ(round->getClausaPlayerNum(), 0);
}

TEST_F(GameRoundTest, AWholeRoundLastsOneHundredFortyFourTurnsAndLosesNoKoma) {
    round->startRound(4, 3, -1);
    for (uint32_t seat = 1; seat < 4; ++seat) round->dealKoma(seat, CxMahoBox());
    round->dealKoma(0);
    int turns = 0;
    // The loop ends after the play that follows the last take, before the turn passes. Four boxes
    // of nine leave 180 - 36 = 144 koma, one per turn, but only 143 passes: (3 + 143) % 4 = 2.
    while (true) {
        round->takeKoma();
        ++turns;
        // Both ways of playing put one koma on the seat's discards, the taken one or the one it
        // replaces, so each turn moves the total by one from the stock to the discards.
        if (turns % 3 == 0) round->dropKoma();
        else round->putKoma(turns % 9);
        if (round->getStock().empty()) break;
        round->turnPlayer();
    }
    EXPECT_EQ(turns, 144);
    EXPECT_EQ(round->getTurn(), 2u);  // 143 passes from seat 3
    std::set<std::tuple<int, int, int>> seen;
    size_t count = 0;
    for (uint32_t seat = 0; seat < 4; ++seat) {
        const CxMahoGameRound::Player& player = round->getPlayer(seat);
        EXPECT_TRUE(player.box.isFull());
        for (const CxMahoKoma& k : player.box.cells) seen.insert(key(k)), ++count;
        for (const CxMahoKoma& k : player.dropped) seen.insert(key(k)), ++count;
    }
    // 36 koma in the boxes and 144 discards. The count alone would miss one koma lost and another
    // doubled, so the number of distinct ones is checked too.
    EXPECT_EQ(count, 180u);
    EXPECT_EQ(seen.size(), 180u);

    round->endRound();
    const CxMahoGameRound::Result& result = round->getResult();
    ASSERT_GE(result.winner, 0);
    int sum = 0;
    for (const auto& player : result.players) sum += player.opes;
    EXPECT_EQ(sum, 0);
}

TEST_F(GameRoundTest, EndRoundScoresTheBoxesWithHandAnalysis) {
    round->startRound(4, 0, -1);
    const CxMahoBox boxes[4] = {
        box("Gg1 Rw2 Pm1 / Rm2 Pg1 Gw3 / Pw3 Gm3 Rg2"),  // nothing
        box("Yg8 Yg1 Yg6 / Yg3 Yg5 Yg7 / Yg4 Yg9 Yg2"),  // qiv_age, 3650
        box("Cf1 Rf1 Pf1 / Rm1 Pm3 Cw2 / Pw1 Cg1 Rg1"),
        box("Gw4 Rw5 Pw6 / Rf6 Pf4 Gf9 / Pm8 Gm8 Rw9"),
    };
    for (uint32_t seat = 0; seat < 4; ++seat) round->setBox(seat, boxes[seat]);
    round->setClausa(0);
    round->endRound();

    const CxMahoGameRound::Result& result = round->getResult();
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    EXPECT_EQ(result.winner, 1);
    for (uint32_t seat = 0; seat < 4; ++seat) {
        const CxMahoGameRound::PlayerResult& r = result.players[seat];
        // The round's figures are compared with the analyst's answers for the same boxes, so this
        // loop checks that endRound passes them on; fixed numbers follow for seat 1.
        EXPECT_EQ(r.handScore, analyst->getHandScoreInBox(boxes[seat])) << seat;
        EXPECT_EQ(r.komaScore, CxMahoHandAnalyst::getKomasScoreInBox(boxes[seat])) << seat;
        EXPECT_EQ(r.totalScore, r.handScore + r.komaScore);
        int cell = -1;
        EXPECT_EQ(r.paradinLevel, CxMahoHandAnalyst::getParadinLevelInBox(boxes[seat], &cell));
        EXPECT_EQ(r.paradinCell, cell);
    }
    EXPECT_EQ(result.players[1].handScore, 3650);
    EXPECT_EQ(result.players[1].isWinner, 1);
    EXPECT_EQ(result.players[1].isTop, 0);  // alone at the top
    // Seat 0 declared clausa: a fifth of its gap (less the master's half on top), then 100 more.
    const int gap = result.players[1].totalScore - result.players[0].totalScore;
    // With these boxes seat 1 has 3650 + 207 = 3857 and seat 0 has 0 + 141, a gap of 3716. Adding
    // half gives 5574, a fifth of that is 1114 after integer division, and the result is -1214.
    EXPECT_EQ(result.players[0].opes, -((gap + gap * 50 / 100) * 20 / 100) - 100);
    EXPECT_EQ(round->getHandList(1), std::vector<int>{kHandQivAge});
}

}  // namespace
