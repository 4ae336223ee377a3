// Entry point of the `maho` command-line tool.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "tools/maho/cli.h"

namespace {

// A standard descriptor the caller closed would be taken by the first file the tool opens, and
// the output would land in it. Each is held by /dev/null opened for reading only, so writes to it
// fail (and are reported) and reads end at once.
void holdClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    holdClosedStandardDescriptors();
    std::ios::sync_with_stdio(false);
    const maho_cli::Args args(argv + 1, argv + argc);
    return maho_cli::runTool(args, std::cin, std::cout, std::cerr);
}
