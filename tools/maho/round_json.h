// JSON forms of round results and played rounds shared by `maho round` and `maho play-round`.
#pragma once

#include <nlohmann/json.hpp>

#include "game/match/maho_game_round.h"
#include "game/record/game_record_json.h"
#include "tools/maho/round_play.h"

namespace maho_cli {

// The result and koma forms are the game record's, so that a record holds what `maho round`
// answers.
using CxGameRecordJson::komaToJson;
using CxGameRecordJson::resultToJson;

/// The whole record of a played round.
nlohmann::ordered_json playedRoundToJson(const PlayedRound& played);

/// The words of a turn's action and of a declaration.
const char* actionWord(PlayedTurn::Action action);
const char* declareWord(int declared);

}  // namespace maho_cli
