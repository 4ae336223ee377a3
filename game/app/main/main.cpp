// maho-game: the game on the desktop (a window), or headless for tests, pictures and scripts.
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL_hints.h>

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
    // SDL's OpenGL renderer compiles all of its shader programs when it starts, most of them for
    // video formats the game never shows; with the software rasteriser each costs megabytes of
    // compiler state for the whole run (about 7 MB of heap for the lot). Without them it draws
    // through the fixed pipeline, which the driver builds only for what is drawn: the same
    // pixels (the gallery's pages compare equal byte for byte). The environment's
    // SDL_RENDER_OPENGL_SHADERS still wins.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    return CxGameMain::run(argc, argv, std::cout, std::cerr);
}
