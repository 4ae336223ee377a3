// The gallery's table: four players and a round dealt through the rules, the seats, the stock and
// the dish, placed as a match places them, for the pages of the table's pieces. (The board itself
// plays the opening and the turns on its own pages.)
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/core/ref.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_player.h"

class CxUiBoxNode;
class CxUiMahoDish;
class CxUiMahoStack;

namespace eng {
class Layer;
}  // namespace eng

/// One page's table (owned by the page's content layer through `attach`). The round is started
/// and dealt from the 48-bit sequence as the page seeded it: the computer seats choose their boxes
/// first, the human gets the top of what is left.
class CxUiTableShowTable : public eng::Ref {
  public:
    static constexpr uint32_t kSeats = 4;
    /// The board's timings at normal speed: the pause between turn steps, the deal's koma delay.
    static constexpr float kStep = 0.24f;
    static constexpr float kDealDelay = 0.04f;
    /// The layer's z of the dish (beneath the stock, which stands on it) and the stock.
    static constexpr int kZStack = 2;
    static constexpr int kZStackStanding = 20;
    static constexpr int kZDish = 1;

    /// A dealt table of the room, kept alive by `layer` (as its user object) and built into it:
    /// the seats at their start places, their boxes filled (face down but the human's). None for
    /// an unknown room.
    static CxUiTableShowTable* attach(eng::Layer* layer, uint32_t roomId);
    bool init(eng::Layer* layer, uint32_t roomId);

    // --- Built on demand -------------------------------------------------------------------------
    /// The stock view at the board's place (centre, half size), not yet thrown.
    CxUiMahoStack* addStack();
    /// The dish at the left edge (hidden until `onStartRound`).
    CxUiMahoDish* addDish();

    // --- Places ----------------------------------------------------------------------------------
    /// Every seat at once at its playing place, the portraits shown, swaying; the human's hand
    /// list and match-state icons shown.
    void placePlaying();
    /// Every box open and rebuilt, every seat at its result place (the human at 0.75), every hand
    /// list shown, the round scored and the winner crowned.
    void placeResult();

    // --- The stock in play and a take ---------------------------------------------------------
    /// Throws the stock quickly and stands it up (no deal shown): the stock as it is in play. Call
    /// before `addStack`.
    void runStandingStock();
    /// The turn seat takes the top koma (flying from the standing stock to its place).
    void takeKoma();

    /// Refreshes the human seat's hand list and match-state icons from the round.
    void updateHuman();

    CxMahoGameRound* getRound() const { return round_.get(); }
    CxMahoPlayer* getPlayer(uint32_t seat) const { return players_[seat].get(); }
    CxUiBoxNode* getSeat(uint32_t seat) const { return seats_[seat]; }
    CxUiMahoStack* getStack() const { return stack_; }
    CxUiMahoDish* getDish() const { return dish_; }
    uint32_t getRoomId() const { return roomId_; }

    /// Where the taken koma leaves the standing stock, and where discards go (off screen, lower
    /// right), in the layer's space.
    static eng::Vec2 getStockTop();
    static eng::Vec2 getDiscardPoint();

  private:
    uint32_t roomId_ = 1;
    eng::Layer* layer_ = nullptr;  // the owner (not retained: it retains this)
    eng::RefPtr<CxMahoPlayer> players_[kSeats];
    eng::RefPtr<CxMahoGameRound> round_;
    CxUiBoxNode* seats_[kSeats] = {};  // children of the layer
    CxUiMahoStack* stack_ = nullptr;
    CxUiMahoDish* dish_ = nullptr;
};
