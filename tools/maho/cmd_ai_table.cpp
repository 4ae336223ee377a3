// `maho ai-table`: the computer's table of hands and combinations, in table order.
#include <iostream>
#include <nlohmann/json.hpp>

#include "game/match/maho_player_ai_hand.h"
#include "tools/maho/cli.h"

namespace maho_cli {

// Writes the hand table held by CxMahoPlayerAiHand as a JSON array, in the order of its list. The
// command takes no arguments, and any given one ends it with status 2 before anything reaches out.
const char* const kAiTableHelp =
    "usage: maho ai-table\n\n"
    "Writes the table from which computer players pick the hand they plan for, as a JSON array\n"
    "with one entry per line, in table order (ascending score):\n"
    "  {\"ids\": [hand ids], \"score\": n, \"smoothedScore\": n}\n"
    "  ids is one hand or a base hand and its partner; a pair is worth the two scores plus a\n"
    "  tenth. A player draws a target score and takes the last entry whose smoothedScore (the\n"
    "  mean of five neighbouring scores) is not above it.\n";

int runAiTable(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "maho ai-table: unexpected argument '" << args[0] << "'\n";
        return 2;
    }
    const std::vector<CxMahoPlayerAiHand::Hand>& hands = CxMahoPlayerAiHand::ref()->getHandList();
    out << "[\n";
    for (size_t i = 0; i < hands.size(); ++i) {
        // ordered_json keeps the fields in the order they are set, as the help shows them; plain
        // nlohmann::json would sort them by name.
        nlohmann::ordered_json entry;
        entry["ids"] = hands[i].ids;
        entry["score"] = hands[i].score;
        entry["smoothedScore"] = hands[i].smoothedScore;
        // The last entry gets no comma, as JSON demands.
        out << "  " << entry.dump() << (i + 1 < hands.size() ? ",\n" : "\n");
    }
    out << "]\n";
    return 0;
}

}  // namespace maho_cli
