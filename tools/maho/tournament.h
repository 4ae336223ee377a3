// Many games of one room played on all cores, summed per seat to study the balance of the room.
#pragma once

#include <cstdint>
#include <vector>

#include "game/match/maho_hand.h"
#include "tools/maho/game_play.h"

namespace maho_cli {

/// What to play.
struct TournamentOptions {
    uint32_t roomId = 0;
    uint32_t games = 0;
    long seed = 0;
    Seat0Player seat0 = Seat0Player::kFighter;
    unsigned jobs = 0;  ///< threads; 0: one per core
};

/// One seat's totals over the games.
struct TournamentSeat {
    int64_t opesSum = 0;  ///< final opes, summed
    uint64_t roundsWon = 0;
    uint64_t places[4] = {};  ///< games finished in place 1..4
    uint64_t euphoria = 0;    ///< rounds in which the seat declared euphoria
    uint64_t clausa = 0;
    uint64_t winningHands[kHandCount] = {};  ///< hands in the seat's box in the rounds it won
};

/// The totals of a tournament. Integer sums only, so the same options give the same report
/// whatever the number of threads and whichever thread played which game.
struct TournamentReport {
    uint32_t roomId = 0;
    uint32_t games = 0;
    uint64_t rounds = 0;
    long seed = 0;
    TournamentSeat seats[4];
    unsigned jobs = 0;  ///< threads used
};

/// The seed of game `index` of a tournament: `maho play-game --free --seed` with it plays the
/// same game.
long tournamentGameSeed(long seed, uint32_t index);

/// Plays the games, each on a fresh player with the room opened and funded, each on its own
/// progress and random state, spread over the threads. False for an unknown room.
bool playTournament(const TournamentOptions& options, TournamentReport& out);

}  // namespace maho_cli
