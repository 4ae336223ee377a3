// The document checker: the real documents pass, and a small broken tree shows each fault it must
// find (a dangling link, a missing image, a bad book line and their like), named by file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/assets/temp_dir.h"
#include "tools/assets/common/image.h"
#include "tools/assets/common/sheet_pack.h"
#include "tools/assets/doccheck/doc_check.h"

namespace {

const std::filesystem::path kResources = MAHO_TEST_RESOURCES_DIR;

// The problems of a report that mention every one of the words.
std::vector<std::string> problemsWith(const assets::DocCheckReport& report, std::vector<std::string> words) {
    std::vector<std::string> found;
    for (const std::string& problem : report.problems) {
        if (std::all_of(words.begin(), words.end(),
                        [&](const std::string& w) { return problem.find(w) != std::string::npos; })) {
            found.push_back(problem);
        }
    }
    return found;
}

std::string allProblems(const assets::DocCheckReport& report) {
    std::string text;
    for (const std::string& problem : report.problems) text += problem + "\n";
    return text;
}

TEST(DocCheckTest, TheBuiltDocumentsPass) {
    if (!std::filesystem::exists(kResources / "doc" / "doc_pictures.plist")) {
        GTEST_SKIP() << "the resources are not built: no documents to check";
    }
    const assets::DocCheckReport report = assets::checkDocuments(kResources.string());
    EXPECT_TRUE(report.ok()) << allProblems(report);
    EXPECT_GT(report.documents, 40);
    EXPECT_GE(report.books, 2);
}

// A tree of two languages with one fault of each kind; every other file is as it should be.
class BrokenDocs : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.write("fonts/mplus-1p-medium.ttf", "stands for the font; only its presence is checked");
        assets::Image pixel(4, 4);
        pixel.set(1, 1, {255, 0, 0, 255});
        assets::Sheet sheet;
        ASSERT_TRUE(assets::packSheet({{"pic.png", pixel}, {"unused.png", pixel}}, {}, sheet));
        dir_.write("doc/pics.plist", assets::sheetPlistText(sheet, "pics.png"));

        const std::string head =
            "<head><title>T</title><link rel=\"spritesheet\" href=\"../pics.plist\"/>"
            "<link rel=\"stylesheet\" href=\"../style.xml\"/></head>";
        dir_.write("doc/style.xml", "<style><_note color=\"#FF0000\"/><colour color=\"#00FF00\"/></style>");
        dir_.write("doc/h/page.html",
                   head +
                       "<body><a name=\"top\"/><div class=\"note\"><img src=\"pic.png\"/>"
                       "<a href=\"missing.html\">dangling</a><a href=\"other.html#nowhere\">no section</a>"
                       "<a href=\"other.html#part\">good</a><img src=\"lost.png\"/></div>"
                       "<div class=\"typo\">x<value name=\"mystery\"/><b>bold</b></div>"
                       "<div>see <a href=\"other.html\">other</a> for more</div></body>");
        dir_.write("doc/h/page-ja.html",
                   head +
                       "<body><a name=\"top\"/><div class=\"note\"><img src=\"pic.png\"/>"
                       "<a href=\"other.html#part\">English</a></div></body>");
        dir_.write("doc/h/other.html",
                   head + "<body><div>a</div><a name=\"part\" level=\"1\"/><div>b</div></body>");
        dir_.write(
            "doc/h/other-ja.html",
            head +
                "<body><div><img src=\"pic.png\"/></div><a name=\"part\" level=\"1\"/><div>b</div></body>");
        dir_.write("doc/h/alone.html", "<head><title>A</title></head><body><div>only English</div></body>");
        dir_.write("doc/h/notitle.html", "<body><div>no title</div></body>");
        dir_.write("doc/h/notitle-ja.html", "<body><div>no title</div></body>");
        dir_.write("doc/h/broken.html", "<body><div>unclosed</body>");
        dir_.write("doc/h/broken-ja.html", "<body><div>closed</div></body>");
        dir_.write(
            "doc/h/book.book",
            "<body>\n<a href=\"page.html\"/>\n<a hreff=\"other.html\"/>\n<p/>\n<a href=\"gone.html\"/>\n"
            "<a href=\"page.html\"/>\n<a href=\"other.html#part\"/>\n</body>");
        dir_.write("doc/h/book-ja.book", "<body><a href=\"page.html\"/></body>");
        report_ = assets::checkDocuments(dir_.path().string());
    }

    void expectProblem(std::vector<std::string> words) {
        EXPECT_EQ(problemsWith(report_, words).size(), 1u) << words[0] << " / " << words.back() << " in\n"
                                                           << allProblems(report_);
    }

    assets_test::TempDir dir_;
    assets::DocCheckReport report_;
};

TEST_F(BrokenDocs, DanglingLinksMissingImagesAndBadBookLinesAreNamed) {
    EXPECT_FALSE(report_.ok());
    // Links: no such document, no such section, and a Japanese page leading to an English one.
    expectProblem({"doc/h/page.html", "missing.html", "leads to no document"});
    expectProblem({"doc/h/page.html", "other.html#nowhere", "section"});
    expectProblem({"doc/h/page-ja.html", "other.html#part", "other language"});
    // Images and elements.
    expectProblem({"doc/h/page.html", "lost.png", "no sprite sheet"});
    expectProblem({"doc/h/page.html", "<b>", "not part of the mark-up"});
    expectProblem({"doc/h/page.html", "typo", "defined nowhere"});
    expectProblem({"doc/h/page.html", "mystery", "filled by no screen"});
    expectProblem({"doc/h/page.html", "link to other.html", "shares its block with text"});
    // The book: a line without href, a line that is no page, a missing page, a page given twice,
    // and a Japanese book with other pages.
    expectProblem({"doc/h/book.book", "line 3", "an a element with an href"});
    expectProblem({"doc/h/book.book", "line 4", "an a element with an href"});
    expectProblem({"doc/h/book.book", "line 5", "gone.html does not exist"});
    expectProblem({"doc/h/book.book", "line 6", "a page twice"});
    expectProblem({"doc/h/book-ja.book", "other pages"});
    EXPECT_TRUE(problemsWith(report_, {"doc/h/book.book", "line 7"}).empty())
        << "a page of a section is fine";
}

TEST_F(BrokenDocs, TwinsTitlesSheetsAndStylesAreChecked) {
    expectProblem({"doc/h/alone.html", "no Japanese document"});
    expectProblem({"doc/h/notitle.html", "no title"});
    expectProblem({"doc/h/broken.html", "does not parse"});
    expectProblem({"doc/style.xml", "<colour>", "neither a class"});
    // The twins differ: the English page links more than the Japanese one, and the Japanese
    // "other" shows a picture its English twin does not.
    expectProblem({"doc/h/page.html", "links that doc/h/page-ja.html lacks"});
    expectProblem({"doc/h/other-ja.html", "pictures that doc/h/other.html lacks", "pic.png"});
    // Every picture of a sheet under the documents is shown somewhere, in both languages.
    expectProblem({"doc/pics.plist", "unused.png", "no English document"});
    expectProblem({"doc/pics.plist", "unused.png", "no Japanese document"});
    EXPECT_TRUE(problemsWith(report_, {"pic.png", "shown by no"}).empty());
    const std::string text = assets::formatDocReport(report_);
    EXPECT_NE(text.find("documents: FAILED"), std::string::npos);
    EXPECT_NE(text.find("problems: " + std::to_string(report_.problems.size())), std::string::npos);
}

TEST(DocCheckTest, ScreensGetTheirValuesPlacesAndLinks) {
    // A record page that lacks most of its values, and a room page whose description has no text
    // for the popup to replace.
    assets_test::TempDir dir;
    dir.write("fonts/mplus-1p-medium.ttf", "x");
    for (const char* suffix : {"", "-ja"}) {
        dir.write(std::string("doc/ui/ui_record") + suffix + ".html",
                  "<head><title>R</title></head><body><div><value name=\"win_rate\"/></div><div>"
                  "<a href=\"self://hand_mode_win\">won</a><a href=\"self://elsewhere\">x</a>"
                  "<a href=\"https://example.org/\">web</a></div></body>");
        dir.write(std::string("doc/ui/ui_room_gate") + suffix + ".html",
                  "<head><title>G</title></head><body><div name=\"room_name\"/><div name=\"reward\"/>"
                  "<div name=\"detail\"/><div name=\"desc\"><img src=\"\"/></div></body>");
    }
    const assets::DocCheckReport report = assets::checkDocuments(dir.path().string());
    const auto only = [&](std::vector<std::string> words) { return problemsWith(report, words).size(); };
    EXPECT_EQ(only({"doc/ui/ui_record.html", "does not show", "hand_guild1", "rank_rate_4"}), 1u)
        << allProblems(report);
    EXPECT_EQ(only({"doc/ui/ui_record.html", "self://elsewhere", "handled by no screen"}), 1u);
    EXPECT_EQ(only({"doc/ui/ui_record.html", "https://example.org/", "handled by no screen"}), 1u);
    EXPECT_EQ(only({"self://hand_mode_win"}), 0u) << "the record popup handles it";
    EXPECT_EQ(only({"doc/ui/ui_room_gate.html", "desc[1]", "lacks"}), 1u) << allProblems(report);
    EXPECT_EQ(only({"doc/ui/ui_room_gate.html", "room_name"}), 0u);
}

}  // namespace
