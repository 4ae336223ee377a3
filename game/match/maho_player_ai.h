// A computer player: plans the box it asks to be dealt, decides swaps and declarations.
#pragma once

#include <cstdint>
#include <vector>

#include "game/match/maho_player.h"
#include "game/match/maho_player_ai_hand.h"
#include "game/match/maho_room.h"

/// A computer seat tuned by a room's fighter. Every decision draws from a fresh generator seeded
/// through `CxMahoSeedSource`; box layouts, rotations and feints draw from `CxMahoRandom`.
class CxMahoPlayerAi : public CxMahoPlayer {
public:
    /// Below this many koma in the stock no declaration is considered.
    static constexpr int kDeclareStockMin = 40;

    /// A cleared computer player, marked for automatic release.
    static CxMahoPlayerAi* create();
    /// Prefer `create()`; constructing directly leaves the reference with the caller.
    CxMahoPlayerAi();

    bool hasAi() const override;
    /// The human clear, and every fighter value 0.
    void clear() override;
    /// Draws a target hand score, looks the nearest entry up in the hand table and builds a box
    /// for it from the stock (which it does not change). `count` is not used.
    CxMahoBox selectHand(const CxMahoKomaList& stock, int count) override;
    /// Keeps a satisfying box with the fighter's keep rate; otherwise looks for the cell whose
    /// exchange with the taken koma raises the hand score most (the force breaks ties).
    bool thinkSwap(const CxMahoBox& box, const CxMahoKoma& taken, CxMahoPos* posOut) override;
    /// Declares euphoria on strong boxes and clausa on weak ones, late in rounds of longer games.
    int thinkDeclare(const CxMahoBox& box, const CxMahoGameInfo& game) override;

    /// The seat, the fighter's display name (from the string table) and its seven values; the
    /// plate colour comes from the hash of the fighter's name key.
    void setup(int32_t seat, const CxMahoFighter& fighter);

    /// `selectHand_Base`, then a random number of quarter turns and, on an odd draw, a mirror.
    static CxMahoBox selectHand_Rotate(const CxMahoKomaList& stock, const std::vector<int>& ids);
    /// A box laid out for one hand, or for a base hand and its partner, from a copy of the stock.
    /// Cells it cannot fill stay empty.
    static CxMahoBox selectHand_Base(const CxMahoKomaList& stock, const std::vector<int>& ids);
    /// How close the analysed box is to hands: weighted counts of agreeing koma in its triples.
    static int getBoxStateForce(const CxMahoBoxState& boxState);
    /// The chance that a declaration is considered with this many koma in the stock: 0 below
    /// 40, 1 at 40, falling off as the fourth power towards the start of a round.
    static float getDeclareChance(int stockCount);

    /// The hand-table entry and the target score of the last `selectHand`.
    const CxMahoPlayerAiHand::Hand& getPlannedHand() const { return plannedHand_; }
    int32_t getPlannedScore() const { return plannedScore_; }

    float getKeepRate() const { return keepRate_; }
    float getTargetScore() const { return targetScore_; }
    float getTargetSpread() const { return targetSpread_; }
    float getEuphoriaScore() const { return euphoriaScore_; }
    float getEuphoriaSpread() const { return euphoriaSpread_; }
    float getClausaScore() const { return clausaScore_; }
    float getClausaSpread() const { return clausaSpread_; }

private:
    float keepRate_ = 0;
    float targetScore_ = 0;
    float targetSpread_ = 0;
    float euphoriaScore_ = 0;
    float euphoriaSpread_ = 0;
    float clausaScore_ = 0;
    float clausaSpread_ = 0;
    CxMahoPlayerAiHand::Hand plannedHand_;
    int32_t plannedScore_ = 0;
};
