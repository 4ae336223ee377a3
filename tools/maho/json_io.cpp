// JSON forms of koma and boxes.
#include "tools/maho/json_io.h"

#include "game/record/game_record_json.h"

namespace maho_cli {

// Converts boxes and koma between JSON, objects and short text, leaving the reading of a box to
// CxGameRecordJson.
bool parseBox(const nlohmann::json& value, CxMahoBox& box, std::string& error) {
    if (CxGameRecordJson::parseBox(value, box, error)) return true;
    // Only a value that is not an array of the right length gets the "box" prefix; other errors
    // pass unchanged.
    if (!value.is_array() || value.size() != CxMahoBox::kCellCount) error = "\"box\" " + error;
    return false;
}

nlohmann::json boxToJson(const CxMahoBox& box) {
    nlohmann::json cells = nlohmann::json::array();
    for (const CxMahoKoma& koma : box.cells) cells.push_back({koma.tribe, koma.vocation, koma.grade});
    return cells;
}

std::string komaText(const CxMahoKoma& koma) {
    if (!koma.isCorrect()) return "---";
    static const char kTribes[] = "GRPYC";
    static const char kVocations[] = "gwmf";
    // Grades are stored from 0 and shown from 1: {1, 2, 0} gives "Rm1".
    return std::string{kTribes[koma.tribe], kVocations[koma.vocation], static_cast<char>('1' + koma.grade)};
}

std::string errorLine(const std::string& reason) { return nlohmann::json{{"error", reason}}.dump(); }

}  // namespace maho_cli
