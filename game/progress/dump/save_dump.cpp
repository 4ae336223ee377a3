// The save file as JSON, from the progress's inspection of it.
#include "game/progress/dump/save_dump.h"

#include "game/progress/game_entity.h"

namespace CxGameSaveDump {
namespace {

nlohmann::ordered_json valueJson(const CxGameEntityStore::WalkValue& value) {
    if (value.isUnsigned) return static_cast<uint32_t>(value.value);
    return value.value;
}

bool isDigestKey(const std::string& key) {
    return key.find("digest") != std::string::npos;
}

}  // namespace

std::optional<nlohmann::ordered_json> dumpFile(const std::string& path, CxGameEntity& inspector,
                                               CxGameEntity& checker) {
    CxGameEntityStore::Inspection inspection;
    inspector.inspectFile(path, &inspection);
    if (!inspection.readable) return std::nullopt;
    // Keys in the order of the file: the header, the walk, the digest last.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& value : inspection.header)
        if (!isDigestKey(value.key)) json[value.key] = valueJson(value);
    for (const auto& value : inspection.values) json[value.key] = valueJson(value);
    for (const auto& value : inspection.header)
        if (isDigestKey(value.key)) json[value.key] = valueJson(value);
    json["digest_matches"] = inspection.digestMatches;
    json["loads"] = checker.loadFile(path);
    if (!inspection.unreadKeys.empty()) json["unread_keys"] = inspection.unreadKeys;
    return json;
}

}  // namespace CxGameSaveDump
