// `maho replay`: a game record played again through the rules, line by line, and checked.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "engine/core/ref.h"
#include "game/record/game_record.h"
#include "game/record/game_record_replay.h"
#include "tools/maho/cli.h"
#include "tools/maho/line_reader.h"
#include "tools/maho/save_file_io.h"

namespace maho_cli {

// Reads a game record line by line and stops with status 1 at the first line that is too long,
// cannot be parsed or does not agree. openRecord prepares the stream, CxGameRecord::parseLine
// turns text into a Line, and one CxGameRecordReplay checks the lines in file order. That object
// lives for the whole run, because a game spans several lines and the totals printed at the end
// are taken from it. finish() is called once after the last line, before those totals are read.
const char* const kReplayHelp =
    "usage: maho replay FILE\n\n"
    "Plays a game record (written by the match screen, or by maho play-game --record) again\n"
    "through the rules and checks it. Every round is replayed from its recorded stock: the\n"
    "computer seats are dealt their recorded boxes and seat 0 the top nine koma, then every\n"
    "turn is taken, put or dropped (a feint is a drop) and every declaration made through the\n"
    "game, starting from the player's progress that the game's first round carries. The record\n"
    "must agree with the rules at each step: whose turn it is, the koma taken (the stock's top),\n"
    "time-outs against seat 0's clock, the declarations allowed, 144 turns, the final boxes and\n"
    "flags, each round's result and the game's line (ranking, places, rewards, the player and\n"
    "the room's record after the game). A game whose record stops early counts as unfinished.\n\n"
    "A record line:\n"
    "  {\"type\": \"round\", \"room\", \"roundNo\", \"master\",\n"
    "   \"seats\": [{\"dealt\": BOX, \"final\": BOX, \"euphoria\": 0|1, \"clausa\": 0|1} x4],\n"
    "   \"turns\": [{\"seat\", \"taken\": KOMA, \"action\": \"put\"|\"drop\"|\"feint\", \"cell\",\n"
    "              \"timeout\": true, \"timeLeft\"} x144],\n"
    "   \"declarations\": [{\"seat\", \"turn\", \"kind\": \"euphoria\"|\"clausa\"}],\n"
    "   \"result\": <as maho round answers>, \"stock\": [KOMA x180, the top last],\n"
    "   \"progress\": {\"player\", \"record\"} (the first round only: the player before the game)}\n"
    "  {\"type\": \"game\", ...}: the game line of maho play-game --json, without the seed\n"
    "KOMA is [tribe, vocation, grade] and BOX nine KOMA in cell order, as maho hands reads them.\n\n"
    "Exit status 0 when the whole record agrees, with a line of what was checked; 1 at the\n"
    "first difference (the line, the round, the turn or field, expected and recorded) or at a\n"
    "line that cannot be read (lines of at most 1 MiB); 2 for wrong arguments.\n";

namespace {

// Opens a record for reading: a regular file only, so that a pipe or a device never blocks or
// floods the reader.
bool openRecord(const std::string& path, std::ifstream& in, std::string& error) {
    // The resolved path is used to reach the file, while the messages name the path as the user
    // typed it.
    const std::string full = commandLinePath(path);
    const std::string named = "the record file '" + path + "'";
    struct stat info {};
    // stat follows links, so a link to a regular file is accepted. errno is read at once, before
    // another call can change it.
    if (::stat(full.c_str(), &info) != 0) {
        error = "cannot read " + named + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = named + (S_ISDIR(info.st_mode) ? " is a folder, not a file" : " is not a regular file");
        return false;
    }
    // Opened only after the kind of file is known, because opening a pipe for reading can itself
    // wait for a writer.
    in.open(full, std::ios::binary);
    if (!in) {
        error = "cannot read " + named;
        return false;
    }
    return true;
}

}  // namespace

int runReplay(const Args& args, std::istream&, std::ostream& out, std::ostream& err) {
    // Anything that starts with '-' is taken for an option and refused. A file with such a name
    // can still be given as "./-name".
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        err << "maho replay: give one record FILE (maho replay --help)\n";
        return 2;
    }
    std::ifstream in;
    std::string error;
    if (!openRecord(args[0], in, error)) {
        err << "maho replay: " << error << "\n";
        return 1;
    }
    // Ties the limit of the line reader to that of the record format at compile time. If the
    // reader's limit became the smaller one, a line of permitted length would be refused here as
    // too long.
    static_assert(kMaxInputLineBytes == CxGameRecord::kMaxLineBytes);

    CxGameRecordReplay replay;
    CxGameRecord::Line line;
    std::string text;
    uint64_t number = 0;
    for (LineRead read; (read = readInputLine(in, text)) != LineRead::kEnd;) {
        // Counts blank lines too, before they are skipped, so the number in a message matches the
        // one an editor shows.
        ++number;
        const std::string where = "maho replay: " + args[0] + ": line " + std::to_string(number) + ": ";
        if (read == LineRead::kTooLong) {
            err << where << "longer than " << (kMaxInputLineBytes >> 20) << " MiB; stopped reading\n";
            return 1;
        }
        // A line holding only spaces, tabs or a carriage return is passed over, which covers blank
        // lines with Windows line ends.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!CxGameRecord::parseLine(text, line, error)) {
            err << where << "not a record line: " << error << "\n";
            return 1;
        }
        // The answer is kept in a variable so that the pool is drained after each line on both
        // paths. This keeps temporary objects from piling up over a long record; error is a plain
        // string and outlives the drain.
        const bool agrees = replay.check(line, error);
        eng::AutoreleasePool::current().drain();
        if (!agrees) {
            err << where << error << "\n";
            return 1;
        }
    }
    // Reaching kEnd does not by itself say why reading ended. Without this test a read error
    // halfway through the file could pass for a complete record that agrees.
    if (in.bad()) {
        err << "maho replay: cannot read the record file '" << args[0] << "'\n";
        return 1;
    }
    replay.finish();
    out << "replay agrees: " << replay.getGames() << (replay.getGames() == 1 ? " game" : " games");
    if (replay.getUnfinishedGames() > 0) out << " (and " << replay.getUnfinishedGames() << " unfinished)";
    out << ", " << replay.getRounds() << (replay.getRounds() == 1 ? " round" : " rounds") << ", "
        << replay.getTurns() << " turns checked\n";
    return 0;
}

}  // namespace maho_cli
