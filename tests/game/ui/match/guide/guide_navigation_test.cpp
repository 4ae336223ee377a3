// The guide's way through its page table: the parts of each chapter, the stock limits that let a
// part begin, the end of a chapter, a chapter with no pages, and the help book.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/ref.h"
#include "game/ui/match/guide/ui_maho_guide.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;
using G = CxUiMahoGuide;

class GuideNavigationTest : public FxTest {
  protected:
    eng::RefPtr<G> make(int chapter) {
        eng::RefPtr<G> guide(G::create());
        guide->setChapter(chapter);
        return guide;
    }
    // The pages a chapter shows as the scene walks it, OK after OK: "0>1" is a part whose head is
    // page 0 and whose page 1 follows at once; a blank separates the parts.
    static std::string walk(G* guide) {
        std::string parts;
        guide->seekFirstPage();
        for (int guard = 0; !guide->isFinished() && guard < 100; ++guard) {
            if (!parts.empty()) parts += guide->isChapterHead() ? " " : ">";
            parts += std::to_string(guide->getCurrentPage());
            guide->setNextPage();
        }
        return parts;
    }
};

TEST_F(GuideNavigationTest, EachChapterShowsItsOwnPartsInOrder) {
    const struct {
        int chapter;
        const char* parts;
    } cases[] = {{0, "0>1 2>3 4>5 6 7>8"}, {1, "9>10 11>12 13"}, {2, ""}, {-1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        eng::RefPtr<G> guide = make(c.chapter);
        EXPECT_TRUE(guide->isPreOpen());
        EXPECT_FALSE(guide->isFinished());
        EXPECT_EQ(walk(guide.get()), c.parts);
        EXPECT_TRUE(guide->isFinished());
        EXPECT_FALSE(guide->isChapterHead());
        EXPECT_FALSE(guide->isShowableNext(0)) << "nothing is shown once finished";
        // Pressing on changes nothing any more.
        const int end = guide->getCurrentPage();
        guide->setNextPage();
        EXPECT_EQ(guide->getCurrentPage(), end);
    }
}

TEST_F(GuideNavigationTest, AChapterPartBeginsOnlyOnceTheStockIsDownToItsLimit) {
    const struct {
        int chapter;
        int page;
        int limit;
    } heads[] = {{0, 0, 144}, {0, 2, 139}, {0, 4, 135},  {0, 6, 131},
                 {0, 7, 127}, {1, 9, 136}, {1, 11, 124}, {1, 13, 112}};
    for (const auto& h : heads) {
        SCOPED_TRACE(h.page);
        eng::RefPtr<G> guide = make(h.chapter);
        guide->seekFirstPage();
        while (guide->getCurrentPage() < h.page) guide->setNextPage();
        ASSERT_EQ(guide->getCurrentPage(), h.page);
        EXPECT_TRUE(guide->isChapterHead());
        EXPECT_FALSE(guide->isShowableNext(h.limit + 1));
        EXPECT_TRUE(guide->isShowableNext(h.limit));
        EXPECT_TRUE(guide->isShowableNext(0));
        // The page after a head that has one is a continuation: never shown by the stock, only by OK.
        guide->setNextPage();
        if (!guide->isFinished() && !guide->isChapterHead()) {
            EXPECT_FALSE(guide->isShowableNext(0)) << guide->getCurrentPage();
        }
    }
    // The first human turn of a round comes with 144 koma or fewer in the stock; the second part
    // of chapter 0 waits for 139.
    eng::RefPtr<G> first = make(0);
    first->seekFirstPage();
    EXPECT_TRUE(first->isShowableNext(143));
    first->setNextPage();
    first->setNextPage();
    for (int stock : {143, 142, 141, 140}) EXPECT_FALSE(first->isShowableNext(stock)) << stock;
    EXPECT_TRUE(first->isShowableNext(139));
}

TEST_F(GuideNavigationTest, TheTableHoldsTwoChaptersOfTextsArrowsAndLimits) {
    int heads[2] = {0, 0};
    for (int index = 0; index < G::kPageCount; ++index) {
        SCOPED_TRACE(index);
        const G::Page& page = G::getPage(index);
        EXPECT_FLOAT_EQ(page.buttonDirection, -1) << "the OK button under the text";
        EXPECT_EQ(page.chapter == G::kContinuation, page.stockLimit == G::kContinuation);
        if (page.chapter >= 0) ++heads[page.chapter];
        // Every page has its text first, and nothing after the first empty item.
        ASSERT_EQ(page.items[0].kind, G::Item::kText);
        EXPECT_EQ(std::string(page.items[0].name).rfind("guide_", 0), 0u);
        bool ended = false;
        for (const G::Item& item : page.items) {
            ended |= item.kind == G::Item::kNone;
            if (ended) {
                EXPECT_EQ(item.kind, G::Item::kNone);
            }
        }
    }
    EXPECT_EQ(heads[0], 5);
    EXPECT_EQ(heads[1], 3);
    // Outside the table: a page of no chapter.
    for (int index : {-1, G::kPageCount, 99}) {
        EXPECT_EQ(G::getPage(index).chapter, G::kContinuation);
        EXPECT_EQ(G::getPage(index).items[0].kind, G::Item::kNone);
    }
}

TEST_F(GuideNavigationTest, OnlyTheFirstBookExistsAndItsFilesAreBuiltInBothLanguages) {
    const std::optional<G::Book> book = G::getBook(0);
    ASSERT_TRUE(book.has_value());
    EXPECT_EQ(book->bookFile, "doc/howto/doc_first.book");
    EXPECT_EQ(book->document, "doc/howto/doc_rule.html");
    for (const char* file : {"doc/howto/doc_first.book", "doc/howto/doc_first-ja.book",
                             "doc/howto/doc_rule.html", "doc/howto/doc_rule-ja.html"}) {
        EXPECT_TRUE(std::filesystem::exists(ccx::testing::kResources / file)) << file;
    }
    for (int index : {-1, 1, 2, 100}) EXPECT_FALSE(G::getBook(index).has_value()) << index;
}

}  // namespace
