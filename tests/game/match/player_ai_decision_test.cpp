// The computer's swap and declaration decisions, and the box force that breaks swap ties.
#include <gtest/gtest.h>

#include "engine/core/ref.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_seed_source.h"
#include "tests/game/match/ai_test_support.h"
#include "tests/game/match/box_fixture.h"

namespace {

using testing_maho::box;
using testing_maho::fighter;
using testing_maho::koma;

class PlayerAiDecisionTest : public testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }

    CxMahoPlayerAi* playerWith(const CxMahoFighter& values) {
        CxMahoPlayerAi* player = CxMahoPlayerAi::create();
        player->setup(1, values);
        return player;
    }
    CxMahoSeedSource::ScopedSequence seeds{2024};
};

TEST_F(PlayerAiDecisionTest, ForceWeighsAgreeingKomaInEveryTriple) {
    // One tribe and one vocation, nine grades: every triple agrees twice in tribe and vocation.
    // Rows and columns 6 x (8 x 2 + 9 x 2) plus two magic sums, diagonals 2 x (7 x 2 + 12 x 2 + 11),
    // corners 4 x (5 x 2 + 12 x 2); the centre (grade 5) is too low for the general bonus.
    EXPECT_EQ(CxMahoPlayerAi::getBoxStateForce(
                  CxMahoHandAnalyst::getBoxState(box("Gg1 Gg2 Gg3 / Gg4 Gg5 Gg6 / Gg7 Gg8 Gg9"))),
              6 * 34 + 2 * 11 + 2 * 49 + 4 * 34);
}

TEST_F(PlayerAiDecisionTest, ForceAddsTwiceTheGradeOfAHighGeneralInTheCentre) {
    // Every other cell is a farmer, so a general or a warrior in the centre agrees with the same
    // koma: only the centre bonus differs.
    struct Case {
        const char* centre;
        int bonus;
    };
    for (const Case c : {Case{"9", 16}, Case{"6", 10}, Case{"5", 0}, Case{"1", 0}}) {
        const std::string grade = c.centre;
        const auto force = [&](const char* vocation) {
            return CxMahoPlayerAi::getBoxStateForce(CxMahoHandAnalyst::getBoxState(
                box("Gf1 Rf2 Pf3 / Yf4 C" + std::string(vocation) + grade + " Gf5 / Rf6 Pf7 Yf8")));
        };
        EXPECT_EQ(force("g") - force("w"), c.bonus) << "centre shown " << grade;
    }
}

TEST_F(PlayerAiDecisionTest, SwapTakesTheCellThatRaisesTheHandScoreMost) {
    CxMahoPlayerAi* player = playerWith(fighter(0, 10000, 1, 9999, 1, 0, 1));
    struct Case {
        const char* what;
        const char* cells;
        const char* taken;
        bool put;
        CxMahoPos pos;
    };
    const Case cases[] = {
        {"a better hand", "Cg2 Rf2 Gm1 / Cg7 Yf2 Gg5 / Yw6 Cf1 Cw2", "Cg5", true, {0, 2}},
        {"equal best scores: the higher force wins even when later",
         "Yg2 Gw1 Rg9 / Rm7 Pg2 Cg7 / Cm5 Rw8 Gm4",
         "Pm6",
         true,
         {1, 2}},
        {"equal best scores in cells 0 and 4: the force picks 4",
         "Yf3 Yf5 Gw5 / Rm4 Rf7 Gw6 / Pg8 Pw5 Gg9",
         "Cf5",
         true,
         {1, 1}},
        {"a full tie keeps the earlier cell", "Pm2 Pw1 Gm7 / Yf2 Cf5 Yw5 / Cm9 Pf5 Rg4", "Cf6", true, {1, 0}},
        {"no better score, only cell (2, 1) raises the force",
         "Yw5 Pw6 Pw4 / Rf7 Cg4 Yg3 / Pw7 Pf7 Rf5",
         "Gm6",
         true,
         {2, 1}},
        {"nothing improves", "Pf9 Cg2 Yf5 / Cf2 Gg9 Cm2 / Gw4 Cf9 Yf2", "Gw7", false, {-1, -1}},
    };
    for (const Case& c : cases) {
        CxMahoPos pos(-1, -1);
        EXPECT_EQ(player->thinkSwap(box(c.cells), koma(c.taken), &pos), c.put) << c.what;
        EXPECT_EQ(pos, c.pos) << c.what;
    }
}

TEST_F(PlayerAiDecisionTest, SatisfiedFighterKeepsItsBoxAtItsKeepRate) {
    // The box scores 40, above the target of 10; putting the taken koma in cell 6 would score 250.
    const CxMahoBox current = box("Cg2 Rf2 Gm1 / Cg7 Yf2 Gg5 / Yw6 Cf1 Cw2");
    const CxMahoKoma taken = koma("Cg5");
    struct Case {
        float keepRate;
        float targetScore;
        double expectedKeep;
    };
    for (const Case c : {Case{0.95f, 10, 0.95}, Case{0.5f, 10, 0.5}, Case{0, 10, 0}, Case{1, 40, 0}}) {
        CxMahoPlayerAi* player = playerWith(fighter(c.keepRate, c.targetScore, 1, 9999, 1, 0, 1));
        const int trials = 4000;
        int kept = 0;
        for (int i = 0; i < trials; ++i) {
            CxMahoPos pos;
            if (!player->thinkSwap(current, taken, &pos)) ++kept;
            else EXPECT_EQ(pos, CxMahoPos(0, 2));
        }
        // A box at its target (40, not above it) is never kept, whatever the keep rate.
        EXPECT_NEAR(static_cast<double>(kept) / trials, c.expectedKeep, 0.025)
            << "keep rate " << c.keepRate << ", target " << c.targetScore;
    }
}

TEST_F(PlayerAiDecisionTest, DeclarationChanceRisesAsTheStockRunsOut) {
    EXPECT_FLOAT_EQ(CxMahoPlayerAi::getDeclareChance(40), 1.0f);
    EXPECT_NEAR(CxMahoPlayerAi::getDeclareChance(41), 0.9717, 0.0005);
    EXPECT_NEAR(CxMahoPlayerAi::getDeclareChance(60), 0.5398, 0.0005);
    EXPECT_NEAR(CxMahoPlayerAi::getDeclareChance(144), 0.00437, 0.0001);
    EXPECT_FLOAT_EQ(CxMahoPlayerAi::getDeclareChance(180), 0.0f);
    EXPECT_FLOAT_EQ(CxMahoPlayerAi::getDeclareChance(39), 0.0f);
    EXPECT_FLOAT_EQ(CxMahoPlayerAi::getDeclareChance(0), 0.0f);
}

class DeclareTest : public PlayerAiDecisionTest {
protected:
    void SetUp() override {
        round = CxMahoGameRound::create();
        round->startRound(4, 0, -1);
        game.round = round.get();
    }

    // The share of calls answering `answer` with this many koma left in the stock.
    double shareOf(CxMahoPlayerAi* player, size_t stockCount, int answer, int trials = 4000) {
        if (round->getStock().size() < stockCount) round->startRound(4, 0, -1);
        testing_maho::drainStockTo(*round, stockCount);
        int hits = 0;
        for (int i = 0; i < trials; ++i) hits += player->thinkDeclare(strongBox, game) == answer;
        return static_cast<double>(hits) / trials;
    }

    CxMahoRandom::State randomState = CxMahoRandom::State::fromSeed(5);
    CxMahoRandom::ScopedState scopedRandom{randomState};
    eng::RefPtr<CxMahoGameRound> round;
    testing_maho::FakeGame game;
    const CxMahoBox strongBox = box("Gg8 Gg1 Gg6 / Gg3 Gg5 Gg7 / Gg4 Gg9 Gg2");  // 3650
};

TEST_F(DeclareTest, EuphoriaFollowsTheChanceLateInTheRound) {
    // Euphoria mean 0: the box is always strong enough, so only the chance decides. The uniform
    // draw lies in [0.1, 1), so a chance p declares with probability (p - 0.1) / 0.9.
    CxMahoPlayerAi* player = playerWith(fighter(0, 0, 1, 0, 1, -9999, 1));
    EXPECT_NEAR(shareOf(player, 60, CxMahoPlayer::kDeclareEuphoria), (0.5398 - 0.1) / 0.9, 0.03);
    EXPECT_NEAR(shareOf(player, 41, CxMahoPlayer::kDeclareEuphoria), (0.9717 - 0.1) / 0.9, 0.02);
    EXPECT_EQ(shareOf(player, 40, CxMahoPlayer::kDeclareEuphoria), 1.0);
    EXPECT_EQ(shareOf(player, 39, CxMahoPlayer::kDeclareNone), 1.0);
}

TEST_F(DeclareTest, ClausaNeedsAChanceAboveItsHigherDraw) {
    // Euphoria out of reach and clausa mean far above any box: the draw in [0.8, 1) decides.
    CxMahoPlayerAi* player = playerWith(fighter(0, 0, 1, 99999, 1, 99999, 1));
    EXPECT_NEAR(shareOf(player, 41, CxMahoPlayer::kDeclareClausa), (0.9717 - 0.8) / 0.2, 0.03);
    EXPECT_EQ(shareOf(player, 60, CxMahoPlayer::kDeclareNone), 1.0);  // 0.54 never reaches 0.8
}

TEST_F(DeclareTest, StrongAndWeakBoxesAgainstTheThresholds) {
    // At 40 koma the chance is 1: only the drawn thresholds decide.
    CxMahoPlayerAi* player = playerWith(fighter(0, 0, 1, 3000, 1, 3000, 1));
    EXPECT_EQ(shareOf(player, 40, CxMahoPlayer::kDeclareEuphoria, 200), 1.0);
    CxMahoPlayerAi* cautious = playerWith(fighter(0, 0, 1, 4000, 1, 3000, 1));
    EXPECT_EQ(shareOf(cautious, 40, CxMahoPlayer::kDeclareNone, 200), 1.0);  // 3650: too weak and too strong
}

TEST_F(DeclareTest, NoDeclarationsInSingleRoundGames) {
    CxMahoPlayerAi* player = playerWith(fighter(0, 0, 1, 0, 1, 99999, 1));
    game.rounds = 1;
    EXPECT_EQ(shareOf(player, 40, CxMahoPlayer::kDeclareNone, 200), 1.0);
    game.round = nullptr;
    game.rounds = 3;
    EXPECT_EQ(player->thinkDeclare(strongBox, game), CxMahoPlayer::kDeclareNone);
}

TEST_F(DeclareTest, InTheLastRoundOnlyTheLeaderConsidersClausa) {
    CxMahoPlayerAi* player = playerWith(fighter(0, 0, 1, 99999, 1, 99999, 1));
    game.rounds = 3;
    game.roundNo = 3;
    game.scores[1] = 4800;
    game.topOpes = 5200;
    EXPECT_EQ(shareOf(player, 40, CxMahoPlayer::kDeclareNone, 500), 1.0);
    game.scores[1] = 5200;
    EXPECT_EQ(shareOf(player, 40, CxMahoPlayer::kDeclareClausa, 500), 1.0);
    game.roundNo = 2;  // not the last round: behind or not, clausa is considered
    game.scores[1] = 4800;
    EXPECT_EQ(shareOf(player, 40, CxMahoPlayer::kDeclareClausa, 500), 1.0);
}

TEST_F(DeclareTest, FarmFightersPracticallyNeverDeclare) {
    const CxMahoRoom::Room& farm = *CxMahoRoom::getWithId(6);
    const CxMahoBox nothing = box("Gg1 Rw2 Pm1 / Rm2 Pg1 Gw3 / Pw3 Gm3 Rg2");  // no hand: 0 opes
    const CxMahoBox oneLine = box("Cg2 Rf2 Gm1 / Cg7 Yf2 Gg5 / Yw6 Cf1 Cw2");  // 40 opes
    testing_maho::drainStockTo(*round, 40);
    for (const CxMahoFighter& values : farm.fighters) {
        CxMahoPlayerAi* player = playerWith(values);
        for (int i = 0; i < 300; ++i) {
            // The room's own single round: never, even on an empty box.
            game.rounds = static_cast<uint32_t>(farm.rounds);
            EXPECT_EQ(player->thinkDeclare(nothing, game), CxMahoPlayer::kDeclareNone);
            // Were there more rounds: euphoria needs about 9999 opes, clausa a box under about 1.
            game.rounds = 2;
            EXPECT_EQ(player->thinkDeclare(strongBox, game), CxMahoPlayer::kDeclareNone);
            EXPECT_EQ(player->thinkDeclare(oneLine, game), CxMahoPlayer::kDeclareNone);
        }
    }
}

}  // namespace
