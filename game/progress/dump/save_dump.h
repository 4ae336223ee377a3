// The decoded form of a save file as one JSON object: what `maho save dump` prints and what the
// game's control channel answers for the player's progress.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

class CxGameEntity;

namespace CxGameSaveDump {

/// Every key of the file under its full name with its value, in the file's order (the header,
/// the walk, the digest last; plain header values as stored, progress values unscrambled), then
/// "digest_matches", "loads" (whether the game would load the file) and, when there are any,
/// "unread_keys". `inspector` reads the file (and is reset afterwards) and `checker` tries the
/// game's load (and holds its outcome); both must hold the save passcode and be progress objects
/// of their own, never the game's single one. None when the file is missing, empty or not a
/// key-value document.
std::optional<nlohmann::ordered_json> dumpFile(const std::string& path, CxGameEntity& inspector,
                                               CxGameEntity& checker);

}  // namespace CxGameSaveDump
