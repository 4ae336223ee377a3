// maho-docbuild: the documents as the game reads them, and the sheet of their pictures.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/assets/common/sheet_pack.h"
#include "tools/assets/common/sheet_reader.h"
#include "tools/assets/common/svg_raster.h"
#include "tools/assets/docbuild/box_picture.h"
#include "tools/assets/docbuild/doc_pages.h"
#include "tools/assets/docbuild/picture_list.h"

namespace fs = std::filesystem;

namespace {

// Runs one of two commands chosen by the first argument and its argument count. The page command
// reads a document, fills in its hand facts and writes it; the pictures command reads two lists,
// checks them, draws each plan, adds the SVG frames and packs everything into one sheet. Output is
// written only after the earlier steps have succeeded, so a rejected input leaves existing output
// files alone. Messages go to stderr, and the exit code is 0 for success, 1 for a failed build and
// 2 for wrong usage.
int usage() {
    std::fprintf(stderr,
                 "usage: maho-docbuild page STRING_DIR IN OUT\n"
                 "       maho-docbuild pictures HANDS.txt KOMA.txt UI_GAME.plist SVG_DIR OUT.plist\n"
                 "page writes a document with the hand names (of the string table of its language) and\n"
                 "opes filled in; pictures draws the hand examples and koma pictures with the koma art\n"
                 "of the ui_game sheet, adds every SVG of SVG_DIR as a frame, and packs OUT.plist with\n"
                 "OUT.png beside it. It fails when a hand example does not hold its hand.\n");
    return 2;
}

// Binary mode, here and in writeText, keeps line endings as they are in the source. When the file
// cannot be opened, out is left unchanged.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool writeText(const std::string& path, const std::string& text) {
    std::error_code ec;
    // The error code is not looked at: a bare file name has an empty parent path, and a folder
    // that could not be made shows up when the stream fails.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out errors of buffered writes; a failed open gives false
    // here too.
    return static_cast<bool>(out.flush());
}

int buildPage(const std::string& stringDir, const std::string& in, const std::string& out) {
    std::string text;
    if (!readText(in, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", in.c_str());
        return 1;
    }
    // The language follows the name of the input document, not that of the output.
    const std::string table = assets::stringTableFor(in, stringDir);
    std::vector<std::string> problems;
    std::string filled = text;
    // A document without hand elements needs no string table and is written out unchanged.
    if (text.find("<hand-") != std::string::npos) {
        const assets::HandFactTable facts = assets::loadHandFacts(table);
        if (facts.empty()) {
            std::fprintf(stderr, "%s: the string table %s cannot be read\n", in.c_str(), table.c_str());
            return 1;
        }
        filled = assets::fillHandFacts(text, facts, problems);
    }
    for (const std::string& problem : problems) std::fprintf(stderr, "%s: %s\n", in.c_str(), problem.c_str());
    // Every problem is printed before giving up, so one run shows them all.
    if (!problems.empty()) return 1;
    if (!writeText(out, filled)) {
        std::fprintf(stderr, "%s: cannot be written\n", out.c_str());
        return 1;
    }
    return 0;
}

int buildPictures(const std::string& hands, const std::string& koma, const std::string& sheet,
                  const std::string& svgDir, const std::string& outPlist) {
    std::vector<assets::PicturePlan> plans;
    std::string error;
    // Both readers append to the same plans, which lets checkPictures find a frame name used in
    // both lists.
    if (!assets::readHandExamples(hands, plans, error) || !assets::readKomaPictures(koma, plans, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Passing true also demands an example for every hand in the table except id 0.
    const std::vector<std::string> problems = assets::checkPictures(plans, true);
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!problems.empty()) return 1;

    assets::FrameSet frames;
    std::string texture;
    if (!assets::readSheetFrames(sheet, frames, texture, error)) {
        std::fprintf(stderr, "%s: %s\n", sheet.c_str(), error.c_str());
        return 1;
    }
    std::vector<assets::SourceFrame> sources;
    for (const assets::PicturePlan& plan : plans) {
        assets::SourceFrame frame;
        frame.name = plan.frame;
        // drawPicture makes an image even when koma frames are missing, so its result must be
        // tested to keep incomplete pictures out of the sheet.
        if (!assets::drawPicture(frames, plan, frame.image)) {
            std::fprintf(stderr, "%s: %s lacks koma frames\n", plan.origin.c_str(), sheet.c_str());
            return 1;
        }
        sources.push_back(std::move(frame));
    }
    std::vector<fs::path> svgs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(svgDir, ec)) {
        if (entry.path().extension() == ".svg") svgs.push_back(entry.path());
    }
    // Directory order is unspecified; sorting hands the frames to the packer in the same order on
    // each run.
    std::sort(svgs.begin(), svgs.end());
    for (const fs::path& svg : svgs) {
        assets::SourceFrame frame;
        // "coin.svg" becomes the frame "coin.png", the same ending the picture plans use.
        frame.name = svg.stem().string() + ".png";
        if (!assets::rasteriseSvg(svg.string(), frame.image)) return 1;
        sources.push_back(std::move(frame));
    }
    assets::Sheet packed;
    // sources is moved from here and must not be used afterwards.
    if (!assets::packSheet(std::move(sources), assets::PackOptions{}, packed)) {
        std::fprintf(stderr, "the document pictures do not fit one texture\n");
        return 1;
    }
    // "out/docs.plist" gives "out/docs.png". The plist is given only the file name of the texture,
    // since the two lie in the same folder.
    const fs::path png = fs::path(outPlist).replace_extension(".png");
    fs::create_directories(png.parent_path(), ec);
    // The texture goes first, and the plist is not written if that fails.
    if (!assets::writePng(png.string(), packed.texture) ||
        !writeText(outPlist, assets::sheetPlistText(packed, png.filename().string()))) {
        std::fprintf(stderr, "%s: cannot be written\n", outPlist.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is dropped, so args[0] is the command and the sizes below count it.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "page") return buildPage(args[1], args[2], args[3]);
    if (args.size() == 6 && args[0] == "pictures")
        return buildPictures(args[1], args[2], args[3], args[4], args[5]);
    return usage();
}
