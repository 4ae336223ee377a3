// `maho demo`: four boxes dealt from a shuffled stock, shown as grids with their hands.
#include <ctime>
#include <iostream>

#include "framework/app/text/string_resource.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"
#include "tools/maho/arg_parse.h"
#include "tools/maho/cli.h"
#include "tools/maho/json_io.h"

namespace maho_cli {

// Seeds the random generator, shuffles one stock and deals from it to four seats, printing each
// box with its analysis as it is dealt. All arguments are read first, so a wrong one ends the run
// with status 2 and nothing on out. The seats share the stock, so what a seat gets depends on the
// seats dealt before it.
const char* const kDemoHelp =
    "usage: maho demo [--seed S]\n\n"
    "Shuffles a full stock of 180 koma, deals four boxes from its top and prints each box as a\n"
    "3x3 grid with its hands, hand score, koma score and paradin level. A koma is written as\n"
    "tribe letter (G green, R red, P purple, Y yellow, C cyan), vocation letter (g general,\n"
    "w warrior, m marchant, f farmer) and shown grade 1..9. Without --seed the clock seeds.\n";

int runDemo(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    // The clock value stands unless --seed replaces it. The seed used is printed in the first
    // output line, so a run can be asked for again with --seed.
    int64_t seed = static_cast<int64_t>(std::time(nullptr));
    for (size_t i = 0; i < args.size(); ++i) {
        // A --seed in last place has no value to read and falls through to the unknown argument
        // message. If it is given twice, the last value counts.
        if (args[i] == "--seed" && i + 1 < args.size()) {
            // As play-game reads it: a seed that is no number, or too long for one, is refused
            // rather than read as 0 or cut to the largest.
            if (!parseWhole(args[++i], INT64_MIN, INT64_MAX, seed)) {
                err << "maho demo: --seed needs a whole number, not '" << args[i] << "'\n";
                return 2;
            }
        } else {
            err << "maho demo: unknown argument '" << args[i] << "'\n";
            return 2;
        }
    }
    // Seeding has to come before shuffle(), or the order of the stock would not follow from the
    // printed seed.
    CxMahoRandom::seed(static_cast<long>(seed));
    CxMahoKomaList stock;
    stock.rearrange();
    stock.shuffle();
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    out << "seed " << seed << ": four boxes dealt from the top of a shuffled stock\n";
    for (int seat = 0; seat < 4; ++seat) {
        CxMahoBox box;
        for (CxMahoKoma& cell : box.cells) {
            // The top of the stock is the end of the list. The koma is copied before pop_back()
            // removes it, so no koma is dealt twice; four boxes of nine use 36 of the 180.
            cell = stock.back();
            stock.pop_back();
        }
        const CxMahoBoxState state = CxMahoHandAnalyst::getBoxState(box);
        std::vector<int> hands = CxMahoHandAnalyst::getHandList(CxMahoHandAnalyst::getHand(state));
        // Sorted for display, while `maho hands` keeps the order getHandList gives.
        analyst->sortHandList(hands);
        int cell = 0;
        const int paradin = CxMahoHandAnalyst::getParadinLevelInBox(box, &cell);
        out << "\nseat " << seat << "\n";
        for (int row = 0; row < 3; ++row) {
            out << "  ";
            // Cells are stored row by row: row 1, column 2 is cell 5.
            for (int column = 0; column < 3; ++column) out << ' ' << komaText(box.cells[column + 3 * row]);
            out << '\n';
        }
        out << "  hands:";
        if (hands.empty()) out << " none";
        for (int id : hands) {
            const CxMahoHandAnalyst::HandDesc desc = analyst->getHandDescWithId(id);
            out << ' ' << desc.key << " (" << desc.score << ")";
        }
        out << "\n  hand score " << analyst->getHandScoreWithState(state) << ", koma score "
            << CxMahoHandAnalyst::getKomasScoreInBox(box) << ", paradin level " << paradin << " (cell " << cell
            << ")\n";
    }
    return 0;
}

}  // namespace maho_cli
