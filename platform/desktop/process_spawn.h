// Starting a helper program directly, without a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ccx {

/// Starts `argv[0]` (looked up along PATH) with exactly these arguments: no shell runs, so no
/// argument is ever split, expanded or interpreted. The program reads from /dev/null and starts
/// with default signal handling. The child's pid, or -1 when argv is empty, holds a NUL byte or
/// the program could not be started. The caller waits for the child.
pid_t spawnProgram(const std::vector<std::string>& argv);

/// `spawnProgram`, with the child reaped in the background so it never lingers as a zombie.
/// True when it was started.
bool spawnProgramDetached(const std::vector<std::string>& argv);

}  // namespace ccx
