// JSON forms shared by the game record, its replay and the `maho` tool: koma, boxes, round
// results, rewards, room records, the player's holdings and the line of a finished game.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/match/maho_box.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_reward.h"
#include "game/progress/game_entity_base.h"
#include "game/progress/maho_game.h"

namespace CxGameRecordJson {

/// A koma as [tribe, vocation, grade], or null for the empty koma.
nlohmann::ordered_json komaToJson(const CxMahoKoma& koma);
/// A box as nine koma in cell order (x + 3y).
nlohmann::ordered_json boxToJson(const CxMahoBox& box);
/// Reads a koma from [tribe, vocation, grade] (tribe 0..4, vocation 0..3, grade 0..8). On failure
/// false, with a reason a person can act on in `error`.
bool parseKoma(const nlohmann::json& value, CxMahoKoma& koma, std::string& error);
/// Reads a box from nine koma in cell order, no koma twice. On failure false with the reason
/// ("must be an array of nine ...", "cell 4: grade must be ...").
bool parseBox(const nlohmann::json& value, CxMahoBox& box, std::string& error);

/// {"winner", "isKomaWin", "isParadineWin", "players": [ten fields per seat]} for `count` seats,
/// as `maho round` answers.
nlohmann::ordered_json resultToJson(const CxMahoGameRound::Result& result, uint32_t count);
/// Reads a result of four seats written by `resultToJson`: every field present, no other, each a
/// whole number within its field. False with the reason otherwise.
bool parseResult(const nlohmann::json& value, CxMahoGameRound::Result& result, std::string& error);

/// {"coin", "ticket", "btally", "experience"}.
nlohmann::ordered_json rewardToJson(const CxMahoReward& reward);

/// A room record under the names its fields are saved with; hand counts as objects of the
/// hands' key words, leaving out hands never counted.
nlohmann::ordered_json roomRecordToJson(const CxGameEntityBase::RoomRecord& record);
/// Reads the fields present in `value` (written by `roomRecordToJson`) into `record`, leaving the
/// others as they are. Every field must be known and a whole number within its field. False with
/// the reason, whose field names start with `where`.
bool roomRecordFromJson(const nlohmann::json& value, const std::string& where,
                        CxGameEntityBase::RoomRecord& record, std::string& error);

/// {"level", "experience", "coin", "ticket", "btally", "next"}: the player's holdings and level.
nlohmann::ordered_json playerJson(const CxGameEntityBase& progress);

/// The line of a finished game: {"type": "game", "room", "ranking": [seats in order of place],
/// "seats": [{"score", "place", "roundsWon", "gameReward"} x4], "player": `playerJson`,
/// "record": the room's record}, from the game after `CxMahoGame::endGame` and the progress it
/// booked into.
nlohmann::ordered_json gameLineJson(const CxMahoGame& game, const CxGameEntityBase& progress);
/// The same from a copy of the game's room, record and ranking (four seats).
nlohmann::ordered_json gameLineJson(uint32_t roomId, const CxMahoGame::Record& record,
                                    const uint32_t* ranking, const CxGameEntityBase& progress);

}  // namespace CxGameRecordJson
