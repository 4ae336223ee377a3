// The game executable's run: the command line, the resources and the writable folder checked,
// then the application's frames, with the frame limit, the screenshot and the control channel.
#pragma once

#include <iosfwd>

namespace CxGameMain {

/// The whole program of `maho-game`: the exit status (0 a normal end, 1 the game could not run,
/// 2 a bad command line). Messages for the person go to `err`, answers of the control channel and
/// --help, --version and --show list to `out`.
int run(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace CxGameMain
