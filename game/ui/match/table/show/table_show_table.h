// The gallery's table: four players and a round dealt through the rules, the seats, the stock and
// the dish, and the board's steps (deal, stand-up, takes, puts and discards) played on them so that
// the pages show the views as a match drives them.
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
    /// The board's timings at normal speed: the pause between turn steps, the deal's koma delay and
    /// flight, the put and discard times.
    static constexpr float kStep = 0.24f;
    static constexpr float kDealDelay = 0.04f;
    static constexpr float kDealFlight = 0.7f;
    static constexpr float kPutTime = 0.4f;
    static constexpr float kDropSelfTime = 0.3f;
    /// The layer's z of the dish (beneath the stock, which stands on it), the stock and a computer's
    /// discards.
    static constexpr int kZStack = 2;
    static constexpr int kZStackStanding = 20;
    static constexpr int kZDiscard = 21;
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

    // --- The board's steps -----------------------------------------------------------------------
    /// Introduces the players, throws the stock, deals the nine koma of every seat from it, stands
    /// the stock up and moves the seats into play, as the board does at normal speed.
    void runOpening();
    /// Throws the stock quickly and stands it up (no deal shown): the stock as it is in play. Call
    /// before `addStack`.
    void runStandingStock();
    /// The turn seat takes the top koma (flying from the standing stock to its place).
    void takeKoma();
    /// The turn seat puts the taken koma into `cell` (the old one is discarded), or drops it.
    void putKoma(const CxMahoPos& cell);
    void dropKoma();
    /// A computer seat's turn as the board decides it: its player's choice (with a fixed decision
    /// seed), a feint shown as a put, or a discard.
    void playComputerTurn(uint32_t decisionSeed);
    /// Passes the turn on.
    void turnPlayer();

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
    /// The deal from the thrown stock (after the throw), then the stand-up and the move into play.
    void runDeal();
    void runLocate();
    void swapOpponent(const CxMahoPos& cell, bool put);

    uint32_t roomId_ = 1;
    eng::Layer* layer_ = nullptr;  // the owner (not retained: it retains this)
    eng::RefPtr<CxMahoPlayer> players_[kSeats];
    eng::RefPtr<CxMahoGameRound> round_;
    CxUiBoxNode* seats_[kSeats] = {};  // children of the layer
    CxUiMahoStack* stack_ = nullptr;
    CxUiMahoDish* dish_ = nullptr;
};
