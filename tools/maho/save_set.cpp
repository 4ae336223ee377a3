// `maho save set`: the save file loaded, values set by their keys, checked, and written back whole.
#include "tools/maho/save_set.h"

#include <cstdint>
#include <ostream>
#include <string_view>

#include "game/match/maho_area.h"
#include "game/match/maho_room.h"
#include "tools/maho/arg_parse.h"
#include "tools/maho/save_file_io.h"

namespace maho_cli {
namespace {

// A text shorter than the prefix is no special case: substr cuts the count to what is there, and
// the shorter piece compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}
// The size test must come first: with a suffix longer than the text the subtraction would wrap
// around and substr would throw.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The limits of a value beyond its 32-bit type: what the game itself would ever store there.
// Empty when the value is fine, else the reason.
std::string outsideItsField(const std::string& key, int64_t value, const CxGameEntity& progress) {
    const auto range = [&](int64_t low, int64_t high, const char* what) -> std::string {
        if (value >= low && value <= high) return std::string();
        return key + " is " + what + " " + std::to_string(low) + ".." + std::to_string(high) + ", not " +
               std::to_string(value);
    };
    // An item's limits come from the wallet of the loaded progress, so they follow the item
    // definitions. A kind without an item is passed over.
    for (uint32_t kind = 0; kind < kGameItemKindCount; ++kind) {
        const GameItem* item = progress.getWallet()->getItem(kind);
        if (item && key == "hdr_own_" + item->name) return range(item->min, item->max, "an amount");
    }
    if (key == "hdr_enabled_sound" || key == "hdr_enabled_music" || key == "hdr_enabled_fast_game")
        return range(0, 1, "a flag");
    // The cast to 32 bits relies on the value having passed assignSavedValue first; otherwise
    // 4294967297 would be cut to 1 and pass for room 1.
    if (key == "hdr_current_room_id" && !CxMahoRoom::getWithId(static_cast<uint32_t>(value)))
        return key + " is a room id (1.." + std::to_string(CxMahoRoom::getCount()) + "), not " +
               std::to_string(value);
    if (key == "hdr_current_area_id" && !CxMahoArea::getWithId(static_cast<uint32_t>(value)))
        return key + " is an area id (1.." + std::to_string(CxMahoArea::getCount()) + "), not " +
               std::to_string(value);
    // Room records carry a two-character number after "room_", so the exact lengths pin the key's
    // shape: room_07_lock_state has 5 + 2 + 11 = 18 characters, room_07_id has 5 + 2 + 3 = 10.
    if (startsWith(key, "room_") && key.size() > 8) {
        if (endsWith(key, "_lock_state") && key.size() == 18) return range(0, 1, "a lock state");
        // The id has to repeat the number in its own key: room_07_id gives own = 7, and the range
        // 7..7 refuses all other values. stoll throws on non-digits, so the key must already be a
        // known one.
        if (endsWith(key, "_id") && key.size() == 10) {
            const int64_t own = std::stoll(key.substr(5, 2));
            return range(own, own, "the record's own room id");
        }
    }
    return std::string();
}

bool isHeaderKey(const std::string& key) {
    for (const char* header : {"hdr_game_version", "hdr_data_version", "hdr_seed_L", "hdr_seed_H",
                               "hdr_digest_L", "hdr_digest_H"}) {
        if (key == header) return true;
    }
    return false;
}

}  // namespace

// Assignments take effect in progress one by one, in the order given, while the file is touched
// only after the loop. After a refusal progress therefore keeps the values set so far, and the
// caller should not go on to save it. Returns 0 when written, 2 for an argument without the
// KEY=VALUE form, and 1 for the other failures.
int setSaveValues(const std::string& path, const std::vector<std::string>& assignments,
                  CxGameEntity& progress, std::ostream& out, std::ostream& err) {
    std::string error;
    if (!loadSaveFile(path, progress, error)) {
        err << "maho save set: " << error << "; only a file the game loads is changed\n";
        return 1;
    }
    for (const std::string& assignment : assignments) {
        // The split is at the first '=', so later ones belong to the value. An equals sign in
        // front means an empty key and is refused here.
        const size_t equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0) {
            err << "maho save set: '" << assignment << "' is not KEY=VALUE\n";
            return 2;
        }
        const std::string key = assignment.substr(0, equals);
        const std::string text = assignment.substr(equals + 1);
        if (isHeaderKey(key)) {
            err << "maho save set: " << key << " is written by the save itself and cannot be set\n";
            return 1;
        }
        int64_t value = 0;
        // Parsed over the full 64-bit range on purpose: 5000000000 gets through here and is then
        // refused by assignSavedValue, with a message naming the field's real range.
        if (!parseWhole(text, INT64_MIN, INT64_MAX, value)) {
            err << "maho save set: " << key << " takes a whole number, not '" << text << "'\n";
            return 1;
        }
        // Filled in by assignSavedValue and used only to word the out-of-range message.
        bool isUnsigned = false;
        switch (progress.assignSavedValue(key, value, &isUnsigned)) {
            case CxGameEntityStore::AssignResult::kDone:
                break;
            case CxGameEntityStore::AssignResult::kUnknownKey:
                err << "maho save set: unknown key '" << key << "' (maho save dump lists the file's keys)\n";
                return 1;
            case CxGameEntityStore::AssignResult::kOutOfRange:
                err << "maho save set: " << key << " is out of range: " << value << " is not "
                    << (isUnsigned ? "an unsigned 32-bit number (0..4294967295)"
                                   : "a signed 32-bit number (-2147483648..2147483647)")
                    << "\n";
                return 1;
        }
        // Runs after the assignment because it needs a known key and a value that fits 32 bits.
        // The value is already in progress by now, but returning here skips the write.
        const std::string outside = outsideItsField(key, value, progress);
        if (!outside.empty()) {
            err << "maho save set: " << outside << "\n";
            return 1;
        }
    }
    if (!writeSaveFile(path, progress, error)) {
        err << "maho save set: " << error << "\n";
        return 1;
    }
    // Counts assignments, not distinct keys: the same key given twice reports 2 values. An empty
    // list still rewrites the file and reports 0 values.
    out << "set " << assignments.size() << (assignments.size() == 1 ? " value" : " values") << " in " << path
        << "\n";
    return 0;
}

}  // namespace maho_cli
