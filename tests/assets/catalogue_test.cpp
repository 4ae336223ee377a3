// The catalogue check on small resource trees: what counts as missing, broken, pending or referenced.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/assets/temp_dir.h"
#include "tools/assets/catalogue/catalogue.h"
#include "tools/assets/common/image.h"
#include "tools/assets/common/sheet_pack.h"

namespace {

using assets::CatalogueEntry;

// A resource tree holding a good PNG, a truncated PNG, a sheet with one frame and a configuration.
struct Fixture {
    // Initialised before the constructor body runs, which then fills it.
    assets_test::TempDir dir;
    Fixture() {
        assets::Image img(4, 4);
        img.set(1, 1, {255, 0, 0, 255});
        std::filesystem::create_directories(dir.path() / "map");
        assets::writePng(dir.file("map/good.png"), img);
        const std::string png = assets_test::readAll(dir.file("map/good.png"));
        // Half of the good file's bytes: the name and the first bytes are still those of a PNG, so
        // the fault shows only on decoding.
        dir.write("map/cut.png", png.substr(0, png.size() / 2));
        assets::Sheet sheet;
        // gu_a.png exists only as a frame of this sheet and is never written as a file, so finding
        // it means the plist was read.
        assets::packSheet({{"gu_a.png", img}}, {}, sheet);
        assets::writePng(dir.file("ui_x.png"), sheet.texture);
        // The texture name given here must be that of the PNG just written, or the sheet would
        // count as broken too.
        dir.write("ui_x.plist", assets::sheetPlistText(sheet, "ui_x.png"));
        // All five settings are present and the passcode has 16 characters, so this file adds
        // nothing to the broken list; the test below expects exactly one entry there.
        dir.write(
            "config_app.plist",
            "<plist><dict><key>window_title</key><string>maho</string><key>design_width</key><integer>640"
            "</integer><key>design_height</key><integer>1024</integer><key>frame_interval</key><real>0.0166"
            "</real><key>save_passcode</key><string>0123456789abcdef</string></dict></plist>");
    }
};

// Keeps order and duplicates, so comparing the result also checks the order of a report.
std::vector<std::string> names(const std::vector<CatalogueEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

TEST(CatalogueTest, SortsNeededNamesIntoPresentPendingAndUnexpected) {
    Fixture f;
    const std::vector<CatalogueEntry> needed = {
        {"frame", "gu_a.png", ""},      // a frame of a built sheet
        {"image", "map/good.png", ""},  // a file
        {"sheet", "ui_x.plist", ""},    // the sheet itself
        {"config", "config_app.plist", ""},
        {"frame", "gu_b.png", ""},        // missing, allowed
        {"sound", "sounds/a.mp3", ""},    // missing, allowed
        {"frame", "map/good.png", ""},    // a file is not a frame
        {"any", "gu_a.png", "code.cpp"},  // code naming a frame
        {"any", "map/good.png", "code.cpp"},
        {"any", "gu_c.png", "code.cpp"},  // code naming something nobody makes
        // A document naming a frame: no file beside the document, but the frame of that name.
        {"any", "doc/ui/gu_a.png", "assets/doc/ui/q.html", "gu_a.png"},
        {"any", "doc/ui/gu_d.png", "assets/doc/ui/q.html", "gu_d.png"},
    };
    // The last argument lists the names that may still be missing. gu_a.png is on it although the
    // sheet holds it, to provoke the pendingButPresent entry.
    const auto report =
        assets::runCatalogue(f.dir.path().string(), needed, {"gu_b.png", "sounds/a.mp3", "gu_a.png"});
    EXPECT_EQ(names(report.missingPending), (std::vector<std::string>{"gu_b.png", "sounds/a.mp3"}));
    // Sorted by name, not in the order of the needed list. map/good.png appears because it was
    // also asked for as a frame; the requests for it as an image and as "any" are met by the file.
    EXPECT_EQ(names(report.missingUnexpected),
              (std::vector<std::string>{"doc/ui/gu_d.png", "gu_c.png", "map/good.png"}));
    EXPECT_EQ(report.pendingButPresent, std::vector<std::string>{"gu_a.png"});
    // Ends the test on any other count, so that broken[0] below exists.
    ASSERT_EQ(report.broken.size(), 1u);
    EXPECT_EQ(report.broken[0].first, "map/cut.png");  // decoded even though nothing names it
    EXPECT_FALSE(report.ok());
    const std::string text = assets::formatReport(report);
    // The 2 counts gu_b.png and sounds/a.mp3.
    EXPECT_NE(text.find("missing (still to be made): 2"), std::string::npos);
    EXPECT_NE(text.find("catalogue: FAILED"), std::string::npos);
}

TEST(CatalogueTest, BrokenFilesOfEachKindAreFound) {
    // One file of each kind, each with its own fault: ui_y.plist, for example, names a texture
    // none.png that is not there, and the configuration has a passcode of five characters.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"sounds/noise.mp3", std::string(4000, '\x55')},
        {"fonts/f.fnt", "info face=\"x\"\n"},
        {"ui_y.plist",
         "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>2"
         "</integer><key>size</key><string>{16,16}</string><key>textureFileName</key><string>none.png"
         "</string></dict></dict></plist>"},
        {"particle/p.plist", "<plist><dict><key>duration</key><real>1</real></dict></plist>"},
        {"string/s.xml", "<plist><array/></plist>"},
        {"config_app.plist", "<plist><dict><key>save_passcode</key><string>short</string></dict></plist>"},
        {"fonts/t.ttf", "not a font at all"},
        {"doc/empty.html", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so it holds only that one file and the single broken
        // entry must come from it.
        assets_test::TempDir dir;
        dir.write(c.name, c.text);
        // Nothing is needed and nothing is pending, so the files are found by walking the tree and
        // not through a list.
        const auto report = assets::runCatalogue(dir.path().string(), {}, {});
        ASSERT_EQ(report.broken.size(), 1u);
        EXPECT_EQ(report.broken[0].first, c.name);
    }
}

TEST(CatalogueTest, ListsAreReadAndBadLinesRefused) {
    assets_test::TempDir dir;
    // Comment lines and blank lines are skipped; the others hold a kind and a name.
    dir.write("ok.txt", "# comment\n\nframe a.png\nsound sounds/b.mp3\n");
    dir.write("bad.txt", "frame a.png\nsprite b.png\n");
    std::vector<CatalogueEntry> list;
    std::string error;
    ASSERT_TRUE(assets::readCatalogueList(dir.file("ok.txt"), list, error));
    EXPECT_EQ(names(list), (std::vector<std::string>{"a.png", "sounds/b.mp3"}));
    EXPECT_FALSE(assets::readCatalogueList(dir.file("bad.txt"), list, error));
    // "sprite" is not a known kind, and the message gives the line, counted from 1.
    EXPECT_NE(error.find(":2:"), std::string::npos);
    // The same file read as a plain set of names: the kinds are dropped.
    EXPECT_EQ(assets::readNameList(dir.file("ok.txt")), (std::set<std::string>{"a.png", "sounds/b.mp3"}));
}

TEST(CatalogueTest, ScanFindsQuotedNamesInCodeAndDocuments) {
    assets_test::TempDir src;
    // Two names here must be found, the button and the sound. The rest must not: the saved file
    // excluded by the last argument below, names inside both forms of comment, a name with a
    // format placeholder and a web link. The quote in the char literal must not open a string, or
    // the quoting after it would be read the wrong way round.
    src.write("game/a.cpp",
              "auto s = \"gu_btn_back.png\"; play(\"sounds/se_x.mp3\"); save(\"basestore.xml\");\n"
              "// an example in a comment: \"a/b.png\"\n/* and \"c.png\" */ char q = '\"';\n"
              "fmt(\"cx_game_ss%08d.png\"); link(\"https://example.org/x.html\");\n");
    // Paths are resolved from the document's folder and given relative to assets: doc_b.html#page2
    // becomes doc/howto/doc_b.html without its section, and ../../ui_game.plist becomes
    // ui_game.plist.
    src.write("assets/doc/howto/doc_a.html",
              "<a href=\"doc_b.html#page2\">b</a><link rel=\"spritesheet\" href=\"../../ui_game.plist\"/>"
              "<img src='doc_pic.png'/>");
    // A folder that does not exist is passed over without failing the scan.
    const auto found = assets::scanReferences(src.path().string(), {"game", "assets/doc", "no_such_folder"},
                                              {"basestore.xml"});
    EXPECT_EQ(names(found),
              (std::vector<std::string>{"doc/howto/doc_b.html", "doc/howto/doc_pic.png", "gu_btn_back.png",
                                        "sounds/se_x.mp3", "ui_game.plist"}));
    // A quoted name does not tell whether it is a file or a frame, so each entry gets the kind
    // that accepts both.
    for (const auto& e : found) EXPECT_EQ(e.kind, "any");
    // What a document names as it is written may also be a sprite frame.
    for (const auto& e : found) {
        if (e.name == "doc/howto/doc_pic.png") {
            EXPECT_EQ(e.alternative, "doc_pic.png");
        }
        if (e.name == "ui_game.plist") {
            EXPECT_EQ(e.alternative, "") << "a path is a file, never a frame";
        }
        if (e.name == "gu_btn_back.png") {
            EXPECT_EQ(e.alternative, "") << "code names frames as they are";
        }
    }
}

}  // namespace
