// The subcommands of the `maho` tool and what they share.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace maho_cli {

/// Arguments after the subcommand's name.
using Args = std::vector<std::string>;

/// One subcommand: it reads `in`, writes results to `out` and diagnostics to `err`, and returns
/// the process exit status.
struct Command {
    const char* name;
    const char* summary;  ///< one line for `maho --help`
    const char* help;     ///< the whole text of `maho <name> --help`
    int (*run)(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
};

/// Every subcommand, in the order `maho --help` lists them.
const std::vector<Command>& commands();

/// Runs the tool as `maho args...` (the program name excluded); the exit status. `out` is
/// flushed at the end: when it could not be written, a message goes to `err` and the status is
/// not 0.
int runTool(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);

/// True when the arguments ask for help.
bool wantsHelp(const Args& args);

int runHands(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
int runDemo(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
extern const char* const kHandsHelp;
extern const char* const kDemoHelp;
int runRound(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
int runAiTable(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
int runPlayRound(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
extern const char* const kRoundHelp;
extern const char* const kAiTableHelp;
extern const char* const kPlayRoundHelp;
int runPlayGame(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
int runLevel(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
int runTournament(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
extern const char* const kPlayGameHelp;
extern const char* const kLevelHelp;
extern const char* const kTournamentHelp;
int runSave(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
extern const char* const kSaveHelp;
int runReplay(const Args& args, std::istream& in, std::ostream& out, std::ostream& err);
extern const char* const kReplayHelp;

}  // namespace maho_cli
