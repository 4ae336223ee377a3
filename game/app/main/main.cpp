// maho-game: the game on the desktop (a window), or headless for tests, pictures and scripts.
#include <iostream>

#include "game/app/launch/game_run.h"

int main(int argc, char** argv) {
    return CxGameMain::run(argc, argv, std::cout, std::cerr);
}
