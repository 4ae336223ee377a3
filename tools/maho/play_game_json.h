// The JSON lines of `maho play-game`: one per round and one for the whole game.
#pragma once

#include <nlohmann/json.hpp>

#include "game/progress/game_entity_record.h"
#include "game/record/game_record_json.h"
#include "tools/maho/game_play.h"

namespace maho_cli {

/// {"type": "round", "roundNo", "master", "result", "seats": [...]} for one finished round.
nlohmann::ordered_json roundLineJson(const PlayedGameRound& round);

/// {"type": "game", "room", "seed", "ranking", "seats": [...], "player": {...}, "record": {...}}:
/// the end of the game and the player's progress after it (the game record's line and the seed).
nlohmann::ordered_json gameLineJson(const PlayedGame& game, const CxGameEntityRecord& progress);

/// {"level", "experience", "coin", "ticket", "btally", "next"} of the progress.
using CxGameRecordJson::playerJson;

}  // namespace maho_cli
