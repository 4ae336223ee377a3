// `maho save`: show, check, create and edit the player's save files.
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "engine/core/ref.h"
#include "framework/storage/file_utils.h"
#include "game/progress/dump/save_dump.h"
#include "game/progress/game_entity.h"
#include "tools/maho/cli.h"
#include "tools/maho/save_file_io.h"
#include "tools/maho/save_set.h"

namespace maho_cli {

// Runs one action on a save file, from command words to exit status. runSave has parseSaveArgs
// sort the words into a SaveArgs, puts the passcode on a progress made for this call, and passes
// both to the function of the chosen action. The passcode has to be set first, because the file is
// read or written through that same progress. Results go to the output stream and reasons to the
// error stream; status 2 means the command line was wrong, 1 that the action failed.
const char* const kSaveHelp =
    "usage: maho save dump FILE [--config PLIST]\n"
    "       maho save verify FILE [--config PLIST]\n"
    "       maho save new FILE [--config PLIST] [--force]\n"
    "       maho save set FILE KEY=VALUE... [--config PLIST]\n\n"
    "The player's save file (basestore.xml and its backups basestore_bkon_*.xml in the game's\n"
    "writable folder): an XML key-value document whose progress values are scrambled, guarded\n"
    "by a digest so that a file edited outside the game is refused.\n\n"
    "  dump    prints the decoded file as one JSON object: every key of the file under its full\n"
    "          name (\"hdr_data_version\", \"room_06_game_in_count\", ...) with its value, plain\n"
    "          header values as stored, progress values unscrambled; then \"digest_matches\",\n"
    "          \"loads\" (whether the game would load it) and, when there are any, \"unread_keys\"\n"
    "          (keys the game does not read). Status 1 when the file is not a key-value document.\n"
    "  verify  status 0 only for a file the game would load, else 1 with the reason.\n"
    "  new     writes a new player's save file; an existing FILE is kept unless --force.\n"
    "  set     sets values under the file's keys as dump prints them (hdr_own_coin=5000\n"
    "          room_03_lock_state=1 room_03_game_in_count=4) and writes the file back whole with\n"
    "          its digest. The file must load; an unknown key, a header key, or a value that is\n"
    "          not a whole number or lies outside its field (its 32-bit type, an amount's limits,\n"
    "          a room or area id, a 0/1 flag or lock state) is refused and the file left as it was.\n\n"
    "The passcode of the save files comes from the engine configuration config_app.plist (found\n"
    "along the resource paths; MAHO_RESOURCES names their root) or from --config PLIST.\n";

namespace {

// An empty string stands for "not given"; parseSaveArgs relies on this to tell which positional
// word comes next.
struct SaveArgs {
    std::string action, file, config;
    std::vector<std::string> assignments;  // KEY=VALUE of set
    bool force = false;
};

// Options may stand anywhere, while plain words fill action, then file, then the assignments of
// set. Rules that depend on the action wait until after the loop, since `--force new FILE` names
// the action late.
bool parseSaveArgs(const Args& args, SaveArgs& parsed, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        // As the last word, --config has no value to take and falls through to the '-' branch,
        // which reports it as incomplete. Given twice, the later value wins.
        if (args[i] == "--config" && i + 1 < args.size()) {
            parsed.config = args[++i];
        } else if (args[i] == "--force") {
            parsed.force = true;
        } else if (!args[i].empty() && args[i][0] == '-') {
            err << "maho save: unknown or incomplete argument '" << args[i] << "'\n";
            return false;
        } else if (parsed.action.empty()) {
            parsed.action = args[i];
        } else if (parsed.file.empty()) {
            parsed.file = args[i];
        } else if (parsed.action == "set") {
            parsed.assignments.push_back(args[i]);
        } else {
            err << "maho save: one FILE only, not also '" << args[i] << "'\n";
            return false;
        }
    }
    if (parsed.action != "dump" && parsed.action != "verify" && parsed.action != "new" &&
        parsed.action != "set") {
        // With no action at all, the ", not '...'" part is left out rather than quoting an empty
        // word.
        err << "maho save: the action is dump, verify, new or set" << (parsed.action.empty() ? "" : ", not '")
            << parsed.action << (parsed.action.empty() ? "" : "'") << "\n";
        return false;
    }
    if (parsed.file.empty()) {
        err << "maho save " << parsed.action << ": FILE is required\n";
        return false;
    }
    if (parsed.action == "set" && parsed.assignments.empty()) {
        err << "maho save set: give at least one KEY=VALUE\n";
        return false;
    }
    // Converted only after the checks above, so that they judge the word as typed.
    parsed.file = commandLinePath(parsed.file);
    if (parsed.force && parsed.action != "new") {
        err << "maho save " << parsed.action << ": --force belongs to new\n";
        return false;
    }
    return true;
}

// Works with two entities under the same passcode: `progress`, prepared by runSave, and `check`,
// prepared here from the same --config.
int dump(const SaveArgs& args, CxGameEntity& progress, std::ostream& out, std::ostream& err) {
    CxGameEntity check;
    std::string error;
    if (!applySavePassCode(check, args.config, error)) {
        err << "maho save dump: " << error << "\n";
        return 1;
    }
    const auto json = CxGameSaveDump::dumpFile(args.file, progress, check);
    if (!json) {
        err << "maho save dump: '" << args.file << "' is missing, empty or not a key-value document\n";
        return 1;
    }
    // Status 0 means the file could be decoded, not that the game would load it; the JSON itself
    // tells that.
    out << json->dump(2) << "\n";
    return 0;
}

int verify(const SaveArgs& args, CxGameEntity& progress, std::ostream& out, std::ostream& err) {
    std::string error;
    if (!loadSaveFile(args.file, progress, error)) {
        err << "maho save verify: " << error << "\n";
        return 1;
    }
    // The stream belongs to the caller, so it is set back to decimal after the hexadecimal
    // version.
    out << args.file << ": loads (data version 0x" << std::hex << progress.getDataVersion() << std::dec
        << ")\n";
    return 0;
}

// Nothing is loaded into `progress` beforehand: its state as constructed, plus the passcode, is
// what gets written as the new player.
int create(const SaveArgs& args, CxGameEntity& progress, std::ostream& out, std::ostream& err) {
    // Tested before anything is written, so a refusal leaves the existing file untouched.
    if (!args.force && ccx::CCxFileUtils::isFileExist(args.file)) {
        err << "maho save new: '" << args.file << "' exists; --force replaces it\n";
        return 1;
    }
    std::string error;
    if (!writeSaveFile(args.file, progress, error)) {
        err << "maho save new: " << error << "\n";
        return 1;
    }
    out << "wrote a new player's progress to " << args.file << "\n";
    return 0;
}

}  // namespace

int runSave(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    SaveArgs parsed;
    if (!parseSaveArgs(args, parsed, err)) return 2;
    // A progress of its own, so that the command leaves the application's single one alone.
    CxGameEntity progress;
    std::string error;
    if (!applySavePassCode(progress, parsed.config, error)) {
        err << "maho save " << parsed.action << ": " << error << "\n";
        return 1;
    }
    // The last branch can only be new, because parseSaveArgs lets just four actions through.
    int status = 0;
    if (parsed.action == "dump")
        status = dump(parsed, progress, out, err);
    else if (parsed.action == "verify")
        status = verify(parsed, progress, out, err);
    else if (parsed.action == "set")
        status = setSaveValues(parsed.file, parsed.assignments, progress, out, err);
    else
        status = create(parsed, progress, out, err);
    // Drained once the action is over, whatever its status, so objects left in the pool do not
    // outlive the command.
    eng::AutoreleasePool::current().drain();
    return status;
}

}  // namespace maho_cli
