// Checks that a screenshot is a real picture: the expected size, many colours, and no single
// colour covering nearly everything (a blank or failed frame is one colour).
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "engine/render/image.h"

// Loads the PNG, compares its size with the arguments, then counts pixels per colour. It exits
// with 2 for a wrong call, 1 for a failed check and 0 for a good picture. The colour figures are
// printed before the last check, so a blank picture shows them too.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: engine_screenshot_check FILE.png WIDTH HEIGHT\n");
        return 2;
    }
    eng::Image picture;
    eng::Image* image = &picture;
    if (!image->initWithImageFile(argv[1])) {
        std::fprintf(stderr, "%s: not a readable image\n", argv[1]);
        return 1;
    }
    if (image->getWidth() != std::atoi(argv[2]) || image->getHeight() != std::atoi(argv[3])) {
        std::fprintf(stderr, "%s: %d x %d, expected %s x %s\n", argv[1], image->getWidth(),
                     image->getHeight(), argv[2], argv[3]);
        return 1;
    }
    std::unordered_map<uint32_t, long> counts;
    for (int y = 0; y < image->getHeight(); ++y) {
        for (int x = 0; x < image->getWidth(); ++x) {
            const eng::Color4B c = image->getPixel(x, y);
            // Alpha stays out of the key: pixels differing only in alpha count as one colour.
            ++counts[(uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b];
        }
    }
    long most = 0;
    for (const auto& [color, n] : counts) most = n > most ? n : most;
    const long total = static_cast<long>(image->getWidth()) * image->getHeight();
    const double share = static_cast<double>(most) / static_cast<double>(total);
    std::printf("%s: %zu colours, the commonest covers %.1f %%\n", argv[1], counts.size(), share * 100.0);
    // Both limits matter: a two-colour checkerboard passes the share at 50 % but fails on colours.
    if (counts.size() < 64 || share > 0.95) {
        std::fprintf(stderr, "%s looks blank\n", argv[1]);
        return 1;
    }
    return 0;
}
