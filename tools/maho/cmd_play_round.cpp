// `maho play-round`: one whole round in a room, played headless by four computer players.
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <iostream>

#include "engine/core/ref.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_room.h"
#include "tools/maho/cli.h"
#include "tools/maho/json_io.h"
#include "tools/maho/round_json.h"
#include "tools/maho/round_play.h"

namespace maho_cli {

// Plays a single round and shows it in full, without loading or saving any progress. runPlayRound
// reads the room and the seed, playRound fills a PlayedRound with the deals, turns, final boxes
// and result, and the whole of it is then printed by printText or turned into one JSON object.
// Nothing is printed while the round runs, so a room that is not known leaves the output empty.
// The small text helpers format boxes and id lists the same way in the deals and in the result.
const char* const kPlayRoundHelp =
    "usage: maho play-round --room ID [--seed S] [--json]\n\n"
    "Plays one round in room ID (1..10) with four computer players: seats 1..3 are the room's\n"
    "fighters, seat 0 plays as the room's first fighter. The master is drawn, the computer\n"
    "seats plan and are dealt their boxes, seat 0 gets nine koma from the top of the stock, and\n"
    "144 turns follow: take the top koma, then put it into a cell (its koma is discarded), drop\n"
    "it, or feint (drop it while pretending to exchange a cell); declarations follow the game's\n"
    "rules (once per round, at least 40 koma in the stock, never in single-round rooms).\n"
    "Prints the deals, every turn, the final boxes and the scored result; --json prints one JSON\n"
    "object instead. The same seed gives the same round; without --seed the clock seeds, and\n"
    "the seed used is printed. Koma are written as in `maho demo` (tribe, vocation, grade).\n";

namespace {

// Accepts the text only if strtol used all of it: "12" passes, while "12x" stops at the x and
// fails. errno is cleared first because strtol sets it on overflow but does not reset it on
// success. Empty text needs its own test, as end would then point at the closing zero as well.
// value is overwritten even when the answer is false.
bool parseNumber(const std::string& text, long& value) {
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end && *end == '\0' && errno == 0;
}

std::string boxText(const CxMahoBox& box) {
    std::string text;
    for (int cell = 0; cell < 9; ++cell) {
        // Shows the nine cells as three rows on one line: cells 3 and 6 start a row and get " / "
        // before them, the others a space, and cell 0 nothing.
        if (cell > 0) text += cell % 3 == 0 ? " / " : " ";
        text += komaText(box.cells[cell]);
    }
    return text;
}

std::string idsText(const std::vector<int>& ids) {
    std::string text = "[";
    // The separator goes before each id except the first, so an empty list comes out as "[]" and a
    // single id without a comma.
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? ", " : "") + std::to_string(ids[i]);
    return text + "]";
}

void printText(const PlayedRound& played, std::ostream& out) {
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(played.roomId);
    out << "room " << room.id << " " << room.key << " (" << room.rounds
        << (room.rounds == 1 ? " round" : " rounds") << "), seed " << played.seed << ", master seat "
        << played.master << "\n";
    out << "deals:\n";
    for (const PlayedDeal& deal : played.deals) {
        out << "  seat " << deal.seat;
        // Only a deal with a proposal has a target, ids and a box asked for. Both kinds then show
        // the box really dealt, which can be compared with the one above it.
        if (deal.proposed) {
            out << " aims at " << deal.target << " with " << idsText(deal.ids) << "\n"
                << "    asks  " << boxText(deal.proposal) << "\n";
        } else {
            out << " from the top of the stock\n";
        }
        out << "    gets  " << boxText(deal.box) << "\n";
    }
    out << "turns (seat, taken koma, what became of it, stock left):\n";
    for (size_t i = 0; i < played.turns.size(); ++i) {
        const PlayedTurn& turn = played.turns[i];
        // std::setw holds for the next value only, here the turn number counted from 1, so that
        // numbers up to 999 line up.
        out << "  " << std::setw(3) << i + 1 << " s" << turn.seat << " " << komaText(turn.taken) << " "
            << actionWord(turn.action);
        // A put shows its cell and the koma that left it, a feint just the cell, and a drop
        // neither.
        if (turn.action == PlayedTurn::kPut) out << " c" << turn.cell << " out " << komaText(turn.discarded);
        if (turn.action == PlayedTurn::kFeint) out << " c" << turn.cell;
        out << "  [" << turn.stockLeft << "]";
        // Zero in declared means that the turn had no declaration. One that was made is shown even
        // if it was not accepted, marked as refused.
        if (turn.declared) out << "  " << declareWord(turn.declared) << (turn.accepted ? "" : " refused");
        out << "\n";
    }
    const CxMahoGameRound::Result& result = played.result;
    out << "result: winner seat " << result.winner << (result.isKomaWin ? ", koma win" : "")
        << (result.isParadineWin ? ", paradine win" : "") << "\n";
    for (int seat = 0; seat < 4; ++seat) {
        const CxMahoGameRound::PlayerResult& r = result.players[seat];
        out << "  seat " << seat << ": " << boxText(played.boxes[seat]) << "\n"
            << "    hands " << idsText(played.hands[seat]) << " hand " << r.handScore << " koma "
            << r.komaScore << " total " << r.totalScore << " paradin " << r.paradinLevel << "@c"
            << r.paradinCell << "\n"
            << "    opes " << r.opes << " (base " << r.opesBase << ", rated " << r.opesRated << ")"
            << (r.isWinner ? " winner" : "") << (r.isTop ? " top" : "") << "\n";
    }
}

}  // namespace

int runPlayRound(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    long roomId = -1;
    bool roomGiven = false;
    long seed = static_cast<long>(std::time(nullptr));
    bool json = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--room" || args[i] == "--seed") && i + 1 < args.size()) {
            // A flag of its own, because any number can be typed after --room. With "--room -1"
            // the user is told that there is no such room, not that --room is missing.
            roomGiven = roomGiven || args[i] == "--room";
            long& target = args[i] == "--room" ? roomId : seed;
            if (!parseNumber(args[i + 1], target)) {
                err << "maho play-round: " << args[i] << " needs a whole number, not '" << args[i + 1]
                    << "'\n";
                return 2;
            }
            ++i;
        } else if (args[i] == "--json") {
            json = true;
        } else {
            err << "maho play-round: unknown or incomplete argument '" << args[i] << "'\n";
            return 2;
        }
    }
    if (!roomGiven) {
        err << "maho play-round: --room ID is required (rooms are 1..10)\n";
        return 2;
    }
    PlayedRound played;
    // The range is tested before the cast, since a larger number would wrap: 4294967297 would
    // become room 1. The && also keeps playRound from running on such a number. Whether a room
    // exists within the range is left to playRound.
    const bool known =
        roomId >= 0 && roomId <= 0xFFFFFFFFL && playRound(static_cast<uint32_t>(roomId), seed, played);
    // Runs whether or not the room was known. The output below reads played, which this function
    // owns.
    eng::AutoreleasePool::current().drain();
    if (!known) {
        err << "maho play-round: no room with id " << roomId << " (rooms are 1..10)\n";
        return 2;
    }
    if (json) out << playedRoundToJson(played).dump() << "\n";
    else printText(played, out);
    return 0;
}

}  // namespace maho_cli
