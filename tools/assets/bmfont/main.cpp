// maho-bmfont: bakes a bitmap font from its recipe: NAME.fnt and its page NAME.png in the output folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "tools/assets/bmfont/font_bake.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: maho-bmfont RECIPE.txt FONT_FOLDER OUT_FOLDER\n");
        return 2;
    }
    const fs::path recipePath = argv[1];
    std::ifstream in(recipePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    assets::FontRecipe recipe;
    std::string error;
    if (!in || !assets::parseFontRecipe(text.str(), recipe, error)) {
        eng::log(eng::LogLevel::kError, "%s: %s", recipePath.string().c_str(), error.c_str());
        return 1;
    }
    const std::string name = recipePath.stem().string();
    const fs::path outDir = argv[3];
    std::error_code ec;
    fs::create_directories(outDir, ec);
    assets::BmFont font;
    assets::Image page;
    if (!assets::bakeFont(recipe, (fs::path(argv[2]) / recipe.fontFile).string(), name + ".png", font, page))
        return 1;
    if (!assets::writePng((outDir / (name + ".png")).string(), page)) return 1;
    std::ofstream out(outDir / (name + ".fnt"), std::ios::binary | std::ios::trunc);
    out << assets::bmFontText(font);
    // Flushing here pushes out buffered text, so that a failed write reaches the exit code.
    return out.flush() ? 0 : 1;
}
