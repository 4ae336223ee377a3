// The computer's hand table: entries, order, smoothing and the lookup by target score.
#include <gtest/gtest.h>

#include <set>

#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_player_ai_hand.h"

namespace {

using Hand = CxMahoPlayerAiHand::Hand;

// Every test here reads the one list owned by the shared instance, by reference, so indexes and
// pointers taken from it in one test refer to the same entries throughout.
const std::vector<Hand>& table() { return CxMahoPlayerAiHand::ref()->getHandList(); }

// The set compares whole id vectors, order included, so 98 distinct keys for 98 entries proves
// that no entry repeats. Single hands must carry exactly the analyst's score, while entries with
// more ids are left to the tenth-bonus test below.
TEST(PlayerAiHandTest, HoldsEverySingleHandAndTheCombinationsInScoreOrder) {
    const std::vector<Hand>& hands = table();
    ASSERT_EQ(hands.size(), 98u);
    std::set<std::vector<int>> ids;
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    for (size_t i = 0; i < hands.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(hands[i - 1].score, hands[i].score) << i;
        }
        ids.insert(hands[i].ids);
        if (hands[i].ids.size() == 1) {
            EXPECT_EQ(hands[i].score, analyst->getHandScore(hands[i].ids[0]));
        }
    }
    EXPECT_EQ(ids.size(), 98u);  // no entry twice
    for (int id = 0; id < kHandCount; ++id) EXPECT_TRUE(ids.count({id})) << id;
    EXPECT_TRUE(ids.count({kHandCapital, kHandSocial}));
    EXPECT_TRUE(ids.count({kHandCrusade, kHandFeudal}));
    EXPECT_FALSE(ids.count({kHandCrusade, kHandVolvo}));
    EXPECT_EQ(hands.front().ids, std::vector<int>{kHandInvalid});
    EXPECT_EQ(hands.front().smoothedScore, 0);
}

// The match depends on the order of the ids, so callers must pass them as the table stores them.
// The result points into the table itself and is nullptr when there is no match, hence the
// ASSERT_NE before each use.
const Hand* find(const std::vector<int>& ids) {
    for (const Hand& hand : table())
        if (hand.ids == ids) return &hand;
    return nullptr;
}

TEST(PlayerAiHandTest, CombinationsAreWorthATenthMore) {
    const Hand* triskeleCrusade = find({kHandTriskele, kHandCrusade});
    ASSERT_NE(triskeleCrusade, nullptr);
    EXPECT_EQ(triskeleCrusade->score, 450 + 900 + 135);
    const Hand* nationSquare = find({kHandNation, kHandMagicSquare});
    ASSERT_NE(nationSquare, nullptr);
    EXPECT_EQ(nationSquare->score, 700 + 753 + 145);  // a tenth of 1453, truncated
}

// The averages use the raw scores and truncate. For example, raw scores 0, 40, 40 and 50 at the
// start would give entry 1 the value 130 / 5 = 26, not 130 / 4 = 32.
TEST(PlayerAiHandTest, SmoothingAveragesFiveNeighboursAndKeepsTheEnds) {
    const std::vector<Hand>& h = table();
    const size_t last = h.size() - 1;
    EXPECT_EQ(h[0].smoothedScore, h[0].score);
    EXPECT_EQ(h[last].smoothedScore, h[last].score);
    // Before the first entry counts as nothing, but the sum is still divided by five.
    EXPECT_EQ(h[1].smoothedScore, (h[0].score + h[1].score + h[2].score + h[3].score) / 5);
    EXPECT_EQ(h[2].smoothedScore, (h[0].score + h[1].score + h[2].score + h[3].score + h[4].score) / 5);
    EXPECT_EQ(h[50].smoothedScore, (h[48].score + h[49].score + h[50].score + h[51].score + h[52].score) / 5);
    // Past the last entry, the last score repeats.
    EXPECT_EQ(h[last - 1].smoothedScore,
              (h[last - 3].score + h[last - 2].score + h[last - 1].score + 2 * h[last].score) / 5);
}

TEST(PlayerAiHandTest, LookupTakesTheHighestEntryAtOrBelowTheTarget) {
    const std::vector<Hand>& hands = table();
    const CxMahoPlayerAiHand* lookup = CxMahoPlayerAiHand::ref();
    EXPECT_EQ(lookup->getHandWithScore(0).ids, std::vector<int>{kHandInvalid});
    EXPECT_EQ(lookup->getHandWithScore(1'000'000), hands.back());
    // The first entry has a smoothed score of 0, so nothing qualifies below zero and the reply has
    // no ids at all, which differs from the kHandInvalid entry returned for 0.
    EXPECT_TRUE(lookup->getHandWithScore(-1).ids.empty());
    for (int target : {1, 39, 40, 250, 600, 1485, 2000, 3650, 4000}) {
        const Hand found = lookup->getHandWithScore(target);
        EXPECT_LE(found.smoothedScore, target);
        size_t index = 0;
        while (!(hands[index] == found)) ++index;
        // The comparison uses the smoothed score, not the raw one. Every later entry must lie
        // strictly above the target, so among equal smoothed scores the last entry has to be the
        // one returned.
        for (size_t later = index + 1; later < hands.size(); ++later)
            EXPECT_GT(hands[later].smoothedScore, target) << "target " << target << ": entry " << later;
    }
}

}  // namespace
