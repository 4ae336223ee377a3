// One round of a game: the stock, the taken koma, each seat's box and discards, turns, time,
// declarations, and the scoring at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "game/match/maho_box.h"
#include "game/match/maho_hand.h"
#include "game/match/maho_koma.h"

/// A round. It checks nothing about the caller: the game and the match screen call its operations
/// in order (start, computer deals then the human's, then take and put or drop each turn, passing
/// the turn until the stock is empty, then `endRound`). Boxes stay full: a cell is only ever
/// exchanged with the taken koma.
class CxMahoGameRound : public eng::Ref {
public:
    static constexpr uint32_t kMaxPlayers = 4;
    static constexpr uint32_t kNone = static_cast<uint32_t>(-1);
    /// Percent added to the winner's gains by each euphoria declared in the round.
    static constexpr int kEuphoriaRatePerSeat = 25;

    /// One seat of the round.
    struct Player {
        CxMahoBox box;
        CxMahoKomaList dropped;  ///< discarded this round, in discard order
        float timeLeft = 0;
        uint8_t isEuphoria = 0;
        uint8_t isClausa = 0;

        /// Empties the box and the discards, zeroes the time and both flags.
        void clear();
    };

    /// What one seat scored and how many opes it wins (positive) or loses (negative).
    struct PlayerResult {
        int32_t handScore = 0;
        int32_t komaScore = 0;
        int32_t totalScore = 0;
        int32_t opesBase = 0;   ///< before rates
        int32_t opesRated = 0;  ///< after the euphoria rate, the clausa cut and declaration penalties
        int32_t opes = 0;       ///< as opesRated plus the master bonus: what the seat's score changes by
        int32_t paradinLevel = 0;
        int32_t paradinCell = -1;
        uint8_t isWinner = 0;
        uint8_t isTop = 0;  ///< shared the top total with another seat

        bool operator==(const PlayerResult&) const = default;
    };

    /// The outcome of a round.
    struct Result {
        int32_t winner = -1;
        uint8_t isKomaWin = 0;      ///< one seat alone had the top total, but not the top hand score alone
        uint8_t isParadineWin = 0;  ///< the top total was shared; the paradin level decided
        PlayerResult players[kMaxPlayers];

        Result() { clear(); }
        void clear();
        /// True when any seat's opes differ from its opesBase (rates or bonuses applied).
        bool isScalingOpes() const;
    };

    /// What the scoring needs of one seat: its box measures and its declarations.
    struct SeatScore {
        int32_t handScore = 0;
        int32_t komaScore = 0;
        int32_t paradinLevel = 0;
        int32_t paradinCell = -1;
        bool isEuphoria = false;
        bool isClausa = false;
    };

    /// A new round (no seats, no master), marked for automatic release.
    static CxMahoGameRound* create();
    bool init();

    /// Sets the seats and the master (who plays first), builds and shuffles the full stock, and
    /// gives every seat the time limit (0 or less: untimed).
    void startRound(uint32_t playerCount, uint32_t master, float turnTimeLimit);
    /// Empties the taken koma, rebuilds the ordered stock of 180 and clears the seats.
    void initKomaStock();
    /// Shuffles the stock again.
    void shuffleKomaStock();
    /// Deals the top nine koma of the stock into cells 0..8 of an empty box.
    void dealKoma(uint32_t seat);
    /// Deals the koma a computer seat proposed, where the stock still has them, and fills every
    /// other cell from the top of the stock. The seat's box must be empty.
    void dealKoma(uint32_t seat, const CxMahoBox& proposal);
    /// Takes the top koma of a non-empty stock.
    void takeKoma();
    /// Exchanges the taken koma with a cell of the turn seat's box; the old koma is discarded.
    void putKoma(int cell);
    void putKoma(const CxMahoPos& pos) { putKoma(pos.getIndex()); }
    /// Discards the taken koma.
    void dropKoma();
    /// Passes the turn to the next seat, wrapping to seat 0.
    void turnPlayer();
    /// Spends time of the turn seat; its time never goes below 0.
    void updateTurnTime(float dt);
    /// False only when the round is timed, it is seat 0's turn and seat 0 has no time left.
    bool isRemainTurnTime() const;

    /// Records a declaration; eligibility is the game's to check.
    void setEuphoria(uint32_t seat);
    void setClausa(uint32_t seat);
    /// 25 percent per seat that declared euphoria.
    int getEuphoriaAddRate() const;
    int getClausaPlayerNum() const;

    CxMahoBoxState getBoxState(uint32_t seat) const;
    CxMahoHand getHand(uint32_t seat) const;
    std::vector<int> getHandList(uint32_t seat) const;

    /// Scores every box and settles the opes into the result.
    void endRound();
    /// The settlement of `endRound` on given seat scores: top total, winner, flags and opes.
    static Result scoreSeats(const SeatScore* seats, uint32_t playerCount, uint32_t master);

    /// Replaces a seat's box, for tools and tests that score boxes of their choosing.
    void setBox(uint32_t seat, const CxMahoBox& box) { players_[seat].box = box; }
    /// Replaces the stock (its end is the top), for tools that replay a recorded round: right
    /// after `startRound`, in place of its shuffle, before the deals.
    void setStock(const CxMahoKomaList& stock) { stock_ = stock; }

    uint32_t getPlayerCount() const { return playerCount_; }
    uint32_t getTurn() const { return turn_; }
    uint32_t getMaster() const { return master_; }
    float getTurnTimeLimit() const { return turnTimeLimit_; }
    const CxMahoKomaList& getStock() const { return stock_; }
    const CxMahoKoma& getTaken() const { return taken_; }
    const Player& getPlayer(uint32_t seat) const { return players_[seat]; }
    const Result& getResult() const { return result_; }

private:
    uint32_t playerCount_ = 0;
    uint32_t turn_ = kNone;
    uint32_t master_ = kNone;
    float turnTimeLimit_ = 0;
    CxMahoKomaList stock_;
    CxMahoKoma taken_;
    Player players_[kMaxPlayers];
    Result result_;
};
