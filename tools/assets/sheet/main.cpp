// maho-sheet: builds a sprite sheet (plist + texture) from SVG frames, or one PNG image from an SVG.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/assets/common/image.h"
#include "tools/assets/common/sheet_pack.h"
#include "tools/assets/common/svg_raster.h"

namespace fs = std::filesystem;

namespace {

// Turns SVG files into PNG output in one of two modes chosen by the first argument: many frames
// packed into one texture with a plist, or a single image. Each step passes its result to the next
// and the first failure ends the run with exit code 1. Arguments that fit neither mode print the
// usage and give 2.
int usage() {
    std::fprintf(stderr,
                 "usage: maho-sheet sheet OUT.plist OUT.png FRAME.svg...\n"
                 "       maho-sheet image IN.svg OUT.png\n"
                 "A frame is named after its file: gu_btn_back.svg gives the frame gu_btn_back.png.\n");
    return 2;
}

// The flush pushes buffered text out before the stream is tested, so a failed open or a full disk
// shows in the result.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

int buildSheet(const std::string& plistPath, const std::string& pngPath, const std::vector<std::string>& svgs) {
    std::vector<assets::SourceFrame> frames;
    for (const std::string& svg : svgs) {
        assets::SourceFrame f;
        f.name = fs::path(svg).stem().string() + ".png";
        if (!assets::rasteriseSvg(svg, f.image)) return 1;
        frames.push_back(std::move(f));
    }
    assets::Sheet sheet;
    if (!assets::packSheet(std::move(frames), assets::PackOptions{}, sheet)) return 1;
    if (!assets::writePng(pngPath, sheet.texture)) return 1;
    // The plist names the texture by its bare file name: for out/ui.png it gets ui.png, without
    // the folder.
    if (!writeText(plistPath, assets::sheetPlistText(sheet, fs::path(pngPath).filename().string()))) {
        eng::log(eng::LogLevel::kError, "cannot write %s", plistPath.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Four arguments are the mode, two outputs and at least one frame, so an empty sheet is never
    // asked for.
    if (args.size() >= 4 && args[0] == "sheet") {
        return buildSheet(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    }
    if (args.size() == 3 && args[0] == "image") {
        assets::Image image;
        if (!assets::rasteriseSvg(args[1], image)) return 1;
        // The error code stops create_directories from throwing and is not read: a bare output
        // name has an empty parent path, and the outcome is judged by writePng.
        std::error_code ec;
        fs::create_directories(fs::path(args[2]).parent_path(), ec);
        return assets::writePng(args[2], image) ? 0 : 1;
    }
    return usage();
}
