// A whole game played headless: seats 1..3 the room's fighters, seat 0 driven by a computer
// player in the human's place, booking into a progress of the caller's choosing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/match/maho_game_round.h"
#include "game/progress/game_entity_base.h"
#include "game/progress/maho_game.h"

class CxGameRecordWriter;

namespace maho_cli {

/// Who plays seat 0. It is always dealt as the human is (nine koma from the top of the stock)
/// and never feints.
enum class Seat0Player {
    kFighter,      ///< decides as the room's first fighter would, declarations included
    kHumanRandom,  ///< exchanges a random cell or drops, at even odds; never declares
};

/// The seat-0 player of a word ("fighter", "human-random"); false for any other word.
bool parseSeat0Player(const std::string& word, Seat0Player& out);

/// One finished round of a game.
struct PlayedGameRound {
    uint32_t roundNo = 0;
    uint32_t master = 0;
    CxMahoGameRound::Result result;
    std::vector<int> hands[4];
    bool euphoria[4] = {};
    bool clausa[4] = {};
    CxMahoGame::Record record;  ///< the game's record after the round
};

/// A whole game.
struct PlayedGame {
    uint32_t roomId = 0;
    long seed = 0;
    std::vector<PlayedGameRound> rounds;
    CxMahoGame::Record record;  ///< after the game: places and game rewards
    uint32_t ranking[4] = {};
};

/// Opens the room on the progress and tops its holdings up to the room's fee.
void openAndFundRoom(CxGameEntityBase& progress, uint32_t roomId);

/// Plays a game of four seats in the room, booking into `progress`. The seed fixes every random
/// source of the game, so the same seed on the same progress gives the same game; the random
/// sources are those of the calling thread only, so games may run on several threads at once.
/// Returns the room's startable state: 0 when the game was played, otherwise the reason it could
/// not start (nothing is then paid or booked). With a `recorder` the game is recorded through it,
/// told every step in the order the match screen tells it; its failures end nothing here (the
/// caller asks the recorder).
int playGame(CxGameEntityBase& progress, uint32_t roomId, long seed, Seat0Player seat0, PlayedGame& out,
             CxGameRecordWriter* recorder = nullptr);

}  // namespace maho_cli
