// The computer player: set-up from a fighter, the box plan, and the swap and declaration decisions.
#include "game/match/maho_player_ai.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "framework/app/text/string_resource.h"
#include "game/match/maho_game_info.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"
#include "game/match/maho_seed_source.h"

namespace {

// A normal draw truncated toward zero, never below 0.
int32_t drawScore(CxMahoSeedSource::Generator& generator, float mean, float spread) {
    // The negated test also catches a NaN spread, since std::normal_distribution requires a
    // positive one.
    if (!(spread > 0)) return std::max(0, static_cast<int32_t>(mean));  // a spread of 0 is the mean itself
    std::normal_distribution<double> normal(mean, spread);
    return std::max(0, static_cast<int32_t>(normal(generator)));
}

float drawUniform(CxMahoSeedSource::Generator& generator, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(generator);
}

}  // namespace

CxMahoPlayerAi::CxMahoPlayerAi() { CxMahoPlayerAi::clear(); }

CxMahoPlayerAi* CxMahoPlayerAi::create() { return eng::createAutoreleased<CxMahoPlayerAi>(); }

bool CxMahoPlayerAi::hasAi() const { return true; }

void CxMahoPlayerAi::clear() {
    // The base part also resets the avatar to the human one, so setup has to run again after a
    // clear.
    CxMahoPlayer::clear();
    keepRate_ = targetScore_ = targetSpread_ = 0;
    euphoriaScore_ = euphoriaSpread_ = clausaScore_ = clausaSpread_ = 0;
    plannedHand_ = CxMahoPlayerAiHand::Hand();
    plannedScore_ = 0;
}

void CxMahoPlayerAi::setup(int32_t seat, const CxMahoFighter& fighter) {
    // Must come first: for seat 0 the base call sets the human avatar and plate colour, which the
    // lines below replace.
    CxMahoPlayer::setup(seat, ccx::CCxGetStr(fighter.name));
    keepRate_ = fighter.keepRate;
    targetScore_ = fighter.targetScore;
    targetSpread_ = fighter.targetSpread;
    euphoriaScore_ = fighter.euphoriaScore;
    euphoriaSpread_ = fighter.euphoriaSpread;
    clausaScore_ = fighter.clausaScore;
    clausaSpread_ = fighter.clausaSpread;
    iconName_ = "gu_human01.png";
    // Each fighter keeps its own plate colour: its name key hashed, stretched, and darkened a little.
    const size_t hash = std::hash<std::string>{}(fighter.name);
    // The three lowest bytes of the hash become the three colour channels.
    const ccx::Color3B hashed(static_cast<uint8_t>((hash >> 16) & 0xFF),
                              static_cast<uint8_t>((hash >> 8) & 0xFF), static_cast<uint8_t>(hash & 0xFF));
    color_ = ccx::getMultipleColor3B(ccx::getChromaColor3B(hashed), ccx::Color3B(200, 200, 200));
}

// Draws a score around the fighter's target, looks up a planned hand for it and passes that hand's
// ids on with the stock. The score and hand stay in members after the call; the count is ignored.
CxMahoBox CxMahoPlayerAi::selectHand(const CxMahoKomaList& stock, int) {
    CxMahoSeedSource::Generator generator = CxMahoSeedSource::makeGenerator();
    plannedScore_ = drawScore(generator, targetScore_, targetSpread_);
    plannedHand_ = CxMahoPlayerAiHand::ref()->getHandWithScore(plannedScore_);
    return selectHand_Rotate(stock, plannedHand_.ids);
}

CxMahoBox CxMahoPlayerAi::selectHand_Rotate(const CxMahoKomaList& stock, const std::vector<int>& ids) {
    CxMahoBox box = selectHand_Base(stock, ids);
    // Four turns with or without a mirror give up to eight layouts of one plan. Both draws advance
    // the CxMahoRandom sequence that shuffle also uses, so adding or reordering draws changes what
    // follows.
    box.rotate(static_cast<int>(CxMahoRandom::next() % 4));
    if (CxMahoRandom::next() % 2 == 1) box.mirror();
    return box;
}

// Tries the taken koma in each of the nine cells and keeps the best result by score, then by
// force. The answer is false when no cell improves on the present box.
bool CxMahoPlayerAi::thinkSwap(const CxMahoBox& box, const CxMahoKoma& taken, CxMahoPos* posOut) {
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    const CxMahoBoxState current = CxMahoHandAnalyst::getBoxState(box);
    int bestScore = analyst->getHandScoreWithState(current);
    // A box already above the target is left alone with a probability of about keepRate_: 0.7
    // keeps it roughly seven times in ten. At or below the target no draw is made.
    if (bestScore > targetScore_) {
        CxMahoSeedSource::Generator generator = CxMahoSeedSource::makeGenerator();
        if (drawUniform(generator, 0, 1) <= keepRate_) return false;
    }
    int bestForce = getBoxStateForce(current);
    int bestCell = -1;
    for (int cell = 0; cell < CxMahoBox::kCellCount; ++cell) {  // row by row, left to right
        CxMahoBox candidate = box;
        candidate.cells[cell] = taken;
        const CxMahoBoxState state = CxMahoHandAnalyst::getBoxState(candidate);
        const int score = analyst->getHandScoreWithState(state);
        // A lower score is rejected whatever its force, so a swap never gives up points for
        // potential.
        if (score < bestScore) continue;
        const int force = getBoxStateForce(state);
        // Both comparisons are strict, so a full tie keeps the present box or the earlier cell.
        // From score 30 and force 100, a cell with 30 and 120 wins, and a later one with 40 and 60
        // replaces it.
        if (score > bestScore || force > bestForce) {
            bestScore = score;
            bestForce = force;
            bestCell = cell;
        }
    }
    if (bestCell < 0) return false;
    if (posOut) *posOut = CxMahoPos::fromIndex(bestCell);
    return true;
}

float CxMahoPlayerAi::getDeclareChance(int stockCount) {
    if (stockCount < kDeclareStockMin) return 0;
    // Falls from 1 at kDeclareStockMin to 0 at 140 koma above it. At 70 above, closeness is 0.5
    // and the fourth power returns 0.0625, so the chance stays small until the stock runs low.
    const float closeness =
        std::clamp(1.0f - static_cast<float>(stockCount - kDeclareStockMin) / 140.0f, 0.0f, 1.0f);
    const float squared = closeness * closeness;
    return squared * squared;
}

int CxMahoPlayerAi::thinkDeclare(const CxMahoBox& box, const CxMahoGameInfo& game) {
    if (game.getRounds() < 2) return kDeclareNone;
    const CxMahoGameRound* round = game.getRound();
    if (!round) return kDeclareNone;
    const int stockCount = static_cast<int>(round->getStock().size());
    if (stockCount < kDeclareStockMin) return kDeclareNone;
    const float chance = getDeclareChance(stockCount);
    // The box is only analysed once a draw says a declaration is considered at all.
    int score = -1;
    // A score of -1 means not analysed yet; both declaration tests then share the stored result.
    auto boxScore = [&] {
        if (score < 0) score = CxMahoHandAnalyst::ref()->getHandScoreInBox(box);
        return score;
    };

    CxMahoSeedSource::Generator generator = CxMahoSeedSource::makeGenerator();
    // A chance under 0.1 can never pass, and 0.55 passes about half the time. The score threshold
    // is drawn only after this test succeeds. Euphoria is tried first, so it wins when both
    // declarations would qualify.
    if (chance >= drawUniform(generator, 0.1f, 1.0f) &&
        boxScore() >= drawScore(generator, euphoriaScore_, euphoriaSpread_))
        return kDeclareEuphoria;
    // In the last round only the leader still thinks of clausa: it would only cost the others.
    const bool lastRound = game.getRoundNo() == game.getRounds();
    // The seat test comes first because -1 cast to unsigned would become a huge seat number.
    if (!lastRound || (seat_ >= 0 && game.getScore(static_cast<uint32_t>(seat_)) == game.getTopOpes())) {
        // The chance must reach at least 0.8 here, which confines clausa to stocks within 7 koma
        // of the minimum. Unlike euphoria, it wants a box scoring at or below the drawn threshold.
        if (chance >= drawUniform(generator, 0.8f, 1.0f) &&
            boxScore() <= drawScore(generator, clausaScore_, clausaSpread_))
            return kDeclareClausa;
    }
    return kDeclareNone;
}

// Rates how far a box's lines agree, including partial matches, which lets thinkSwap choose
// between boxes of equal score.
int CxMahoPlayerAi::getBoxStateForce(const CxMahoBoxState& boxState) {
    struct Weights {
        int vocation, tribe, grade, magic;
    };
    static constexpr Weights kLine{8, 9, 10, 11};
    static constexpr Weights kDiagonal{7, 12, 0, 11};
    static constexpr Weights kCorner{5, 12, 0, 0};
    int force = 0;
    for (int entry = 0; entry < 12; ++entry) {
        // Entries 0 to 5 use the line weights, 6 and 7 the diagonal weights, and 8 to 11 the
        // corner weights.
        const Weights& w = entry < 6 ? kLine : entry < 8 ? kDiagonal : kCorner;
        const CxMahoMatchState& s = boxState.states[entry];
        // Main values are in range for full boxes; an empty cell would count as agreeing with nothing.
        const int vocations =
            s.mainVocation < CxMahoKoma::kVocationCount ? s.vocationCounts[s.mainVocation] : 1;
        const int tribes = s.mainTribe < CxMahoKoma::kTribeCount ? s.tribeCounts[s.mainTribe] : 1;
        const int grades = s.mainGrade < CxMahoKoma::kGradeCount ? s.gradeCounts[s.mainGrade] : 1;
        // Subtracting 1 makes a lone value worth nothing, a pair one weight and three alike two. A
        // line with three equal tribes, two equal vocations and no shared grade gives 18 + 8 + 0 =
        // 26 before any magic sum.
        force += w.vocation * (vocations - 1) + w.tribe * (tribes - 1) + w.grade * (grades - 1) +
                 w.magic * s.isMagicSum;
    }
    // A centre koma of vocation 0 and grade 5 to 8 adds 10 to 16. The kNone test is needed because
    // 255 would also pass the lower bound.
    const CxMahoKoma& centre = boxState.box.cells[4];
    if (centre.vocation == 0 && centre.grade >= 5 && centre.grade != CxMahoKoma::kNone)
        force += 2 * centre.grade;
    return force;
}
