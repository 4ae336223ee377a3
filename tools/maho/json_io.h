// JSON forms of koma and boxes shared by the subcommands of `maho`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/match/maho_box.h"

namespace maho_cli {

/// Reads a box from nine [tribe, vocation, grade] triples (cell index x + 3y). On failure returns
/// false and sets `error` to a reason a person can act on.
bool parseBox(const nlohmann::json& value, CxMahoBox& box, std::string& error);

/// A box as nine [tribe, vocation, grade] triples.
nlohmann::json boxToJson(const CxMahoBox& box);

/// A koma as a short readable text: tribe letter, vocation letter, shown grade ("Gg9": green general 9).
std::string komaText(const CxMahoKoma& koma);

/// The one-line error object of a refused input line.
std::string errorLine(const std::string& reason);

}  // namespace maho_cli
