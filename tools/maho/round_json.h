// JSON forms of round results and played rounds shared by `maho round` and `maho play-round`.
#pragma once

#include <nlohmann/json.hpp>

#include "game/match/maho_game_round.h"
#include "tools/maho/round_play.h"

namespace maho_cli {

/// {"winner", "isKomaWin", "isParadineWin", "players": [ten fields per seat]} for `count` seats.
nlohmann::ordered_json resultToJson(const CxMahoGameRound::Result& result, uint32_t count);

/// A koma as [tribe, vocation, grade], or null for the empty koma.
nlohmann::ordered_json komaToJson(const CxMahoKoma& koma);

/// The whole record of a played round.
nlohmann::ordered_json playedRoundToJson(const PlayedRound& played);

/// The words of a turn's action and of a declaration.
const char* actionWord(PlayedTurn::Action action);
const char* declareWord(int declared);

}  // namespace maho_cli
