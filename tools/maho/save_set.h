// `maho save set`: values of a save file changed under the file's own keys.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "game/progress/game_entity.h"

namespace maho_cli {

/// Loads the save file at path into progress, sets every "KEY=VALUE" of assignments under the
/// keys `maho save dump` prints, and writes the file back as a whole with its digest. Nothing is
/// written unless the file loads and every assignment is accepted: an unknown key, a header key,
/// a value that is not a whole number or lies outside its field (its 32-bit type, an item's
/// limits, a room or area id, a 0/1 flag) is refused with the reason. The exit status.
int setSaveValues(const std::string& path, const std::vector<std::string>& assignments,
                  CxGameEntity& progress, std::ostream& out, std::ostream& err);

}  // namespace maho_cli
