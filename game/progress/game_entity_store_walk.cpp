// The save file's walk: every saved field in key order, read or written by the same code.
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/storage/logic_cipher_def.h"
#include "game/match/maho_hand_analyst.h"
#include "game/progress/game_entity_store.h"
#include "game/progress/game_save_document.h"
#include "game/progress/room_record_fields.h"

namespace {

// Data versions from which each group of keys is in the file.
constexpr uint32_t kSinceFirst = 0x10000;
constexpr uint32_t kSinceMainRecord = 0x10100;
constexpr uint32_t kSinceWallet = 0x10200;
// Equals kDataVersion, so count and assign walks, which run at that version, pass the `since` test
// of each group here. A group added under a later number stays out of those walks until
// kDataVersion is raised with it.
constexpr uint32_t kSinceFastGame = 0x10300;

// Files before this data version hold the first four rooms only, which are read last first.
constexpr uint32_t kSinceAllRooms = 0x10200;
// The order matters beyond the file's layout: values enter the digest in the order they are
// visited, so changing it changes the bytes digested for an early file.
constexpr uint32_t kEarlyRooms[] = {4, 3, 2, 1};

// The buffer takes 15 characters and the terminator, and snprintf cuts anything longer.
// "room_%02u_" with 6 gives "room_06_"; ids of up to nine digits fit.
std::string numbered(const char* format, unsigned number) {
    char text[16];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

}  // namespace

// Meaningful during a walk: procData empties digestValues before it returns, so callers get the
// finished digest through its `digest` argument.
ccx::CCxValue64 CxGameEntityStore::getDigest() const {
    // The values as little-endian bytes, whatever the machine's order.
    std::string bytes;
    bytes.reserve(digestValues.size() * 4);
    for (uint32_t value : digestValues) {
        // Low byte first: 0x10300 becomes 00 03 01 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
    return ccx::CCxALogicCipherDef::getDigestV2(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// Mode, version and key prefix are shared state that the proc helpers read, so they must be set
// before the first helper runs. The first helper that returns false ends the walk; fields already
// loaded by then keep their new values.
bool CxGameEntityStore::procData(unsigned walkMode, uint32_t version, ccx::CCxValue64* digest) {
    if (!store) return false;
    mode = walkMode;
    dataVersion = version;
    digestValues.clear();

    // The steps sit in a lambda so that an early `return false` still reaches the clean-up below.
    bool ok = [&] {
        store->setKeyPrefix("hdr_");
        if (!procUint(kSinceFirst, "boot_count", boot_count) ||
            !procSint(kSinceFirst, "request_review", request_review) ||
            !procSint(kSinceFirst, "enabled_sound", enabled_sound) ||
            !procSint(kSinceFirst, "enabled_music", enabled_music)) {
            return false;
        }
        // The amounts still stand under the "hdr_" prefix. procItem looks the item up before it
        // tests the version, so a missing wallet or item fails the walk even for a file too old to
        // hold that amount.
        if (!procItem(kSinceFirst, kGameItemCoin) || !procItem(kSinceFirst, kGameItemTicket) ||
            !procItem(kSinceWallet, kGameItemBtally) || !procItem(kSinceWallet, kGameItemExperience)) {
            return false;
        }
        if (!procUDLong(kSinceWallet, "own_time_bonus_coin", own_time_bonus_coin) ||
            !procSint(kSinceWallet, "current_area_id", current_area_id) ||
            !procSint(kSinceWallet, "current_room_id", current_room_id) ||
            !procSint(kSinceFastGame, "enabled_fast_game", enabled_fast_game)) {
            return false;
        }
        if (!procDataMainRecord()) return false;

        if (dataVersion < kSinceAllRooms) {
            for (uint32_t id : kEarlyRooms) {
                // An early room that has no record yet is created here, so its values have
                // somewhere to go. The later branch visits just the rooms already in roomRecords.
                auto [entry, created] = roomRecords.try_emplace(id);
                if (created) entry->second.id = id;
                if (!procDataRoomRecord(id, entry->second)) return false;
            }
        } else {
            for (auto& [id, record] : roomRecords) {
                if (!procDataRoomRecord(id, record)) return false;
            }
        }

        return procDataRankRecord("leaderboard_", leaderboards, kLeaderboardCount) &&
               procDataRankRecord("achievement_", achievements, kAchievementCount);
    }();

    // A walk that visited nothing proves nothing (a file without a header reads no value).
    if (walkMode == kModeLoad || walkMode == kModeSave) ok = ok && !digestValues.empty();
    // Must come before digestValues is cleared. After a failed walk the caller's digest is left
    // untouched.
    if (ok && digest) *digest = getDigest();
    mode = kModeIdle;
    digestValues.clear();
    return ok;
}

bool CxGameEntityStore::procSint(uint32_t since, const std::string& name, int32_t& field) {
    return procWord(since, name, field, false);
}

// The bits pass through a signed word and back, so 4294967295 travels as -1 and returns unchanged.
// On failure the field keeps its value.
bool CxGameEntityStore::procUint(uint32_t since, const std::string& name, uint32_t& field) {
    int32_t word = static_cast<int32_t>(field);
    if (!procWord(since, name, word, true)) return false;
    field = static_cast<uint32_t>(word);
    return true;
}

bool CxGameEntityStore::procWord(uint32_t since, const std::string& name, int32_t& field, bool isUnsigned) {
    // A skipped field counts as success, keeps its value and adds nothing to the digest.
    if (dataVersion < since) return true;
    if (mode == kModeCount) {
        ++walkKeyCount;
        return true;
    }
    if (mode == kModeAssign) {
        // A key that does not match returns true so that the walk goes on to the next field.
        if (!assignment || store->getKeyPrefix() + name != assignment->key) return true;
        // 3000000000 fits an unsigned field: it is stored as the word -1294967296, which procUint
        // turns back into 3000000000. For a signed field it is kOutOfRange.
        const int64_t lowest = isUnsigned ? 0 : INT32_MIN;
        const int64_t highest = isUnsigned ? int64_t{UINT32_MAX} : INT32_MAX;
        assignment->result = assignment->value < lowest || assignment->value > highest
                                 ? AssignResult::kOutOfRange
                                 : AssignResult::kDone;
        assignment->isUnsigned = isUnsigned;
        if (assignment->result == AssignResult::kDone) field = static_cast<int32_t>(assignment->value);
        return true;
    }
    if (mode == kModeLoad) {
        if (!store->isKeyExist(name)) return true;
        int value = 0;
        // The text is checked before it is decoded, and the field is assigned after both succeed,
        // so a refused value never reaches it.
        if (!store->isCanonicalInteger(name) || !store->getRestoredIntegerForKey(&value, name)) {
            badValue = true;
            badValueKey = store->getKeyPrefix() + name;
            return false;
        }
        field = value;
    } else if (mode == kModeSave) {
        if (!store->setCipheredIntegerForKey(name, field)) return false;
    } else {
        return false;
    }
    // The plain word is digested, not its scrambled form, so loading the same values in the same
    // order yields the digest of the save.
    digestValues.push_back(static_cast<uint32_t>(field));
    if (mode == kModeLoad) noteValue(name, field, isUnsigned);
    return true;
}

// Counts words, not fields: a 64-bit value adds two, and each room in roomRecords adds its own
// set.
size_t CxGameEntityStore::countSavedKeys() {
    walkKeyCount = 0;
    procData(kModeCount, kDataVersion, nullptr);
    return walkKeyCount;
}

CxGameEntityStore::AssignResult CxGameEntityStore::assignSavedValue(const std::string& key, int64_t value,
                                                                    bool* isUnsigned) {
    // The result starts as kUnknownKey and stays so when no field matches. `assignment` points at
    // this local, so it must be reset before returning.
    Assignment wanted{key, value, AssignResult::kUnknownKey, false};
    assignment = &wanted;
    procData(kModeAssign, kDataVersion, nullptr);
    assignment = nullptr;
    if (isUnsigned) *isUnsigned = wanted.isUnsigned;
    if (wanted.result == AssignResult::kDone) setDirtyStore();
    return wanted.result;
}

// 4294967301 is split into low 5 and high 1. Both halves start from the current field, so a half
// missing from the file, or not named by an assignment, keeps its old bits.
bool CxGameEntityStore::procUDLong(uint32_t since, const std::string& name, int64_t& field) {
    const auto whole = static_cast<uint64_t>(field);
    auto low = static_cast<uint32_t>(whole);
    auto high = static_cast<uint32_t>(whole >> 32);
    if (!procUint(since, name + "_l", low) || !procUint(since, name + "_h", high)) return false;
    if (mode == kModeLoad || mode == kModeAssign)
        field = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
    return true;
}

// Works on a copy of the amount and hands it back to the wallet after a load or assign. The key is
// built from the item's name, so renaming an item would orphan its saved amount.
bool CxGameEntityStore::procItem(uint32_t since, uint32_t index) {
    const GameItem* item = wallet ? wallet->getItem(index) : nullptr;
    if (!item) return false;
    int32_t amount = item->own;
    if (!procSint(since, "own_" + item->name, amount)) return false;
    // Read amounts are taken as they are; the load's last step brings them into their limits.
    if (mode == kModeLoad || mode == kModeAssign) wallet->setItemOwn(index, amount);
    return true;
}

bool CxGameEntityStore::procDataMainRecord() {
    store->setKeyPrefix("main_");
    return procUint(kSinceMainRecord, "max_coin", max_coin) &&
           procUint(kSinceMainRecord, "max_ticket", max_ticket);
}

bool CxGameEntityStore::procDataRoomRecord(uint32_t roomId, RoomRecord& record) {
    const std::string prefix = numbered("room_%02u_", roomId);
    store->setKeyPrefix(prefix);
    // The file's id overwrites record.id, while the map key and the prefix keep the id that was
    // asked for; a difference between them shows a record that names another room.
    if (!procUint(kSinceFirst, "id", record.id) || !procUint(kSinceWallet, "lock_state", record.lock_state) ||
        !procUint(kSinceFirst, "game_in_count", record.game_in_count)) {
        return false;
    }
    for (unsigned place = 0; place < 4; ++place) {
        // The place number joins the room prefix: place 0 of room 6 has its count under
        // "room_06_00_count".
        const std::string p = numbered("%02u_", place);
        PlaceRecord& r = record.places[place];
        if (!procUint(kSinceFirst, p + "count", r.count) ||
            !procSint(kSinceFirst, p + "max_opes", r.max_opes) ||
            !procUint(kSinceFirst, p + "avg_opes", r.avg_opes)) {
            return false;
        }
    }
    for (const CxRoomRecordCounter& named : CxRoomRecordCounters::kWins) {
        if (!procUint(kSinceFirst, named.name, record.*named.field)) return false;
    }

    // The defeat counters follow the winning hands without a prefix of their own, so their keys
    // read "room_NN_win_hand_dft_...". Files have always been written so; keep it.
    store->setKeyPrefix(prefix + "win_hand_");
    if (!procDataHandCounts(record.win_hand_counts)) return false;
    for (const CxRoomRecordCounter& named : CxRoomRecordCounters::kDefeats) {
        if (!procUint(kSinceFirst, named.name, record.*named.field)) return false;
    }

    store->setKeyPrefix(prefix + "dft_hand_");
    return procDataHandCounts(record.dft_hand_counts);
}

bool CxGameEntityStore::procDataRankRecord(const char* prefix, CxRankRecord* records, int count) {
    store->setKeyPrefix(prefix);
    for (int i = 0; i < count; ++i) {
        // Entries are keyed by array position, as in "leaderboard_000_synced", so reordering the
        // array would give saved values to other entries.
        const std::string index = numbered("%03u_", static_cast<unsigned>(i));
        if (!procSint(kSinceFirst, index + "synced", records[i].synced) ||
            !procUint(kSinceFirst, index + "value", records[i].value)) {
            return false;
        }
    }
    return true;
}

// Uses whatever prefix the caller has set, which is what keeps the winning and defeat counts of
// one room apart.
bool CxGameEntityStore::procDataHandCounts(CxMahoHandCounts& counts) {
    // Each counter is kept under its hand's key word, so the file reads the same whatever the
    // order of the table in a later build.
    const auto& hands = CxMahoHandAnalyst::ref()->getHandDescList();
    for (int id = 0; id < kHandCount; ++id) {
        if (!procUint(kSinceFirst, hands[id].key, counts.counts[id])) return false;
    }
    return true;
}
