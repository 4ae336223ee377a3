// The short notation of koma in the picture lists of the documents: "Rw7" is a red warrior of 7.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/match/maho_koma.h"

namespace assets {

/// Reads a koma written as tribe letter, vocation letter and shown grade: G green, R red,
/// P purple, Y yellow, C cyan; g general, w warrior, m marchant, f farmer; 1 to 9. None for any
/// other text.
std::optional<CxMahoKoma> parseKoma(std::string_view text);

/// The notation of a correct koma ("Rw7").
std::string komaNotation(const CxMahoKoma& koma);

}  // namespace assets
