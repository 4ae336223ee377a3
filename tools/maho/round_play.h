// A whole round played headless by four computer players, turn by turn, with a record of it.
#pragma once

#include <cstdint>
#include <vector>

#include "game/match/maho_box.h"
#include "game/match/maho_game_round.h"

namespace maho_cli {

/// How one seat was dealt its box.
struct PlayedDeal {
    uint32_t seat = 0;
    bool proposed = false;  ///< false: nine koma from the top of the stock
    int32_t target = 0;     ///< the hand score the seat aimed for
    std::vector<int> ids;   ///< the hand-table entry it planned
    CxMahoBox proposal;     ///< what it asked for (cells it left empty are empty)
    CxMahoBox box;          ///< what it was dealt
};

/// One turn: the koma taken and what became of it, and any declaration.
struct PlayedTurn {
    enum Action { kPut, kDrop, kFeint };
    uint32_t seat = 0;
    CxMahoKoma taken;
    Action action = kDrop;
    int cell = -1;          ///< the cell exchanged (put) or pretended (feint)
    CxMahoKoma discarded;   ///< the koma that went to the discards
    int declared = 0;       ///< what the seat wanted to declare: 0 none, 1 euphoria, 2 clausa
    bool accepted = false;  ///< whether the declaration was allowed
    size_t stockLeft = 0;
};

/// The whole record of a played round.
struct PlayedRound {
    uint32_t roomId = 0;
    long seed = 0;
    uint32_t master = 0;
    std::vector<PlayedDeal> deals;  ///< in deal order: the computer seats first, seat 0 last
    std::vector<PlayedTurn> turns;
    CxMahoBox boxes[4];
    std::vector<int> hands[4];
    CxMahoGameRound::Result result;
};

/// Plays one round in a room: seat 0 and seats 1..3 are computer players (seat 0 with the
/// room's first fighter), dealt and played in the game's order. The seed fixes every random
/// source, so the same seed gives the same round. False for an unknown room.
bool playRound(uint32_t roomId, long seed, PlayedRound& out);

}  // namespace maho_cli
