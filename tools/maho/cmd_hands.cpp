// `maho hands`: boxes read as JSON lines, analysed into hands and scores.
#include <iostream>

#include "game/match/maho_hand_analyst.h"
#include "tools/maho/cli.h"
#include "tools/maho/json_io.h"
#include "tools/maho/line_reader.h"

namespace maho_cli {

// Answers each non-blank input line with one JSON line, in input order. runHands reads the lines
// and skips blank ones, while analyseLine parses, checks and scores a single box. A refused line
// yields an error object on out, and the loop goes on but remembers it for the exit status. An
// argument gives status 2, and a line over the length limit stops the reading with status 1.
const char* const kHandsHelp =
    "usage: maho hands < boxes.jsonl\n\n"
    "Reads one JSON object per line:\n"
    "  {\"box\": [[tribe, vocation, grade], ...]}   nine triples, cell index x + 3y (0 1 2 is the top row)\n"
    "  tribe 0..4 (green red purple yellow cyan), vocation 0..3 (general warrior marchant farmer),\n"
    "  grade 0..8 (shown as 1..9); a box holds each koma at most once.\n"
    "Writes one JSON object per line:\n"
    "  {\"hands\": [ids], \"handScore\": n, \"komaScore\": n, \"paradinLevel\": n, \"paradinCell\": n}\n"
    "  hand ids in the fixed order of the hand list; handScore is the sum of their scores.\n"
    "A line that is not valid JSON or holds no correct box gives {\"error\": \"reason\"} and the\n"
    "tool goes on. Empty lines are skipped. Exit status 1 when any line was refused, else 0.\n";

namespace {
// One answer line for one input line; false when the line was refused.
bool analyseLine(const std::string& line, std::string& answer) {
    // The last argument turns exceptions off: bad text gives a discarded value, tested next,
    // instead of a throw that would end the whole run.
    const nlohmann::json input = nlohmann::json::parse(line, nullptr, false);
    if (input.is_discarded()) {
        answer = errorLine("the line is not valid JSON");
        return false;
    }
    // This check must come before input["box"] below: on a const value, operator[] needs an object
    // that has the key.
    if (!input.is_object() || !input.contains("box")) {
        answer = errorLine("expected an object with a \"box\" field");
        return false;
    }
    CxMahoBox box;
    std::string reason;
    if (!parseBox(input["box"], box, reason)) {
        answer = errorLine(reason);
        return false;
    }
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    const CxMahoBoxState state = CxMahoHandAnalyst::getBoxState(box);
    // The ids stay in the order of getHandList, as the help promises; an empty list leaves
    // handScore at 0.
    const std::vector<int> hands = CxMahoHandAnalyst::getHandList(CxMahoHandAnalyst::getHand(state));
    int handScore = 0;
    for (int id : hands) handScore += analyst->getHandScore(id);
    int paradinCell = 0;
    const int paradinLevel = CxMahoHandAnalyst::getParadinLevelInBox(box, &paradinCell);
    // Plain nlohmann::json writes its keys sorted, so handScore comes out before hands. Readers
    // must go by key, not by position.
    nlohmann::json result;
    result["hands"] = hands;
    result["handScore"] = handScore;
    result["komaScore"] = CxMahoHandAnalyst::getKomasScoreInBox(box);
    result["paradinLevel"] = paradinLevel;
    result["paradinCell"] = paradinCell;
    answer = result.dump();
    return true;
}
}  // namespace

int runHands(const Args& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << "maho hands: unexpected argument '" << args[0] << "' (boxes are read from standard input)\n";
        return 2;
    }
    bool anyRefused = false;
    std::string line;
    std::string answer;
    for (LineRead read; (read = readInputLine(in, line)) != LineRead::kEnd;) {
        // Answers already written stay valid, but the rest of the input is not read. The shift by
        // 20 turns bytes into MiB.
        if (read == LineRead::kTooLong) {
            err << "maho hands: an input line is longer than " << (kMaxInputLineBytes >> 20)
                << " MiB; stopped reading\n";
            return 1;
        }
        // '\r' counts as blank, so empty lines of files with CRLF line ends are skipped too.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // |= runs analyseLine for every line; a short-circuit || with anyRefused first would stop
        // analysing after the first refusal and repeat an old answer.
        anyRefused |= !analyseLine(line, answer);
        out << answer << '\n';
    }
    return anyRefused ? 1 : 0;
}

}  // namespace maho_cli
