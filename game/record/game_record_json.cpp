// JSON forms of koma, boxes, results, rewards, room records, the player and a finished game.
#include "game/record/game_record_json.h"

#include <set>

#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_room.h"
#include "game/progress/room_record_fields.h"
#include "game/record/json_fields.h"

namespace CxGameRecordJson {
namespace {

using RoomRecord = CxGameEntityBase::RoomRecord;
using PlaceRecord = CxGameEntityBase::PlaceRecord;

// Hands with a count of zero are left out, so a record without any hands gives {}.
// handCountsFromJson clears the counts before filling them, which turns each omitted word back
// into zero.
nlohmann::ordered_json handCountsToJson(const CxMahoHandCounts& counts) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const CxMahoHandAnalyst::HandDesc& desc : CxMahoHandAnalyst::ref()->getHandDescList())
        if (counts.get(desc.id) != 0) json[desc.key] = counts.get(desc.id);
    return json;
}

// Looks up each word of the object in the hand table and stores its count under the hand's id. A
// word the table doesn't have fails the whole read, so a misspelt hand can't vanish unnoticed.
bool handCountsFromJson(const nlohmann::json& value, const std::string& where, CxMahoHandCounts& counts,
                        std::string& error) {
    if (!value.is_object()) {
        error = where + " must be an object of hand words";
        return false;
    }
    // Words that the object omits must read as zero, not as whatever the caller's counts held
    // before.
    counts.clear();
    const auto& table = CxMahoHandAnalyst::ref()->getHandDescList();
    for (const auto& item : value.items()) {
        int id = -1;
        for (const CxMahoHandAnalyst::HandDesc& desc : table)
            if (desc.key == item.key()) id = desc.id;
        // The id is used as an index into counts below, so the -1 of an unknown word has to be
        // caught first.
        if (id < 0) {
            error = "unknown hand '" + item.key() + "' in " + where;
            return false;
        }
        if (!CxJsonFields::readNumber(item.value(), where + "." + item.key(), counts.counts[id], error))
            return false;
    }
    return true;
}

// The fields of one seat's result, in the order `maho round` writes them.
struct ResultField {
    const char* name;
    // A pointer to member: r.*f.field reaches this field in whichever seat's result r refers to,
    // for reading and for writing.
    int32_t CxMahoGameRound::PlayerResult::*field;
};
// Shared by resultToJson and parseResult, so a field added here is written, allowed and required
// at once. The order of the rows is the order in the output. isWinner and isTop aren't rows and
// are handled by hand in both functions.
constexpr ResultField kResultFields[] = {
    {"handScore", &CxMahoGameRound::PlayerResult::handScore},
    {"komaScore", &CxMahoGameRound::PlayerResult::komaScore},
    {"totalScore", &CxMahoGameRound::PlayerResult::totalScore},
    {"opesBase", &CxMahoGameRound::PlayerResult::opesBase},
    {"opesRated", &CxMahoGameRound::PlayerResult::opesRated},
    {"opes", &CxMahoGameRound::PlayerResult::opes},
    {"paradinLevel", &CxMahoGameRound::PlayerResult::paradinLevel},
    {"paradinCell", &CxMahoGameRound::PlayerResult::paradinCell},
};

}  // namespace

// A koma that isn't correct becomes null, which marks an empty or invalid cell in the output.
// parseKoma doesn't take null, so such a koma can be shown but not read back.
nlohmann::ordered_json komaToJson(const CxMahoKoma& koma) {
    if (!koma.isCorrect()) return nullptr;
    return {koma.tribe, koma.vocation, koma.grade};
}

// Always writes one entry for each cell, with null where there is no correct koma, so the position
// in the array remains the cell number.
nlohmann::ordered_json boxToJson(const CxMahoBox& box) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const CxMahoKoma& koma : box.cells) cells.push_back(komaToJson(koma));
    return cells;
}

// The three numbers are read into a local array first, and koma is assigned only when all of them
// are valid. On failure the caller's koma is unchanged.
bool parseKoma(const nlohmann::json& value, CxMahoKoma& koma, std::string& error) {
    if (!value.is_array() || value.size() != 3) {
        error = "must be a [tribe, vocation, grade] triple";
        return false;
    }
    static constexpr int kLimits[3] = {CxMahoKoma::kTribeCount - 1, CxMahoKoma::kVocationCount - 1,
                                       CxMahoKoma::kGradeCount - 1};
    static constexpr const char* kFields[3] = {"tribe", "vocation", "grade"};
    uint8_t fields[3];
    for (int f = 0; f < 3; ++f)
        if (!CxJsonFields::readNumberIn(value[f], kFields[f], 0, kLimits[f], fields[f], error)) {
            // Replaces the text that readNumberIn left in error. The reason here carries no path,
            // because the callers put their own in front of it.
            error = std::string(kFields[f]) + " must be an integer 0.." + std::to_string(kLimits[f]);
            return false;
        }
    koma = CxMahoKoma(fields[0], fields[1], fields[2]);
    return true;
}

// Checks the form and also that no koma appears twice in the box. On failure, the cells read
// before the fault have already been overwritten.
bool parseBox(const nlohmann::json& value, CxMahoBox& box, std::string& error) {
    if (!value.is_array() || value.size() != CxMahoBox::kCellCount) {
        error = "must be an array of nine [tribe, vocation, grade] triples";
        return false;
    }
    for (int cell = 0; cell < CxMahoBox::kCellCount; ++cell) {
        const std::string where = "cell " + std::to_string(cell);
        std::string reason;
        if (!parseKoma(value[cell], box.cells[cell], reason)) {
            // Picks the joint between path and reason: "cell 4 must be a [tribe, vocation, grade]
            // triple" when the shape is wrong, "cell 4: tribe must be an integer ..." when one
            // number is.
            const bool notTriple = !value[cell].is_array() || value[cell].size() != 3;
            error = where + (notTriple ? " " : ": ") + reason;
            return false;
        }
        // Compares each new cell with the ones before it, so every pair is checked once: at most
        // 36 comparisons for nine cells. Cells after the current one aren't looked at, as they may
        // still hold old values.
        for (int earlier = 0; earlier < cell; ++earlier) {
            if (box.cells[earlier] == box.cells[cell]) {
                error = "cells " + std::to_string(earlier) + " and " + std::to_string(cell) +
                        " hold the same koma; a set holds each koma once";
                return false;
            }
        }
    }
    return true;
}

// Writes the seats from 0 up to count. parseResult accepts only a list of kMaxPlayers seats, so a
// result meant to be read back needs the full count.
nlohmann::ordered_json resultToJson(const CxMahoGameRound::Result& result, uint32_t count) {
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    // The second condition keeps a count above kMaxPlayers from reading past the players array.
    for (uint32_t seat = 0; seat < count && seat < CxMahoGameRound::kMaxPlayers; ++seat) {
        const CxMahoGameRound::PlayerResult& r = result.players[seat];
        nlohmann::ordered_json player;
        for (const ResultField& f : kResultFields) player[f.name] = r.*f.field;
        player["isWinner"] = r.isWinner;
        player["isTop"] = r.isTop;
        players.push_back(player);
    }
    nlohmann::ordered_json json;
    json["winner"] = result.winner;
    json["isKomaWin"] = result.isKomaWin;
    json["isParadineWin"] = result.isParadineWin;
    json["players"] = players;
    return json;
}

// Strict on both sides: each field must be present and no other may be. It checks form only;
// whether the winner agrees with the scores isn't examined here.
bool parseResult(const nlohmann::json& value, CxMahoGameRound::Result& result, std::string& error) {
    using CxJsonFields::readNumber;
    // Starts from an empty result, so nothing from an earlier read remains. After a failure the
    // result holds only the fields read up to that point.
    result.clear();
    if (!CxJsonFields::checkObject(value, "result", {"winner", "isKomaWin", "isParadineWin", "players"},
                                   error) ||
        !CxJsonFields::checkRequired(value, "result", {"winner", "isKomaWin", "isParadineWin", "players"},
                                     error) ||
        !readNumber(value["winner"], "result.winner", result.winner, error) ||
        !readNumber(value["isKomaWin"], "result.isKomaWin", result.isKomaWin, error) ||
        !readNumber(value["isParadineWin"], "result.isParadineWin", result.isParadineWin, error))
        return false;
    const nlohmann::json& players = value["players"];
    if (!players.is_array() || players.size() != CxMahoGameRound::kMaxPlayers) {
        error = "result.players must list the four seats";
        return false;
    }
    // Built from the table so that the allowed names follow it, and built once, outside the loop,
    // because it is the same for each seat.
    std::set<std::string> known = {"isWinner", "isTop"};
    for (const ResultField& f : kResultFields) known.insert(f.name);
    for (uint32_t seat = 0; seat < CxMahoGameRound::kMaxPlayers; ++seat) {
        const std::string where = "result.players[" + std::to_string(seat) + "]";
        const nlohmann::json& player = players[seat];
        CxMahoGameRound::PlayerResult& r = result.players[seat];
        if (!CxJsonFields::checkObject(player, where, known, error)) return false;
        // Presence is checked for one field right before its value is read, since operator[] on a
        // const JSON object needs an existing key. The error therefore names the first missing or
        // bad field in table order.
        for (const ResultField& f : kResultFields)
            if (!CxJsonFields::checkRequired(player, where, {f.name}, error) ||
                !readNumber(player[f.name], where + "." + f.name, r.*f.field, error))
                return false;
        if (!CxJsonFields::checkRequired(player, where, {"isWinner", "isTop"}, error) ||
            !readNumber(player["isWinner"], where + ".isWinner", r.isWinner, error) ||
            !readNumber(player["isTop"], where + ".isTop", r.isTop, error))
            return false;
    }
    return true;
}

nlohmann::ordered_json rewardToJson(const CxMahoReward& reward) {
    return {{"coin", reward.coin},
            {"ticket", reward.ticket},
            {"btally", reward.btally},
            {"experience", reward.experience}};
}

// Goes through the counter groups in their table order and inserts the three parts that aren't
// plain counters at fixed points: the places after pay_ticket, the winning hands after the group
// of wins, and the other hand counts at the end.
nlohmann::ordered_json roomRecordToJson(const RoomRecord& record) {
    nlohmann::ordered_json json;
    for (const auto& group : CxRoomRecordCounters::kGroups) {
        for (const CxRoomRecordCounter& f : group) {
            json[f.name] = record.*f.field;
            // Wrapped in a std::string to compare the characters; == on two C strings would
            // compare their addresses. If the counter were renamed in the table, the places would
            // no longer be written.
            if (std::string(f.name) == "pay_ticket") {
                // The places come here, as in the save file's order.
                nlohmann::ordered_json places = nlohmann::ordered_json::array();
                for (const PlaceRecord& place : record.places)
                    places.push_back(
                        {{"count", place.count}, {"max_opes", place.max_opes}, {"avg_opes", place.avg_opes}});
                json["places"] = places;
            }
        }
        // Recognises the group by the address of its array, not by its contents, so kGroups must
        // refer to kWins itself for the winning hands to be written.
        if (group.data() == CxRoomRecordCounters::kWins)
            json["win_hand_counts"] = handCountsToJson(record.win_hand_counts);
    }
    json["dft_hand_counts"] = handCountsToJson(record.dft_hand_counts);
    return json;
}

// Each field is optional, unlike in parseResult: one that is absent leaves the record's current
// value in place. A caller that wants defaults for missing fields must pass a fresh record, as
// readProgress does. An unknown name is still refused.
bool roomRecordFromJson(const nlohmann::json& value, const std::string& where, RoomRecord& record,
                        std::string& error) {
    using CxJsonFields::readNumber;
    // The three names here are the parts with a structure of their own; the plain counters come
    // from the same groups that roomRecordToJson writes.
    std::set<std::string> known = {"places", "win_hand_counts", "dft_hand_counts"};
    for (const auto& group : CxRoomRecordCounters::kGroups)
        for (const CxRoomRecordCounter& f : group) known.insert(f.name);
    if (!CxJsonFields::checkObject(value, where, known, error)) return false;
    for (const auto& group : CxRoomRecordCounters::kGroups)
        for (const CxRoomRecordCounter& f : group)
            if (value.contains(f.name) &&
                !readNumber(value[f.name], where + "." + f.name, record.*f.field, error))
                return false;
    if (value.contains("win_hand_counts") &&
        !handCountsFromJson(value["win_hand_counts"], where + ".win_hand_counts", record.win_hand_counts,
                            error))
        return false;
    if (value.contains("dft_hand_counts") &&
        !handCountsFromJson(value["dft_hand_counts"], where + ".dft_hand_counts", record.dft_hand_counts,
                            error))
        return false;
    if (value.contains("places")) {
        const nlohmann::json& places = value["places"];
        // The list itself may be absent, but when given it must have all four places, since a
        // place is known only by its position.
        if (!places.is_array() || places.size() != 4) {
            error = where + ".places must list the four places";
            return false;
        }
        for (size_t p = 0; p < 4; ++p) {
            const std::string at = where + ".places[" + std::to_string(p) + "]";
            PlaceRecord& place = record.places[p];
            if (!CxJsonFields::checkObject(places[p], at, {"count", "max_opes", "avg_opes"}, error))
                return false;
            // Inside a place each number is optional too, so {"count": 3} changes the count and
            // keeps both opes values.
            if (places[p].contains("count") &&
                !readNumber(places[p]["count"], at + ".count", place.count, error))
                return false;
            if (places[p].contains("max_opes") &&
                !readNumber(places[p]["max_opes"], at + ".max_opes", place.max_opes, error))
                return false;
            if (places[p].contains("avg_opes") &&
                !readNumber(places[p]["avg_opes"], at + ".avg_opes", place.avg_opes, error))
                return false;
        }
    }
    return true;
}

// The keys match those of CxGameRecord::progressPlayerJson and those that the reader of a round's
// progress requires, so all three must change together.
nlohmann::ordered_json playerJson(const CxGameEntityBase& progress) {
    // Filled by getLevel through the pointer in the call below, so that call has to come before
    // next is used.
    uint32_t next = 0;
    const uint32_t level = progress.getLevel(&next);
    return {{"level", level},
            {"experience", progress.getItemOwn(kGameItemExperience)},
            {"coin", progress.getItemOwn(kGameItemCoin)},
            {"ticket", progress.getItemOwn(kGameItemTicket)},
            {"btally", progress.getItemOwn(kGameItemBtally)},
            {"next", next}};
}

// The ranking pointer must lead to at least kMaxPlayers entries, as the loop reads one for each
// seat. Player and room record are taken from progress as it stands at the call, so the caller
// decides whether the game's rewards are already in them.
nlohmann::ordered_json gameLineJson(uint32_t roomId, const CxMahoGame::Record& record,
                                    const uint32_t* ranking, const CxGameEntityBase& progress) {
    nlohmann::ordered_json seats = nlohmann::ordered_json::array();
    nlohmann::ordered_json order = nlohmann::ordered_json::array();
    for (uint32_t seat = 0; seat < CxMahoGame::kMaxPlayers; ++seat) {
        const CxMahoGame::Record::Seat& entry = record.seats[seat];
        seats.push_back({{"score", entry.score},
                         {"place", entry.place},
                         {"roundsWon", entry.roundsWon},
                         {"gameReward", rewardToJson(entry.gameReward)}});
        order.push_back(ranking[seat]);
    }
    nlohmann::ordered_json json;
    json["type"] = "game";
    json["room"] = roomId;
    json["ranking"] = order;
    json["seats"] = seats;
    json["player"] = playerJson(progress);
    // getRoomRecord can give null for the room, and then the line gets no "record" field at all
    // rather than an empty one.
    if (const CxGameEntityBase::RoomRecord* room = progress.getRoomRecord(roomId))
        json["record"] = roomRecordToJson(*room);
    return json;
}

// Takes room, record and ranking from the game itself, so they belong together; the other form
// serves callers that hold these parts without a game object.
nlohmann::ordered_json gameLineJson(const CxMahoGame& game, const CxGameEntityBase& progress) {
    return gameLineJson(game.getRoomId(), game.getRecord(), game.getRanking(), progress);
}

}  // namespace CxGameRecordJson
