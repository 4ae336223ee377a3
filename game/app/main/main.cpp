// maho-game: the game on the desktop (a window), or headless for tests, pictures and scripts.
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "game/app/launch/game_run.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Decoded pictures and sounds and their pixel conversions are large buffers that come and go
    // in bursts. glibc raises its mapping threshold past the largest one freed, so from then on
    // they stay on the heap once freed: a help page's picture sheet kept about 40 MB resident for
    // the rest of the run. A fixed threshold maps every buffer of a mebibyte or more and gives it
    // back as soon as it is freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    return CxGameMain::run(argc, argv, std::cout, std::cerr);
}
