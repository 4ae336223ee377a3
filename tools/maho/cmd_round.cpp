// `maho round`: four boxes with their declarations, read as JSON lines, scored as a round ends.
#include <iostream>
#include <set>
#include <tuple>

#include "engine/core/ref.h"
#include "game/match/maho_game_round.h"
#include "tools/maho/cli.h"
#include "tools/maho/json_io.h"
#include "tools/maho/line_reader.h"
#include "tools/maho/round_json.h"

namespace maho_cli {

// Scores finished rounds given as JSON, one line in and one line out, so answers can be matched to
// the non-blank input lines by their order. runRound reads the lines and keeps the exit status,
// and scoreLine checks one line, fills a fresh CxMahoGameRound and returns either the result or an
// error object. The rules of scoring are left to that round object, which has to be started,
// filled for all four seats and ended before its result is read. Only an overlong line ends the
// run early.
const char* const kRoundHelp =
    "usage: maho round < rounds.jsonl\n\n"
    "Scores the end of a round for each line read:\n"
    "  {\"master\": m, \"seats\": [{\"box\": [[tribe, vocation, grade] x9], \"euphoria\": 0|1,\n"
    "                            \"clausa\": 0|1} x4]}\n"
    "  master is the seat 0..3 that played first; euphoria and clausa (optional, default 0) say\n"
    "  whether the seat declared them. A box is as in `maho hands`; no koma may be in two boxes.\n"
    "Writes one JSON object per line:\n"
    "  {\"winner\": w, \"isKomaWin\": 0|1, \"isParadineWin\": 0|1, \"players\": [{\"handScore\",\n"
    "   \"komaScore\", \"totalScore\", \"opesBase\", \"opesRated\", \"opes\", \"paradinLevel\",\n"
    "   \"paradinCell\", \"isWinner\", \"isTop\"} x4]}\n"
    "  opesBase is the gap to the winner's total, opesRated adds the euphoria rate (25 % per\n"
    "  declaration), the clausa fifth and the declaration penalties, opes adds the master bonus;\n"
    "  each of the three sums to zero over the seats.\n"
    "A line that cannot be read gives {\"error\": \"reason\"} and the tool goes on. Empty lines\n"
    "are skipped. Exit status 1 when any line was refused, else 0.\n";

namespace {

// A missing field counts as false and is no error. true, false, 0 and 1 are accepted; 2, "1" and
// 1.0 are refused, the last because JSON numbers with a fraction part are not of the integer kind.
// error is set only on refusal.
bool readFlag(const nlohmann::json& seat, const char* name, bool& flag, std::string& error) {
    flag = false;
    if (!seat.contains(name)) return true;
    const nlohmann::json& value = seat[name];
    if (value.is_boolean()) {
        flag = value.get<bool>();
        return true;
    }
    if (value.is_number_integer() && (value.get<long long>() == 0 || value.get<long long>() == 1)) {
        flag = value.get<long long>() == 1;
        return true;
    }
    error = std::string("\"") + name + "\" must be 0 or 1";
    return false;
}

bool scoreLine(const std::string& line, std::string& answer) {
    // Bad JSON gives a discarded value instead of an exception, so one broken line becomes an
    // error answer and the run goes on.
    const nlohmann::json input = nlohmann::json::parse(line, nullptr, false);
    if (input.is_discarded()) {
        answer = errorLine("the line is not valid JSON");
        return false;
    }
    if (!input.is_object() || !input.contains("master") || !input.contains("seats")) {
        answer = errorLine("expected an object with \"master\" and \"seats\" fields");
        return false;
    }
    const nlohmann::json& master = input["master"];
    // The type is tested first, as get would throw on a string. The range is tested as long long,
    // so a huge number is refused before the narrower get<int> below sees it.
    if (!master.is_number_integer() || master.get<long long>() < 0 || master.get<long long>() > 3) {
        answer = errorLine("\"master\" must be a seat 0..3");
        return false;
    }
    const nlohmann::json& seats = input["seats"];
    if (!seats.is_array() || seats.size() != 4) {
        answer = errorLine("\"seats\" must be an array of four seats");
        return false;
    }

    // Each line gets a new round, so boxes and declarations of an earlier line cannot leak into
    // this one. The RefPtr lets go of it on the early returns too.
    eng::RefPtr<CxMahoGameRound> round = CxMahoGameRound::create();
    round->startRound(4, static_cast<uint32_t>(master.get<int>()), -1);
    // Shared by all four seats of the line, which is how a koma used twice is found: insert
    // reports false in second when the same tribe, vocation and grade are already there. If seats
    // 0 and 2 both hold [1,2,3], the error names seat 2.
    std::set<std::tuple<int, int, int>> used;
    for (uint32_t seat = 0; seat < 4; ++seat) {
        const std::string where = "seat " + std::to_string(seat) + ": ";
        const nlohmann::json& entry = seats[seat];
        if (!entry.is_object() || !entry.contains("box")) {
            answer = errorLine(where + "expected an object with a \"box\" field");
            return false;
        }
        CxMahoBox box;
        std::string reason;
        bool euphoria = false, clausa = false;
        // The || stops at the first check that fails, so reason belongs to that check. The box is
        // read before the two flags.
        if (!parseBox(entry["box"], box, reason) || !readFlag(entry, "euphoria", euphoria, reason) ||
            !readFlag(entry, "clausa", clausa, reason)) {
            answer = errorLine(where + reason);
            return false;
        }
        for (const CxMahoKoma& koma : box.cells) {
            if (!used.insert({koma.tribe, koma.vocation, koma.grade}).second) {
                answer = errorLine(where + "koma [" + std::to_string(koma.tribe) + "," +
                                   std::to_string(koma.vocation) + "," + std::to_string(koma.grade) +
                                   "] is already in another box");
                return false;
            }
        }
        // A seat is handed to the round only after its box and flags have passed. When a later
        // seat is refused, the partly filled round is dropped without being scored.
        round->setBox(seat, box);
        if (euphoria) round->setEuphoria(seat);
        if (clausa) round->setClausa(seat);
    }
    // The result is read only after endRound, when the boxes and declarations of all four seats
    // are in place.
    round->endRound();
    answer = resultToJson(round->getResult(), 4).dump();
    return true;
}

}  // namespace

int runRound(const Args& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "maho round: unexpected argument '" << args[0] << "' (rounds are read from standard input)\n";
        return 2;
    }
    bool anyRefused = false;
    std::string line;
    std::string answer;
    for (LineRead read; (read = readInputLine(in, line)) != LineRead::kEnd;) {
        if (read == LineRead::kTooLong) {
            err << "maho round: an input line is longer than " << (kMaxInputLineBytes >> 20)
                << " MiB; stopped reading\n";
            return 1;
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // |= always evaluates its right side, so scoreLine still runs after an earlier line was
        // refused. Written with || it would be skipped from then on, and the old answer would be
        // printed again.
        anyRefused |= !scoreLine(line, answer);
        out << answer << '\n';
        // Drained once per line, so that autoreleased objects do not add up over a long input.
        eng::AutoreleasePool::current().drain();
    }
    return anyRefused ? 1 : 0;
}

}  // namespace maho_cli
