// The computer's box plans: layouts for line hands, grids for pattern hands, and the proposal.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/ref.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_seed_source.h"
#include "tests/game/match/ai_test_support.h"

namespace {

// Checks the boxes that CxMahoPlayerAi proposes from a shuffled stock. A test picks a seed through
// shuffledStock, which reseeds the random state the fixture has installed, so the shuffle and the
// builder after it draw from one repeatable stream. The proposal is then checked cell by cell, or
// completed by dealt and scored by handsOf. The last test goes through a player object instead,
// whose drawn target score decides the hand.
class SelectHandTest : public testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }

    // A shuffled full stock for a seed; the same seed then drives the builder.
    CxMahoKomaList shuffledStock(long seed) {
        // Assigned in place, because scopedRandom was built on this very member: the new seed must
        // reach the generator that the shuffle and the builder use.
        randomState = CxMahoRandom::State::fromSeed(seed);
        CxMahoKomaList stock;
        stock.rearrange();
        stock.shuffle();
        return stock;
    }

    // Declared before scopedRandom, since members are built in order and destroyed in reverse: the
    // state must exist before the scope takes it and outlive it.
    CxMahoRandom::State randomState = CxMahoRandom::State::fromSeed(1);
    CxMahoRandom::ScopedState scopedRandom{randomState};
};

// The proposal filled as a deal fills it: cells left empty get koma from the top of the stock.
CxMahoBox dealt(const CxMahoBox& proposal, const CxMahoKomaList& stock) {
    // A copy, so taking koma out leaves the caller's stock whole and still prevents dealing one
    // koma twice.
    CxMahoKomaList rest = stock;
    CxMahoBox box;
    // The proposed koma leave the stock first. If the empty cells were filled in the same pass, a
    // koma from the top could be one that a later cell asks for, and its search would fail.
    for (int cell = 0; cell < 9; ++cell) {
        if (!proposal.cells[cell].isCorrect()) continue;
        box.cells[cell] = rest.extract(rest.findKoma(proposal.cells[cell], CxMahoKoma::kGradeEqual));
    }
    for (CxMahoKoma& cell : box.cells) {
        if (cell.isCorrect()) continue;
        // The top of the stock is its back. A proposal with seven koma takes the last two koma
        // here, so the stock must hold at least as many as there are empty cells.
        cell = rest.back();
        rest.pop_back();
    }
    return box;
}

// One box can score several hands at once, so the result is a list of ids in which contains looks
// for the wanted one.
std::vector<int> handsOf(const CxMahoBox& box) {
    return CxMahoHandAnalyst::getHandList(CxMahoHandAnalyst::getHand(CxMahoHandAnalyst::getBoxState(box)));
}

bool contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

TEST_F(SelectHandTest, NoHandGivesTheEmptyBox) {
    const CxMahoKomaList stock = shuffledStock(3);
    EXPECT_EQ(CxMahoPlayerAi::selectHand_Base(stock, {kHandInvalid}), CxMahoBox());
    EXPECT_EQ(CxMahoPlayerAi::selectHand_Base(stock, {}), CxMahoBox());
    // Feudal beside the invalid id plans nothing, so a list with a real hand in it can still give
    // an empty box.
    EXPECT_EQ(CxMahoPlayerAi::selectHand_Base(stock, {kHandInvalid, kHandFeudal}), CxMahoBox());
}

TEST_F(SelectHandTest, NeverChangesTheStockItIsGiven) {
    for (const CxMahoPlayerAiHand::Hand& entry : CxMahoPlayerAiHand::ref()->getHandList()) {
        // The seed follows the entry's score, so a failing entry meets the same shuffle on the
        // next run.
        const CxMahoKomaList stock = shuffledStock(11 + entry.score);
        const CxMahoKomaList copy = stock;
        const CxMahoBox box = CxMahoPlayerAi::selectHand_Base(stock, entry.ids);
        EXPECT_EQ(stock, copy);
        // Every proposed koma comes from the stock, at most once.
        std::set<std::tuple<int, int, int>> seen;
        for (const CxMahoKoma& k : box.cells) {
            // Empty cells are left for the deal to fill and have no counterpart in the stock.
            if (!k.isCorrect()) continue;
            EXPECT_GE(stock.findKoma(k, CxMahoKoma::kGradeEqual), 0);
            // The insert reports false for a triple already present, so one koma proposed for two
            // cells fails here.
            EXPECT_TRUE(seen.insert({k.tribe, k.vocation, k.grade}).second);
        }
    }
}

TEST_F(SelectHandTest, MagicSquareLaysOutItsGrades) {
    // Each row, column and diagonal adds up to 15, as 8 + 1 + 6 or 8 + 5 + 2.
    const uint8_t shown[9] = {8, 1, 6, 3, 5, 7, 4, 9, 2};
    for (long seed : {1, 2, 3}) {
        const CxMahoBox box = CxMahoPlayerAi::selectHand_Base(shuffledStock(seed), {kHandMagicSquare});
        // Grades are stored from 0 and shown from 1: the first cell must hold a stored 7 to show
        // 8.
        for (int cell = 0; cell < 9; ++cell)
            EXPECT_EQ(box.cells[cell].grade + 1, shown[cell]) << "cell " << cell;
    }
}

TEST_F(SelectHandTest, RevoltNeverRepeatsATribeAndVocationPair) {
    for (long seed = 1; seed <= 30; ++seed) {
        const CxMahoKomaList stock = shuffledStock(seed);
        const CxMahoBox box = CxMahoPlayerAi::selectHand_Base(stock, {kHandRevolt});
        std::set<std::pair<int, int>> pairs;
        std::set<int> grades;
        for (const CxMahoKoma& k : box.cells) {
            ASSERT_TRUE(k.isCorrect()) << "seed " << seed;
            // Only the pair must be new; a tribe or a vocation alone may come back in another
            // cell.
            EXPECT_TRUE(pairs.insert({k.tribe, k.vocation}).second) << "seed " << seed;
            grades.insert(k.grade);
        }
        // All nine cells are filled at this point, so nine different grades mean that no grade
        // repeats.
        EXPECT_EQ(grades.size(), 9u) << "seed " << seed;
    }
}

TEST_F(SelectHandTest, MonarchWithFeudalPutsTheHighestGradeInTheCentre) {
    for (long seed = 1; seed <= 30; ++seed) {
        const CxMahoBox box =
            CxMahoPlayerAi::selectHand_Base(shuffledStock(seed), {kHandMonarch, kHandFeudal});
        // Grades count from 0, so 8 is the one shown as 9. Cells run row by row, which makes cell
        // 4 the centre.
        EXPECT_EQ(box.cells[4].grade, 8) << "seed " << seed;
        EXPECT_EQ(box.getMaxGradeIndex(), 4) << "seed " << seed;
        EXPECT_EQ(box.cells[4].vocation, 0);  // a general in the middle
    }
}

TEST_F(SelectHandTest, LineLayoutsShareTheirProperties) {
    for (long seed = 1; seed <= 20; ++seed) {
        // Three rows of one vocation each.
        const CxMahoBox guild = CxMahoPlayerAi::selectHand_Base(shuffledStock(seed), {kHandGuild3});
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(guild.cells[3 * row].vocation, guild.cells[3 * row + 1].vocation);
            EXPECT_EQ(guild.cells[3 * row].vocation, guild.cells[3 * row + 2].vocation);
        }
        // A group of seven or eight cells of one tribe and one grade cannot be filled (a tribe
        // holds four koma of a grade), so the group stops at its first miss.
        const CxMahoBox lineage = CxMahoPlayerAi::selectHand_Base(shuffledStock(seed), {kHandRural4});
        int sameTribe = 0;
        // Cell 0 counts itself, so at least six others must share its tribe.
        for (const CxMahoKoma& k : lineage.cells)
            sameTribe += k.isCorrect() && k.tribe == lineage.cells[0].tribe;
        EXPECT_GE(sameTribe, 7) << "seed " << seed;
    }
}

TEST_F(SelectHandTest, ProposalsRealiseTheirHand) {
    const int hands[] = {kHandDemos,       kHandMegaPolis, kHandCongress, kHandHisto,   kHandNation,
                         kHandSocial,      kHandUtopia,    kHandCapital,  kHandMonarch, kHandCrusade,
                         kHandMagicSquare, kHandQivAge,    kHandColosseum};
    for (int hand : hands) {
        int realised = 0;
        for (long seed = 1; seed <= 10; ++seed) {
            const CxMahoKomaList stock = shuffledStock(seed * 31);
            // The same stock goes to both calls, because dealt has to find each proposed koma in
            // it.
            realised += contains(handsOf(dealt(CxMahoPlayerAi::selectHand_Base(stock, {hand}), stock)), hand);
        }
        // One seed in ten may miss the hand; a second miss fails.
        EXPECT_GE(realised, 9) << "hand " << hand;
    }
}

TEST_F(SelectHandTest, RotationAndMirrorOnlyMoveTheBuiltBox) {
    for (long seed = 1; seed <= 10; ++seed) {
        const CxMahoKomaList stock = shuffledStock(seed);
        // Saved after the shuffle and put back before the second call, so both builds draw the
        // same numbers. Otherwise the second box could differ in more than its position.
        CxMahoRandom::State saved = randomState;
        const CxMahoBox base = CxMahoPlayerAi::selectHand_Base(stock, {kHandMagicSquare});
        randomState = saved;
        const CxMahoBox turned = CxMahoPlayerAi::selectHand_Rotate(stock, {kHandMagicSquare});
        bool symmetric = false;
        for (int turns = 0; turns < 4; ++turns) {
            for (bool mirrored : {false, true}) {
                // Each try starts from a fresh copy, since rotate and mirror change the box
                // itself. Four turns, each with and without the mirror, cover the eight symmetries
                // of a square.
                CxMahoBox candidate = base;
                candidate.rotate(turns);
                if (mirrored) candidate.mirror();
                symmetric |= candidate == turned;
            }
        }
        EXPECT_TRUE(symmetric) << "seed " << seed;
    }
}

TEST_F(SelectHandTest, SelectHandPlansFromTheDrawnTarget) {
    CxMahoSeedSource::ScopedSequence seeds(8);
    CxMahoPlayerAi* player = CxMahoPlayerAi::create();
    player->setup(1, testing_maho::fighter(0, 900, 300, 9999, 1, 0, 1));
    const CxMahoKomaList stock = shuffledStock(4);
    std::set<int32_t> targets;
    for (int i = 0; i < 50; ++i) {
        player->selectHand(stock, 0);
        targets.insert(player->getPlannedScore());
        EXPECT_EQ(player->getPlannedHand(),
                  CxMahoPlayerAiHand::ref()->getHandWithScore(player->getPlannedScore()));
    }
    // The set drops repeats, so at least 41 of the 50 targets must differ.
    EXPECT_GT(targets.size(), 40u);  // the target is drawn anew each time

    // A target below zero is raised to 0: hand 0, an empty proposal.
    player->setup(1, testing_maho::fighter(0, -5000, 10, 9999, 1, 0, 1));
    EXPECT_EQ(player->selectHand(stock, 0), CxMahoBox());
    EXPECT_EQ(player->getPlannedScore(), 0);
}

}  // namespace
