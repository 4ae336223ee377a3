// JSON forms of koma and boxes.
#include "tools/maho/json_io.h"

namespace maho_cli {

bool parseBox(const nlohmann::json& value, CxMahoBox& box, std::string& error) {
    if (!value.is_array() || value.size() != 9) {
        error = "\"box\" must be an array of nine [tribe, vocation, grade] triples";
        return false;
    }
    static constexpr int kLimits[3] = {4, 3, 8};
    static constexpr const char* kFields[3] = {"tribe", "vocation", "grade"};
    for (int cell = 0; cell < 9; ++cell) {
        const nlohmann::json& triple = value[cell];
        if (!triple.is_array() || triple.size() != 3) {
            error = "cell " + std::to_string(cell) + " must be a [tribe, vocation, grade] triple";
            return false;
        }
        uint8_t fields[3];
        for (int f = 0; f < 3; ++f) {
            if (!triple[f].is_number_integer() || triple[f].get<long long>() < 0 ||
                triple[f].get<long long>() > kLimits[f]) {
                error = "cell " + std::to_string(cell) + ": " + kFields[f] + " must be an integer 0.." +
                        std::to_string(kLimits[f]);
                return false;
            }
            fields[f] = static_cast<uint8_t>(triple[f].get<int>());
        }
        box.cells[cell] = CxMahoKoma(fields[0], fields[1], fields[2]);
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

nlohmann::json boxToJson(const CxMahoBox& box) {
    nlohmann::json cells = nlohmann::json::array();
    for (const CxMahoKoma& koma : box.cells) cells.push_back({koma.tribe, koma.vocation, koma.grade});
    return cells;
}

std::string komaText(const CxMahoKoma& koma) {
    if (!koma.isCorrect()) return "---";
    static const char kTribes[] = "GRPYC";
    static const char kVocations[] = "gwmf";
    return std::string{kTribes[koma.tribe], kVocations[koma.vocation], static_cast<char>('1' + koma.grade)};
}

std::string errorLine(const std::string& reason) { return nlohmann::json{{"error", reason}}.dump(); }

}  // namespace maho_cli
