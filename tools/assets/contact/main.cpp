// maho-contact: draws the contact sheet of a built resource tree into one PNG.
#include <cstdio>

#include "tools/assets/common/image.h"
#include "tools/assets/contact/contact_sheet.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: maho-contact RESOURCES_FOLDER OUT.png\n");
        return 2;
    }
    assets::Image sheet;
    if (!assets::drawContactSheet(argv[1], sheet)) return 1;
    return assets::writePng(argv[2], sheet) ? 0 : 1;
}
