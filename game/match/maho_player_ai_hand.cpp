// The computer's hand table: single hands and combinations, sorted and smoothed.
#include "game/match/maho_player_ai_hand.h"

#include <algorithm>

#include "game/match/maho_hand_analyst.h"

namespace {

// A base hand and the partners it is combined with; each partner gives one two-hand entry.
struct Combination {
    int base;
    std::vector<int> partners;
};

const Combination kCombinations[] = {
    {kHandNation, {kHandCapital, kHandCrusade}},
    {kHandFederal, {kHandCapital, kHandMonarch, kHandCrusade}},
    {kHandTriskele, {kHandCapital, kHandMonarch, kHandCrusade}},
    {kHandCorridor, {kHandCapital, kHandMonarch, kHandCrusade}},
    {kHandConquest, {kHandCapital, kHandMonarch, kHandCrusade}},
    {kHandEnclave, {kHandMonarch, kHandCrusade}},
    {kHandNation, {kHandFeudal, kHandVolvo, kHandMagicSquare}},
    {kHandTriskele, {kHandFeudal, kHandVolvo, kHandMagicSquare}},
    {kHandCorridor, {kHandFeudal, kHandVolvo, kHandMagicSquare}},
    {kHandConquest, {kHandFeudal, kHandVolvo, kHandMagicSquare}},
    {kHandEnclave, {kHandFeudal, kHandVolvo, kHandMagicSquare}},
    {kHandFederal, {kHandHisto, kHandSocial}},
    {kHandTriskele, {kHandHisto, kHandSocial}},
    {kHandCorridor, {kHandHisto}},
    {kHandConquest, {kHandHisto}},
    {kHandEnclave, {kHandHisto}},
    {kHandHisto, {kHandFeudal, kHandVolvo, kHandMagicSquare}},
    {kHandCapital, {kHandFeudal, kHandVolvo, kHandMagicSquare}},
    {kHandMonarch, {kHandFeudal, kHandVolvo}},
    {kHandCrusade, {kHandFeudal}},
    {kHandCapital, {kHandSocial}},
};

}  // namespace

CxMahoPlayerAiHand* CxMahoPlayerAiHand::ref() {
    static CxMahoPlayerAiHand* table = [] {
        auto* built = new CxMahoPlayerAiHand();  // one reference, kept for the whole process
        built->setup();
        return built;
    }();
    return table;
}

void CxMahoPlayerAiHand::setup() {
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    hands_.clear();
    for (const CxMahoHandAnalyst::HandDesc& desc : analyst->getHandDescList())
        hands_.push_back(Hand{{desc.id}, desc.score, 0});
    for (const Combination& combination : kCombinations) {
        const int base = analyst->getHandScore(combination.base);
        for (int partner : combination.partners) {
            const int other = analyst->getHandScore(partner);
            // Two hands together are worth a tenth more than apart.
            hands_.push_back(
                Hand{{combination.base, partner}, base + other + (10 * (other + base)) / 100, 0});
        }
    }
    // Stable, so entries of equal score keep the order above and the lookup is the same everywhere.
    std::stable_sort(hands_.begin(), hands_.end(),
                     [](const Hand& a, const Hand& b) { return a.score < b.score; });

    // Each inner entry takes the mean of five scores around it: positions before the first count
    // as nothing, positions past the last repeat the last score; the first and last keep theirs.
    const int count = static_cast<int>(hands_.size());
    std::vector<int32_t> scores(count);
    for (int i = 0; i < count; ++i) scores[i] = hands_[i].score;
    auto valueAt = [&](int k) { return k < 0 ? 0 : k >= count ? scores[count - 1] : scores[k]; };
    for (int i = 0; i < count; ++i) {
        hands_[i].smoothedScore = scores[i];
        if (i == 0 || i == count - 1) continue;
        int32_t sum = 0;
        for (int k = i - 2; k <= i + 2; ++k) sum += valueAt(k);
        hands_[i].smoothedScore = sum / 5;
    }
}

CxMahoPlayerAiHand::Hand CxMahoPlayerAiHand::getHandWithScore(int32_t target) const {
    for (auto it = hands_.rbegin(); it != hands_.rend(); ++it)
        if (it->smoothedScore <= target) return *it;
    return Hand();
}
