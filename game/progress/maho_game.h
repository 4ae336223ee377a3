// One game in one room: the fee, the players, the rounds, the declaration rules, the running
// scores, the rewards of every round and of the game, and the final ranking.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "game/match/maho_game_info.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_player.h"
#include "game/match/maho_reward.h"
#include "game/match/maho_room.h"

class CxGameEntityBase;

/// A game of four seats: seat 0 the human, seats 1..3 the room's fighters. It pays and books
/// through a progress object: the one of `CxGameEntity::ref()` unless it was created with its own.
/// The match screen drives it: `startGame`, then for every round `startRound`, the turns,
/// `endRound`; after the last round `endGame`.
class CxMahoGame : public eng::Ref, public CxMahoGameInfo {
  public:
    static constexpr uint32_t kMaxPlayers = CxMahoGameRound::kMaxPlayers;
    static constexpr uint32_t kNone = static_cast<uint32_t>(-1);
    static constexpr int32_t kStartingOpes = 5000;
    /// Opes a seat needs to declare euphoria, and clausa.
    static constexpr int32_t kEuphoriaOpes = 300;
    static constexpr int32_t kClausaOpes = 100;
    /// Koma the stock must still hold for any declaration.
    static constexpr size_t kDeclareStockMin = 40;

    /// What `getRoomStartableState` answers.
    enum StartableState : int {
        kStartable = 0,
        kCannotStart = 1,  ///< no such room or record, or a wrong number of seats
        kLackCoin = 2,
        kLackTicket = 3,
        kLackBtally = 4,
        kLocked = 5,
    };

    /// Scores and rewards of the game.
    struct Record {
        /// One seat's entry.
        struct Seat {
            int32_t score = 0;
            int32_t prevScore = 0;  ///< score before the last round
            int32_t roundsWon = 0;
            int32_t place = 0;  ///< 1..4, set by endGame
            CxMahoReward roundReward;
            CxMahoReward gameReward;

            bool operator==(const Seat&) const = default;
        };

        int32_t lastWinner = -1;  ///< winner of the last finished round
        Seat seats[kMaxPlayers];

        Record() { clear(); }
        /// No winner yet, every entry zero.
        void clear();
        /// The highest score of the entries, never below 0.
        int32_t getTopOpes() const;
    };

    /// A cleared game that books into `CxGameEntity::ref()`, marked for automatic release.
    static CxMahoGame* create();
    /// A cleared game that pays from and books into `progress`, which must outlive it.
    static CxMahoGame* create(CxGameEntityBase* progress);
    /// Prefer `create()`; constructing directly leaves the reference with the caller.
    CxMahoGame();
    ~CxMahoGame() override;
    bool init();
    bool init(CxGameEntityBase* progress);

    /// Releases the round and the players; no room, no seats, no master, a cleared record.
    void clear();

    /// 0 when a game of `playerCount` seats can start in the room on the progress of
    /// `CxGameEntity::ref()`, else the reason (`StartableState`).
    static int getRoomStartableState(uint32_t playerCount, uint32_t roomId);
    /// The same on a given progress.
    static int getRoomStartableState(const CxGameEntityBase& progress, uint32_t playerCount, uint32_t roomId);

    /// Sets the game up: pays the fee, draws the first master, creates the players. False, with
    /// nothing paid, when the room cannot be started or a game is already set up.
    bool startGame(uint32_t playerCount, uint32_t roomId);
    /// Creates and starts the next round (its master: the drawn one, then the last winner), and
    /// counts it. None before `startGame`.
    CxMahoGameRound* startRound();
    /// Scores the current round, moves the scores and sets every seat's round reward.
    void endRound();
    /// Ranks the seats and sets every seat's place and game reward.
    void endGame();

    /// Neither declaration made yet in this round, the stock still holds 40 koma, and 300 opes.
    bool isEuphoriable(uint32_t seat) const;
    /// The same with 100 opes.
    bool isClausable(uint32_t seat) const;
    /// A game of 2 or more rounds, euphoria still allowed, and this the last turn cycle with it.
    bool isLastEuphoria(uint32_t seat) const;
    /// Records the declaration when allowed; false otherwise.
    bool setEuphoria(uint32_t seat);
    bool setClausa(uint32_t seat);

    // What the players may read of the game.
    uint32_t getRounds() const override { return rounds_; }
    uint32_t getRoundNo() const override { return roundNo_; }
    const CxMahoGameRound* getRound() const override { return round_.get(); }
    int32_t getScore(uint32_t seat) const override;
    int32_t getTopOpes() const override { return record_.getTopOpes(); }

    /// The current round, for the screen that plays its turns.
    CxMahoGameRound* getRound() { return round_.get(); }
    uint32_t getRoomId() const { return roomId_; }
    const std::string& getRoomName() const { return roomName_; }
    uint32_t getPlayerCount() const { return playerCount_; }
    /// The master of the next round to be created (of the current one once it is started).
    uint32_t getMaster() const { return master_; }
    /// The seat's player, or none.
    CxMahoPlayer* getPlayer(uint32_t seat) const;
    const Record& getRecord() const { return record_; }
    /// Seats in order of final place, filled by `endGame`.
    const uint32_t* getRanking() const { return ranking_; }
    CxGameEntityBase* getProgress() const { return progress_; }

    /// The record for tools and tests that set up a position (as `CxMahoGameRound::setBox` does
    /// for boxes); play changes it only through the game's own steps.
    Record& editRecord() { return record_; }

    /// The hand score a round winner needs for a btally in a room of a difficulty (0..5); rooms
    /// of other difficulties never give one (-1).
    static int32_t getBtallyThreshold(int32_t difficulty);
    /// What a round gives a seat with this result in the room: experience from its total and the
    /// opes it won, scaled by the room's level; a btally for a strong winning hand in rooms
    /// without a btally fee; no experience from player level 11 on.
    static CxMahoReward getRoundReward(const CxMahoGameRound::PlayerResult& result,
                                       const CxMahoRoom::Room& room, int playerLevel);
    /// What the game gives a seat that finished in `place` (1..4) with `score` opes: the place's
    /// coins, the ticket of the first, and experience from the rounds, the place and the opes won.
    static CxMahoReward getGameReward(int32_t place, int32_t score, const CxMahoRoom::Room& room,
                                      int playerLevel);

  private:
    bool isDeclarable(uint32_t seat, int32_t opesNeeded) const;
    void rankSeats();

    CxGameEntityBase* progress_ = nullptr;
    eng::RefPtr<CxMahoGameRound> round_;
    uint32_t roomId_ = kNone;
    std::string roomName_;
    uint32_t playerCount_ = 0;
    uint32_t master_ = kNone;
    uint32_t rounds_ = 0;
    uint32_t roundNo_ = 0;
    eng::RefPtr<CxMahoPlayer> players_[kMaxPlayers];
    Record record_;
    uint32_t ranking_[kMaxPlayers] = {};
};
