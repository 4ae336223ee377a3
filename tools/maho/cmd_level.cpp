// `maho level`: the player's level for amounts of experience.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/progress/game_entity_base.h"
#include "tools/maho/arg_parse.h"
#include "tools/maho/cli.h"

namespace maho_cli {

// Prints one JSON line per amount of experience, in argument order, with the level values that
// CxGameEntityBase::getLevel works out. runLevel only checks the arguments, calls it and formats
// the results; no argument or a bad one gives status 2.
const char* const kLevelHelp =
    "usage: maho level EXP...\n\n"
    "Prints, for every amount of experience given (a whole number 0..4294967295), one JSON line\n"
    "  {\"experience\": x, \"level\": n, \"next\": n, \"progress\": p}\n"
    "with the level it gives, the experience still needed for the next level and the part of the\n"
    "current level already done (0 up to 1). Level n begins at 3000 (n-1)^2 + 1000 (n-1)\n"
    "experience: 4,000 for level 2, 310,000 for level 11. The curve is computed in single\n"
    "precision as the game computes it.\n";

int runLevel(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "maho level: give at least one amount of experience\n";
        return 2;
    }
    // A first pass checks every argument before anything is printed, so "4000 x" gives only the
    // error and no half-finished output.
    for (const std::string& arg : args) {
        int64_t experience = 0;
        if (!parseWhole(arg, 0, UINT32_MAX, experience)) {
            err << "maho level: '" << arg << "' is not an amount of experience (0..4294967295)\n";
            return 2;
        }
    }
    for (const std::string& arg : args) {
        int64_t experience = 0;
        // The result can be ignored, since the first pass accepted the same text with the same
        // limits. Those limits also make the cast to uint32_t below lossless.
        parseWhole(arg, 0, UINT32_MAX, experience);
        uint32_t next = 0;
        float progress = 0;
        const uint32_t level =
            CxGameEntityBase::getLevel(static_cast<uint32_t>(experience), &next, &progress);
        // The single-precision fraction, written with the digits a float holds.
        char digits[32];
        // Widening a float to double shows digits it never held: 0.1f would be written as
        // 0.10000000149011612. Rounding to seven digits and reading that back gives 0.1.
        std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(progress));
        nlohmann::ordered_json line;
        line["experience"] = experience;
        line["level"] = level;
        line["next"] = next;
        line["progress"] = std::stod(digits);
        out << line.dump() << "\n";
    }
    return 0;
}

}  // namespace maho_cli
