// The table of subcommands and the top-level dispatch of the `maho` tool.
#include <cerrno>
#include <cstring>
#include <iostream>

#include "tools/maho/cli.h"

namespace maho_cli {

// Takes a command line from its first word to the exit status. runTool calls dispatch, which looks
// the word up in the table of commands() and runs the matching entry with the remaining words; the
// usage text is printed from that same table, so a new entry is both runnable and listed. After
// the command, runTool flushes the output and turns a lost result into a failure.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"hands", "analyse boxes read as JSON lines into their hands and scores", kHandsHelp, runHands},
        {"demo", "deal four boxes from a shuffled stock and show their hands", kDemoHelp, runDemo},
        {"round", "score the end of a round for four boxes read as JSON lines", kRoundHelp, runRound},
        {"ai-table", "print the computer's table of planned hands", kAiTableHelp, runAiTable},
        {"play-round", "play a whole round in a room with four computer players", kPlayRoundHelp,
         runPlayRound},
        {"play-game", "play a whole game in a room and book it into the player's progress", kPlayGameHelp,
         runPlayGame},
        {"replay", "play a game record again through the rules and check it", kReplayHelp, runReplay},
        {"level", "the player's level for amounts of experience", kLevelHelp, runLevel},
        {"tournament", "play many games of a room on all cores and sum each seat's results", kTournamentHelp,
         runTournament},
        {"save", "show, check, create or edit the player's save files", kSaveHelp, runSave},
    };
    return table;
}

// Looks at every word, even one standing where an option expects its value.
bool wantsHelp(const Args& args) {
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") return true;
    return false;
}

namespace {
void printUsage(std::ostream& out) {
    out << "usage: maho <command> [options]\n\n"
           "The rules of the game on the command line: analysis, simulations and save files.\n"
           "Every command takes --help for its own formats.\n\ncommands:\n";
    for (const Command& command : commands()) {
        std::string name = command.name;
        // Pads the name so that the summaries line up; a name of 14 or more characters would lose
        // its gap or its end.
        name.resize(14, ' ');
        out << "  " << name << command.summary << "\n";
    }
}
}  // namespace

namespace {

int dispatch(const Args& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        // Help that was asked for is a result: output stream, status 0. A bare `maho` is a usage
        // error: error stream, status 2.
        printUsage(args.empty() ? err : out);
        return args.empty() ? 2 : 0;
    }
    for (const Command& command : commands()) {
        if (args[0] != command.name) continue;
        const Args rest(args.begin() + 1, args.end());
        // Answered before the command runs, so help works even when required arguments are absent.
        if (wantsHelp(rest)) {
            out << command.help;
            return 0;
        }
        return command.run(rest, in, out, err);
    }
    err << "maho: unknown command '" << args[0] << "'\n";
    printUsage(err);
    return 2;
}

}  // namespace

int runTool(const Args& args, std::istream& in, std::ostream& out, std::ostream& err) {
    int status = dispatch(args, in, out, err);
    // Results that never reached their reader are a failure, not a success: a full disk, a
    // closed descriptor or a reader that went away.
    errno = 0;
    // Buffered text may fail only when it is really written, so the flush has to precede the test.
    out.flush();
    if (!out) {
        // Saved at once, because writing the message may change errno. It stays 0 when no system
        // call reported a cause.
        const int cause = errno;
        err << "maho" << (args.empty() ? "" : " ") << (args.empty() ? "" : args[0])
            << ": cannot write the output" << (cause ? std::string(": ") + std::strerror(cause) : "") << "\n";
        err.flush();
        // A status the command already set as a failure is kept.
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace maho_cli
