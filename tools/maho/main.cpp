// Entry point of the `maho` command-line tool.
#include <iostream>

#include "tools/maho/cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const maho_cli::Args args(argv + 1, argv + argc);
    return maho_cli::runTool(args, std::cin, std::cout, std::cerr);
}
