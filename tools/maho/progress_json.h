// JSON forms of the player's progress, its room records and rewards, for `maho play-game`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/match/maho_reward.h"
#include "game/progress/game_entity_record.h"
#include "game/record/game_record_json.h"

namespace maho_cli {

// Rewards and room records in the forms of the game record: {"coin", "ticket", "btally",
// "experience"}, and the record's fields under their save-file names.
using CxGameRecordJson::rewardToJson;
using CxGameRecordJson::roomRecordToJson;

/// The whole progress: settings, the four holdings ("own_" + item name), the bonus-coin time,
/// highest holdings, current area and room, every room record and the leaderboard and
/// achievement entries.
nlohmann::ordered_json progressToJson(const CxGameEntityRecord& progress);

/// Reads a progress written by `progressToJson` into `progress`, which is reset first: missing
/// fields keep a new player's values, amounts are brought back within their limits. On failure
/// returns false with a reason a person can act on (the progress is then reset again).
bool progressFromJson(const nlohmann::json& json, CxGameEntityRecord& progress, std::string& error);

}  // namespace maho_cli
