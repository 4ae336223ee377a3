// JSON forms of the player's progress: written after a game, read back to continue from it.
#include "tools/maho/progress_json.h"

#include <cstdint>
#include <limits>
#include <set>

#include "game/match/maho_area.h"
#include "game/match/maho_room.h"
#include "game/record/json_fields.h"

namespace maho_cli {
namespace {

using RoomRecord = CxGameEntityBase::RoomRecord;
using RankRecord = CxGameEntityRecord::CxRankRecord;

// Converts a player's progress to an ordered JSON object and back. Reading first checks the
// top-level keys, then takes the plain fields, the holdings, the rooms and the rank entries in
// that order, and stops at the first failure. Each step writes straight into the progress, so
// progressFromJson resets it before reading and again after a failure. The steps report through
// one error string, which the Reader shares with its caller. The key table here is indexed by item
// kind in both directions, so its order must follow the item kinds.
const char* const kItemKeys[kGameItemKindCount] = {"own_experience", "own_coin", "own_ticket", "own_btally"};

nlohmann::ordered_json rankRecordsToJson(const RankRecord* entries, int count) {
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i)
        json.push_back({{"synced", entries[i].synced}, {"value", entries[i].value}});
    return json;
}

// Reading: every value is checked against the type of its field, and every key must be known,
// so that a misspelt field is reported instead of silently ignored.
class Reader {
  public:
    // Holds a reference to the caller's string, which must therefore outlive the reader.
    explicit Reader(std::string& error) : error_(error) {}

    template <typename T>
    bool number(const nlohmann::json& value, const std::string& where, T& out) {
        return CxJsonFields::readNumber(value, where, out, error_);
    }

    bool object(const nlohmann::json& value, const std::string& where, const std::set<std::string>& known) {
        return CxJsonFields::checkObject(value, where, known, error_);
    }

    // The id is read first because it selects which existing record the object fills. The whole
    // object, id included, then goes to roomRecordFromJson, which writes into that record in
    // place.
    bool room(const nlohmann::json& value, const std::string& where, CxGameEntityBase& progress) {
        if (!value.is_object()) return fail(where + " must be an object");
        if (!value.contains("id")) return fail(where + " has no id");
        uint32_t id = 0;
        if (!number(value["id"], where + ".id", id)) return false;
        RoomRecord* record = progress.getRoomRecord(id);
        if (!record) return fail(where + ": no room with id " + std::to_string(id) + " (rooms are 1..10)");
        return CxGameRecordJson::roomRecordFromJson(value, where, *record, error_);
    }

    // Entries are matched by position, and the size check before the loop keeps every index inside
    // the array. A shorter list leaves the tail untouched: with two elements only entries[0] and
    // entries[1] can change.
    bool rankRecords(const nlohmann::json& value, const std::string& where, RankRecord* entries,
                     size_t count) {
        if (!value.is_array() || value.size() > count)
            return fail(where + " must be a list of at most " + std::to_string(count) + " entries");
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!object(value[i], at, {"synced", "value"})) return false;
            // Both keys are optional. An entry {"value": 7} sets the value and leaves "synced" as
            // it was.
            if (value[i].contains("synced") && !number(value[i]["synced"], at + ".synced", entries[i].synced))
                return false;
            if (value[i].contains("value") && !number(value[i]["value"], at + ".value", entries[i].value))
                return false;
        }
        return true;
    }

    // The result is always false, so a caller can record the reason and leave with a single return
    // statement.
    bool fail(const std::string& reason) {
        error_ = reason;
        return false;
    }

  private:
    std::string& error_;
};

// On false the progress may be partly filled, because the values read before the error are already
// stored. The caller has to discard it.
bool readProgress(const nlohmann::json& json, CxGameEntityRecord& progress, std::string& error) {
    Reader reader(error);
    std::set<std::string> known = {
        "boot_count",        "request_review",      "enabled_sound", "enabled_music",
        "enabled_fast_game", "own_time_bonus_coin", "max_coin",      "max_ticket",
        "current_area_id",   "current_room_id",     "rooms",         "leaderboards",
        "achievements"};
    // Taken from the same table that the writer uses, so the accepted item names cannot drift from
    // the written ones.
    for (const char* key : kItemKeys) known.insert(key);
    if (!reader.object(json, "the progress", known)) return false;

    // An absent key counts as success and leaves the target alone, so the chain below stops only
    // at a value that is present but does not fit its field.
    auto field = [&](const char* key, auto& out) {
        return !json.contains(key) || reader.number(json[key], key, out);
    };
    if (!field("boot_count", progress.boot_count) || !field("request_review", progress.request_review) ||
        !field("enabled_sound", progress.enabled_sound) || !field("enabled_music", progress.enabled_music) ||
        !field("enabled_fast_game", progress.enabled_fast_game) ||
        !field("own_time_bonus_coin", progress.own_time_bonus_coin) ||
        !field("max_coin", progress.max_coin) || !field("max_ticket", progress.max_ticket) ||
        !field("current_area_id", progress.current_area_id) ||
        !field("current_room_id", progress.current_room_id))
        return false;
    // The current room and area name ones that exist, as the game only ever stores.
    if (json.contains("current_room_id") &&
        !CxMahoRoom::getWithId(static_cast<uint32_t>(progress.current_room_id)))
        return reader.fail("current_room_id: no room with id " + std::to_string(progress.current_room_id) +
                           " (rooms are 1.." + std::to_string(CxMahoRoom::getCount()) + ")");
    // Looked up only when the key is given; an area kept from the reset is not checked here.
    if (json.contains("current_area_id") &&
        !CxMahoArea::getWithId(static_cast<uint32_t>(progress.current_area_id)))
        return reader.fail("current_area_id: no area with id " + std::to_string(progress.current_area_id) +
                           " (areas are 1.." + std::to_string(CxMahoArea::getCount()) + ")");
    // The amount starts as the present holding, so a missing key hands the same number back. It
    // goes through the wallet's setter instead of into a field, unlike the plain values above.
    for (uint32_t kind = 0; kind < kGameItemKindCount; ++kind) {
        int32_t amount = progress.getItemOwn(kind);
        if (!field(kItemKeys[kind], amount)) return false;
        progress.getWallet()->setItemOwn(kind, amount);
    }
    if (json.contains("rooms")) {
        const nlohmann::json& rooms = json["rooms"];
        if (!rooms.is_array()) return reader.fail("rooms must be a list of room records");
        std::set<uint32_t> seen;
        for (size_t i = 0; i < rooms.size(); ++i) {
            const std::string where = "rooms[" + std::to_string(i) + "]";
            // This must come before the duplicate check: it proves that "id" is present and fits a
            // uint32_t, which the direct get below relies on. A repeated room has already written
            // over the earlier entry by the time it is detected, and the failure then makes
            // progressFromJson drop everything.
            if (!reader.room(rooms[i], where, progress)) return false;
            // A second entry would silently override the first.
            const uint32_t id = rooms[i]["id"].get<uint32_t>();
            if (!seen.insert(id).second)
                return reader.fail(where + ": room " + std::to_string(id) + " is listed twice");
        }
    }
    if (json.contains("leaderboards") &&
        !reader.rankRecords(json["leaderboards"], "leaderboards", progress.leaderboards,
                            CxGameEntityRecord::kLeaderboardCount))
        return false;
    if (json.contains("achievements") &&
        !reader.rankRecords(json["achievements"], "achievements", progress.achievements,
                            CxGameEntityRecord::kAchievementCount))
        return false;
    // Runs last, once every field is in place, and its result decides whether the whole read
    // succeeds.
    return progress.onLoadCompleted();
}

}  // namespace

// Each key written here must also be in the known set of readProgress, or the reader would reject
// the tool's own output. A new field therefore needs three changes: here, in that set, and in the
// reading code.
nlohmann::ordered_json progressToJson(const CxGameEntityRecord& progress) {
    nlohmann::ordered_json json;
    json["boot_count"] = progress.boot_count;
    json["request_review"] = progress.request_review;
    json["enabled_sound"] = progress.enabled_sound;
    json["enabled_music"] = progress.enabled_music;
    json["enabled_fast_game"] = progress.enabled_fast_game;
    for (uint32_t kind = 0; kind < kGameItemKindCount; ++kind)
        json[kItemKeys[kind]] = progress.getItemOwn(kind);
    json["own_time_bonus_coin"] = progress.own_time_bonus_coin;
    json["max_coin"] = progress.max_coin;
    json["max_ticket"] = progress.max_ticket;
    json["current_area_id"] = progress.current_area_id;
    json["current_room_id"] = progress.current_room_id;
    nlohmann::ordered_json rooms = nlohmann::ordered_json::array();
    // The map key is not written separately; on reading, the "id" inside each object finds the
    // record again.
    for (const auto& [id, record] : progress.roomRecords) rooms.push_back(roomRecordToJson(record));
    json["rooms"] = rooms;
    // The full fixed count is written, unused entries included, because an entry is identified
    // only by its position.
    json["leaderboards"] = rankRecordsToJson(progress.leaderboards, CxGameEntityRecord::kLeaderboardCount);
    json["achievements"] = rankRecordsToJson(progress.achievements, CxGameEntityRecord::kAchievementCount);
    return json;
}

bool progressFromJson(const nlohmann::json& json, CxGameEntityRecord& progress, std::string& error) {
    progress.resetAllData();
    if (readProgress(json, progress, error)) return true;
    // Clears what was stored before the error. With a valid "boot_count" of 12 followed by a
    // broken "rooms" list, the 12 would otherwise remain.
    progress.resetAllData();
    return false;
}

}  // namespace maho_cli
