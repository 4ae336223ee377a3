// What a player may read of the game it sits in when it decides whether to declare.
#pragma once

#include <cstdint>

class CxMahoGameRound;

/// The read-only face of a game that the players consult. The game implements it; tools that
/// play rounds without a whole game provide their own.
class CxMahoGameInfo {
public:
    virtual ~CxMahoGameInfo() = default;
    /// Rounds in the whole game.
    virtual uint32_t getRounds() const = 0;
    /// Rounds started so far (the current round included).
    virtual uint32_t getRoundNo() const = 0;
    /// The current round, or none.
    virtual const CxMahoGameRound* getRound() const = 0;
    /// Opes a seat holds.
    virtual int32_t getScore(uint32_t seat) const = 0;
    /// The highest score over the seats, never below 0.
    virtual int32_t getTopOpes() const = 0;
};
