// `maho tournament`: many games of one room on all cores, and each seat's results over them.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_room.h"
#include "tools/maho/arg_parse.h"
#include "tools/maho/cli.h"
#include "tools/maho/tournament.h"

namespace maho_cli {

// Turns the command line into TournamentOptions, has playTournament fill a TournamentReport, and
// prints that report as JSON or as text tables. Both forms take their figures from the same sums
// and counts through mean, meanPlace and rounded, so they differ in layout and precision but not
// in source. The report carries no timing: that goes to the error stream, which keeps the output
// comparable between runs. Wrong arguments end with status 2 before any game is played.
const char* const kTournamentHelp =
    "usage: maho tournament --room ID --games N --seed S [--seat0 fighter|human-random]\n"
    "                       [--jobs J] [--json]\n\n"
    "Plays N whole games in room ID (1..10), as `maho play-game --free` plays one, each for a new\n"
    "player with the room opened and funded, and prints for every seat (0: the first fighter or\n"
    "the random human of --seat0, 1..3: the room's fighters) its mean final opes, the share of\n"
    "rounds it won, its mean place and how often it finished in each place, the rounds in which\n"
    "it declared euphoria and clausa, and how often each hand was in its box in the rounds it\n"
    "won (count, and share of its won rounds).\n\n"
    "The games run on J threads (default: one per core), each with its own random state and its\n"
    "own player; game i uses a seed derived from S and i. The report is the same for the same\n"
    "options whatever J is. With --json it is one JSON object:\n"
    "  {\"type\": \"tournament\", \"room\", \"games\", \"rounds\", \"seed\", \"seat0\",\n"
    "   \"seats\": [{\"seat\", \"fighter\", \"meanOpes\", \"roundWinRate\", \"roundsWon\", \"meanPlace\",\n"
    "              \"places\": [1st, 2nd, 3rd, 4th], \"euphoria\", \"clausa\",\n"
    "              \"winningHands\": {hand word: count}} x4]}\n"
    "The time taken and the games per second go to the error stream.\n";

namespace {

// A count of zero gives 0 instead of a division by zero, which matters for a seat that won no
// round. The sum is signed, so callers cast their unsigned counters.
double mean(int64_t sum, uint64_t count) {
    return count ? static_cast<double>(sum) / static_cast<double>(count) : 0;
}

// Weights each place by its number, with index 0 as first place. Places {2, 1, 0, 1} are 4 games
// with the sum 2*1 + 1*2 + 0*3 + 1*4 = 8, so the mean is 2.0. No games give 0, which is not a real
// place.
double meanPlace(const TournamentSeat& seat) {
    uint64_t games = 0, sum = 0;
    for (int p = 0; p < 4; ++p) {
        games += seat.places[p];
        sum += seat.places[p] * static_cast<uint64_t>(p + 1);
    }
    return games ? static_cast<double>(sum) / static_cast<double>(games) : 0;
}

// Rounded so that the printed report does not depend on the last bits of a division.
double rounded(double value, int decimals) {
    // With 4 decimals, 0.123456 is scaled to 1234.56, rounded to 1235 and divided back to 0.1235.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Seat s from 1 to 3 has the room's fighter s - 1. A fighter in seat 0 is fighters[0] too, so
// seats 0 and 1 then show the same name. The room is dereferenced unchecked: roomId must be that
// of an existing room.
std::string fighterName(uint32_t roomId, int seat, Seat0Player seat0) {
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(roomId);
    if (seat == 0) return seat0 == Seat0Player::kFighter ? room.fighters[0].name : "human-random";
    return room.fighters[seat - 1].name;
}

// Uses ordered_json because it keeps the keys in the order they are inserted, where plain json
// would sort them by name.
nlohmann::ordered_json reportJson(const TournamentReport& report, Seat0Player seat0) {
    nlohmann::ordered_json seats = nlohmann::ordered_json::array();
    for (int seat = 0; seat < 4; ++seat) {
        const TournamentSeat& s = report.seats[seat];
        nlohmann::ordered_json hands = nlohmann::ordered_json::object();
        // Goes by the hand list, so hands appear in its order; a hand the seat never won with is
        // left out instead of listed as 0. The count is found by the hand's id, the JSON key is
        // its word.
        for (const CxMahoHandAnalyst::HandDesc& desc : CxMahoHandAnalyst::ref()->getHandDescList())
            if (s.winningHands[desc.id]) hands[desc.key] = s.winningHands[desc.id];
        // The win rate is a fraction here, where the text report shows a percentage: 37 of 120
        // rounds give 0.3083 here and 30.83% there.
        seats.push_back({{"seat", seat},
                         {"fighter", fighterName(report.roomId, seat, seat0)},
                         {"meanOpes", rounded(mean(s.opesSum, report.games), 2)},
                         {"roundWinRate", rounded(mean(static_cast<int64_t>(s.roundsWon), report.rounds), 4)},
                         {"roundsWon", s.roundsWon},
                         {"meanPlace", rounded(meanPlace(s), 4)},
                         {"places", s.places},
                         {"euphoria", s.euphoria},
                         {"clausa", s.clausa},
                         {"winningHands", hands}});
    }
    nlohmann::ordered_json json;
    json["type"] = "tournament";
    json["room"] = report.roomId;
    json["games"] = report.games;
    json["rounds"] = report.rounds;
    json["seed"] = report.seed;
    json["seat0"] = seat0 == Seat0Player::kFighter ? "fighter" : "human-random";
    json["seats"] = seats;
    return json;
}

void printReport(const TournamentReport& report, Seat0Player seat0, std::ostream& out) {
    const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(report.roomId);
    out << "tournament in room " << room.id << " " << room.key << ": " << report.games << " games of "
        << room.rounds << (room.rounds == 1 ? " round" : " rounds") << ", seed " << report.seed << "\n";
    // One buffer serves every formatted line; snprintf cuts whatever would exceed it, so a long
    // fighter name cannot overrun it.
    char line[256];
    std::snprintf(line, sizeof line, "%-4s %-20s %10s %9s %7s %6s %6s %6s %6s %9s %7s\n", "seat", "player",
                  "mean opes", "round win", "place", "1st", "2nd", "3rd", "4th", "euphoria", "clausa");
    out << line;
    for (int seat = 0; seat < 4; ++seat) {
        const TournamentSeat& s = report.seats[seat];
        // The counters are cast to unsigned long long to match %llu, as the width of 64-bit types
        // differs between platforms. The win rate is multiplied by 100 before rounding, so its two
        // decimals are those of the percentage.
        std::snprintf(
            line, sizeof line, "%-4d %-20s %10.2f %8.2f%% %7.3f %6llu %6llu %6llu %6llu %9llu %7llu\n", seat,
            fighterName(report.roomId, seat, seat0).c_str(), rounded(mean(s.opesSum, report.games), 2),
            rounded(100 * mean(static_cast<int64_t>(s.roundsWon), report.rounds), 2),
            rounded(meanPlace(s), 3), static_cast<unsigned long long>(s.places[0]),
            static_cast<unsigned long long>(s.places[1]), static_cast<unsigned long long>(s.places[2]),
            static_cast<unsigned long long>(s.places[3]), static_cast<unsigned long long>(s.euphoria),
            static_cast<unsigned long long>(s.clausa));
        out << line;
    }
    out << "hands in the winning boxes (count, and share of the seat's won rounds):\n";
    std::snprintf(line, sizeof line, "  %-14s %16s %16s %16s %16s\n", "hand", "seat 0", "seat 1", "seat 2",
                  "seat 3");
    out << line;
    for (const CxMahoHandAnalyst::HandDesc& desc : CxMahoHandAnalyst::ref()->getHandDescList()) {
        bool any = false;
        // A hand gets a row as soon as one seat won with it; the other seats then show 0 in that
        // row.
        for (const TournamentSeat& s : report.seats) any = any || s.winningHands[desc.id] != 0;
        if (!any) continue;
        std::string row = "  " + desc.key;
        // Pads or cuts the name to a fixed width, so the figures start at the same column in every
        // row. After the two leading blanks, 15 characters are left for the key.
        row.resize(17, ' ');
        for (const TournamentSeat& s : report.seats) {
            // The share is taken of this seat's own won rounds, not of all rounds played: 5 boxes
            // in 40 won rounds print 12.5%. A seat without a won round gets 0.0% through mean.
            std::snprintf(line, sizeof line, " %8llu %6.1f%%",
                          static_cast<unsigned long long>(s.winningHands[desc.id]),
                          rounded(100 * mean(static_cast<int64_t>(s.winningHands[desc.id]), s.roundsWon), 1));
            row += line;
        }
        out << row << "\n";
    }
}

}  // namespace

int runTournament(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    // Room and games start at -1, which their parsers never accept, so a negative value later
    // means "not given". Any whole number is a valid seed, so it needs the separate flag `seeded`.
    // Jobs left at 0 asks for the default number of threads.
    int64_t roomId = -1, games = -1, seed = 0, jobs = 0;
    bool seeded = false, json = false;
    Seat0Player seat0 = Seat0Player::kFighter;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but stands last matches none of the value branches and ends
        // in the final else as incomplete.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--room" && hasValue) {
            // The index moves on before parsing, so args[i] in the message is the refused value
            // and not the option's name.
            if (!parseWhole(args[++i], 1, 10, roomId)) {
                err << "maho tournament: --room needs a room id 1..10, not '" << args[i] << "'\n";
                return 2;
            }
        } else if (arg == "--games" && hasValue) {
            // The upper limit is what makes the later cast to uint32_t lossless.
            if (!parseWhole(args[++i], 1, UINT32_MAX, games)) {
                err << "maho tournament: --games needs a number of games from 1, not '" << args[i] << "'\n";
                return 2;
            }
        } else if (arg == "--seed" && hasValue) {
            if (!parseWhole(args[++i], INT64_MIN, INT64_MAX, seed)) {
                err << "maho tournament: --seed needs a whole number, not '" << args[i] << "'\n";
                return 2;
            }
            seeded = true;
        } else if (arg == "--jobs" && hasValue) {
            if (!parseWhole(args[++i], 1, 1024, jobs)) {
                err << "maho tournament: --jobs needs a number of threads 1..1024, not '" << args[i] << "'\n";
                return 2;
            }
        } else if (arg == "--seat0" && hasValue) {
            if (!parseSeat0Player(args[++i], seat0)) {
                err << "maho tournament: --seat0 is 'fighter' or 'human-random', not '" << args[i] << "'\n";
                return 2;
            }
        } else if (arg == "--json") {
            json = true;
        } else {
            err << "maho tournament: unknown or incomplete argument '" << arg << "'\n";
            return 2;
        }
    }
    // Checked after the loop because the options may come in any order.
    if (roomId < 0 || games < 0 || !seeded) {
        err << "maho tournament: --room ID, --games N and --seed S are required\n";
        return 2;
    }

    TournamentOptions options;
    options.roomId = static_cast<uint32_t>(roomId);
    options.games = static_cast<uint32_t>(games);
    options.seed = static_cast<long>(seed);
    options.seat0 = seat0;
    options.jobs = static_cast<unsigned>(jobs);
    TournamentReport report;
    // The steady clock cannot jump when the system time is changed, and only the playing is timed,
    // not the printing.
    const auto started = std::chrono::steady_clock::now();
    playTournament(options, report);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (json)
        out << reportJson(report, seat0).dump() << "\n";
    else
        printReport(report, seat0, out);
    char timing[160];
    // The thread count is read from the report, since options.jobs may still be the 0 of "not
    // given". A measured time of zero prints a rate of 0.0 instead of dividing by it.
    std::snprintf(timing, sizeof timing,
                  "maho tournament: %u games in %.3f s, %.1f games per second on %u threads\n", report.games,
                  seconds, seconds > 0 ? report.games / seconds : 0.0, report.jobs);
    err << timing;
    return 0;
}

}  // namespace maho_cli
