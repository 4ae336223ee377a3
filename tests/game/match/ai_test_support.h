// Helpers for tests of the computer players: a stand-in game and fighters built from values.
#pragma once

#include <cstdint>
#include <string>

#include "game/match/maho_game_info.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_room.h"

namespace testing_maho {

/// A game as the players see it, with every answer set by the test.
struct FakeGame : CxMahoGameInfo {
    uint32_t rounds = 3;
    uint32_t roundNo = 1;
    const CxMahoGameRound* round = nullptr;
    int32_t scores[4] = {5000, 5000, 5000, 5000};
    int32_t topOpes = 5000;

    uint32_t getRounds() const override { return rounds; }
    uint32_t getRoundNo() const override { return roundNo; }
    const CxMahoGameRound* getRound() const override { return round; }
    int32_t getScore(uint32_t seat) const override { return scores[seat]; }
    int32_t getTopOpes() const override { return topOpes; }
};

/// A fighter with the given values, named like a room's first opponent.
inline CxMahoFighter fighter(float keepRate, float targetScore, float targetSpread, float euphoriaScore,
                             float euphoriaSpread, float clausaScore, float clausaSpread) {
    CxMahoFighter f;
    f.name = "fighter_test_01";
    f.keepRate = keepRate;
    f.targetScore = targetScore;
    f.targetSpread = targetSpread;
    f.euphoriaScore = euphoriaScore;
    f.euphoriaSpread = euphoriaSpread;
    f.clausaScore = clausaScore;
    f.clausaSpread = clausaSpread;
    return f;
}

/// Takes and discards koma from a started round until the stock holds `count`.
inline void drainStockTo(CxMahoGameRound& round, size_t count) {
    while (round.getStock().size() > count) {
        round.takeKoma();
        round.dropKoma();
    }
}

}  // namespace testing_maho
