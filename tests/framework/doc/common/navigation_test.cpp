// Paths and URLs relative to a document, the history, books and their pages, and the ref list.
#include "framework/doc/common/doc_navigation.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/file_utils.h"
#include "framework/doc/common/doc_utility.h"
#include "framework/doc/common/ref_list.h"
#include "xml_fixture.h"

namespace ccx::DocCommon {
namespace {

// Checks how a document finds other documents: first the free functions that resolve paths and
// split URLs, then the list that holds named objects, then DocNavigation itself. A navigation
// object is given a location or a book, and later answers such as resolve and the current page
// depend on it. The book tests write a real file to a temporary folder, because page URLs are
// expected as full paths next to that file.
TEST(DocPaths, RelativePathsResolveAgainstTheDocumentsFolder) {
    struct Case {
        const char* base;
        const char* relative;
        const char* full;
    };
    // The base loses its file name, then the dots are worked out. A step up with no folder left is
    // kept for a relative base, since the folder above is unknown, but dropped at the root: from
    // /res/doc/ three steps up still end at /x.html. An absolute path ignores the base.
    const Case cases[] = {
        {"doc/howto/a.html", "b.html", "doc/howto/b.html"},
        {"doc/howto/a.html", "../ui/c.html", "doc/ui/c.html"},
        {"doc/howto/a.html", "./img/../d.png", "doc/howto/d.png"},
        {"a.html", "b.html", "b.html"},
        {"a.html", "../b.html", "../b.html"},
        {"/res/doc/a.html", "../../../x.html", "/x.html"},
        {"doc/a.html", "/abs/b.html", "/abs/b.html"},
        {"doc/a.html", "b.html#part", "doc/b.html#part"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utility::getFullPath(c.base, c.relative), c.full) << c.relative;
}

TEST(DocPaths, UrlsWithASchemeStayAndSectionsAloneStayInTheDocument) {
    EXPECT_EQ(resolveUrl("self://store", "doc/a.html"), "self://store");
    EXPECT_EQ(resolveUrl("https://example.org/x", "doc/a.html"), "https://example.org/x");
    EXPECT_EQ(resolveUrl("#p2", "doc/a.html"), "doc/a.html#p2");
    EXPECT_EQ(resolveUrl("b.html#p2", "doc/a.html"), "doc/b.html#p2");
    std::string path, section;
    // The cut is at the first #, so a later one belongs to the section name.
    splitUrl("a.html#one#two", &path, &section);
    EXPECT_EQ(path, "a.html");
    EXPECT_EQ(section, "one#two");
}

TEST(DocPaths, LengthsAndFontKinds) {
    EXPECT_EQ(getPosWithType(Length(Length::kPixels, 12), 400), 12.0f);
    EXPECT_EQ(getPosWithType(Length(Length::kPercent, 25), 400), 100.0f);
    // An automatic position is 0 whatever number is stored beside it.
    EXPECT_EQ(getPosWithType(Length(Length::kAuto, 9), 400), 0.0f);
    // An automatic length takes what the margin leaves: 400 - 30 = 370. The third argument matters
    // only in this case, so 50 percent below is 200 and not 185.
    EXPECT_EQ(getLengthWithType(Length(), 400, 30), 370.0f);
    EXPECT_EQ(getLengthWithType(Length(Length::kPixels, 12), 400, 30), 12.0f);
    EXPECT_EQ(getLengthWithType(Length(Length::kPercent, 50), 400, 30), 200.0f);
    // The extension is compared without regard to case, but it needs its dot.
    EXPECT_TRUE(isBMFontFileExtension("fonts/Numbers.FNT"));
    EXPECT_FALSE(isBMFontFileExtension("fonts/text.ttf"));
    EXPECT_FALSE(isBMFontFileExtension("fnt"));
}

TEST(DocRefList, NamesAreUniqueAndPositionsInsert) {
    CCxRefList<DocUrl> list;
    // The result is the index where the item went, or -1 if it was refused. A negative or too
    // large position appends.
    EXPECT_EQ(list.add(-1, "a", DocUrl::create("a")), 0);
    EXPECT_EQ(list.add(-1, "b", DocUrl::create("b")), 1);
    EXPECT_EQ(list.add(-1, "a", DocUrl::create("a2")), -1) << "a name already present";
    // Inserting at 0 moves a and b up to 1 and 2, which is why the next append returns 3.
    EXPECT_EQ(list.add(0, "", DocUrl::create("front")), 0);
    EXPECT_EQ(list.add(-1, "", DocUrl::create("nameless")), 3) << "empty names may repeat";
    EXPECT_EQ(list.add(99, "end", DocUrl::create("end")), 4);
    EXPECT_EQ(list.add(-1, "null", nullptr), -1);
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.at(0)->getUrl(), "front");
    EXPECT_EQ(list.getWithName("a")->getUrl(), "a");
    EXPECT_EQ(list.getWithName("c"), nullptr);
    EXPECT_EQ(list.at(5), nullptr);
    list.clear();
    EXPECT_TRUE(list.empty());
    // Clearing must drop the names together with the items; otherwise a lookup would still find a
    // removed one.
    EXPECT_EQ(list.getWithName("a"), nullptr);
}

TEST(DocNavigationLocation, SplitsTheUrlAndMakesThePathFull) {
    DocNavigation nav;
    nav.setLocation("/docs/rules.html#scores", true);
    EXPECT_EQ(nav.getDocumentPath(), "/docs/rules.html");
    EXPECT_EQ(nav.getSectionName(), "scores");
    EXPECT_EQ(nav.getCurrentUrl(), "/docs/rules.html#scores");
    // Resolving starts from the folder of the current location, so setLocation has to come first.
    EXPECT_EQ(nav.resolve("other.html"), "/docs/other.html");
    nav.setLocation("/docs/rules.html#", false);
    EXPECT_EQ(nav.getCurrentUrl(), "/docs/rules.html") << "an empty section adds no #";
    EXPECT_FALSE(nav.isFile());
}

TEST(DocNavigationHistory, KeepsTheLastTwentyAndSkipsEmptyUrls) {
    DocNavigation nav;
    // addHistory stores the current URL, and without a location that URL is empty and is refused.
    EXPECT_FALSE(nav.addHistory()) << "no current URL yet";
    for (int i = 1; i <= 21; ++i) nav.pushHistory("/p" + std::to_string(i));
    ASSERT_EQ(nav.getHistory().size(), DocNavigation::kMaxHistory);
    EXPECT_EQ(nav.getHistory().front(), "/p2") << "the 21st entry dropped the oldest";
    std::string url;
    // Entries leave newest first, while the limit drops them from the oldest end.
    ASSERT_TRUE(nav.popHistory(&url));
    EXPECT_EQ(url, "/p21");
    nav.clearHistory();
    EXPECT_FALSE(nav.popHistory(&url));
    // A pop from an empty history must leave the caller's string unchanged.
    EXPECT_EQ(url, "/p21");
}

// Gives each test its own book file. The process id in the folder name keeps test processes that
// run at the same time apart.
class DocBookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("maho-doc-book-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_ / "howto");
        book_ = (folder_ / "howto" / "doc.book").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it. Of the six links, the one without href is skipped and
        // the repeated p1.html counts once, which leaves four pages.
        std::ofstream(book_)
            << "<body><a href=\"p1.html\"/><a href=\"p2.html#second\"/><a/>"
               "<a href=\"p1.html\"/><a href=\"self://ranking\"/><a href=\"../ui/x.html\"/></body>";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // Builds the expected full path only; the page files themselves are not created.
    std::string page(const std::string& name) const { return (folder_ / name).string(); }

    std::filesystem::path folder_;
    std::string book_;
};

TEST_F(DocBookTest, PagesKeepTheirOrderResolvedOnceEach) {
    DocNavigation nav;
    ASSERT_TRUE(nav.setBookFile(book_, "", true, nullptr));
    ASSERT_EQ(nav.getTotalPages(), 4);
    EXPECT_EQ(nav.getPageUrl(0), page("howto/p1.html"));
    EXPECT_EQ(nav.getPageUrl(1), page("howto/p2.html#second"));
    EXPECT_EQ(nav.getPageUrl(2), "self://ranking");
    EXPECT_EQ(nav.getPageUrl(3), page("ui/x.html"));
    EXPECT_EQ(nav.getPageFromUrl(page("ui/x.html")), 3);
    // The page object carries its own index, which must agree with its place in the list.
    EXPECT_EQ(nav.getBook().at(3)->getIndex(), 3);
    EXPECT_EQ(nav.getPageFromUrl("nowhere"), -1);
    EXPECT_EQ(nav.getPageUrl(4), "");
}

TEST_F(DocBookTest, TheFilterRewritesAndRefusesPages) {
    DocNavigation nav;
    // Returning false leaves the page out, so four pages become three, and a change made to the
    // string is what the book stores.
    ASSERT_TRUE(nav.setBookFile(book_, "", true, [](std::string& url) {
        if (url.find("self:") == 0) return false;
        url += "-ja";
        return true;
    }));
    ASSERT_EQ(nav.getTotalPages(), 3);
    EXPECT_EQ(nav.getPageUrl(0), page("howto/p1.html") + "-ja");
}

TEST_F(DocBookTest, BooksWithoutABodyRootAndEmptyBooks) {
    DocNavigation nav;
    ASSERT_TRUE(nav.setBookFile(book_, "", true, nullptr));
    // With false as the third argument the second one is the book's text. The root is not a body,
    // so loading fails, yet the four pages loaded before are already cleared.
    EXPECT_FALSE(nav.setBookFile("", "<book><a href=\"x\"/></book>", false, nullptr));
    EXPECT_EQ(nav.getTotalPages(), 0) << "the old book is gone";
    EXPECT_FALSE(nav.setBookFile(page("missing.book"), "", true, nullptr));
    // No path and no text is a valid way to have no book, unlike a path that cannot be opened.
    EXPECT_TRUE(nav.setBookFile("", "", true, nullptr));
    EXPECT_TRUE(nav.setBookFile("mem/doc.book", "<body><a href=\"a.html\"/></body>", false, nullptr));
    EXPECT_EQ(nav.getPageUrl(0), "mem/a.html") << "text books resolve against the path they are given";
}

TEST_F(DocBookTest, TheCurrentPageFollowsTheUrlThenThePath) {
    DocNavigation nav;
    ASSERT_TRUE(nav.setBookFile(book_, "", true, nullptr));
    struct Case {
        std::string url;
        bool isFile;
        int page;
    };
    // The whole URL is compared with the pages first, then its path without the section. So
    // p1.html#anything finds the page p1.html, but p2.html does not find p2.html#second, because
    // the page's own section is not cut off.
    const Case cases[] = {
        {page("howto/p1.html"), true, 0},
        {page("howto/p1.html#anything"), true, 0},  // by its path
        {page("howto/p2.html#second"), true, 1},
        {page("howto/p2.html"), true, -1},  // the page is a section of the file
        {page("howto/index.html"), true, -1},
        {page("howto/p1.html"), false, -1},  // text documents are never pages
    };
    for (const Case& c : cases) {
        // The update reads the location, so this call must precede it. One object serves all
        // cases, so a -1 after a found page also proves that the old page number is reset.
        nav.setLocation(c.url, c.isFile);
        EXPECT_EQ(nav.updateCurrentPageFromUrl(), c.page) << c.url;
        EXPECT_EQ(nav.isValidCurrentPage(), c.page >= 0) << c.url;
    }
}

}  // namespace
}  // namespace ccx::DocCommon
