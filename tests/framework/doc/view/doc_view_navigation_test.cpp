// Following links, the history, books of pages and keeping the scroll position, with taps on a
// headless window and frames stepped one by one.
#include <gtest/gtest.h>

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "view_fixture.h"

namespace ccx {
namespace {

using testing::DocViewTest;

class DocViewLinks : public DocViewTest {
  protected:
    void SetUp() override {
        DocViewTest::SetUp();
        // A skip in the base class ends just that function, so it has to be checked here before
        // view_ is used.
        if (IsSkipped()) return;
        first_ = write("doc/first.html",
                       "<body><div name=\"d\">go <a name=\"to\" href=\"second.html#s\">there</a>"
                       "<a href=\"self://action\"><img name=\"pic\" src=\"red\"/></a></div></body>");
        second_ = write("doc/second.html",
                        "<body><div>skipped</div><a name=\"s\"/><div name=\"here\">arrived</div></body>");
        view_->linkCallback = [this](const std::string& url) {
            followed_.push_back(url);
            return url.find("self://") != 0;
        };
    }
    eng::ui::Button* button(const std::string& name) { return view_->getNodeT<eng::ui::Button>(name); }

    std::string first_, second_;
    std::vector<std::string> followed_;
};

TEST_F(DocViewLinks, ALinkIsFollowedInTheNextFrameRelativeToTheDocumentWithHistory) {
    ASSERT_TRUE(view_->setDocument(first_, "", true));
    ASSERT_NE(button("to"), nullptr);
    EXPECT_EQ(view_->getNodeT<eng::Label>("d", 1)->getString(), "go");
    // The callback runs within the tap, but the change of document waits for the next frame, so
    // the URL is checked once before step(1) and once after it.
    tapNode(button("to"));
    ASSERT_EQ(followed_, std::vector<std::string>{"second.html#s"}) << "the callback gets the URL as written";
    EXPECT_EQ(view_->getDocumentPath(), first_) << "not yet: the button is still handling its click";
    step(1);
    EXPECT_EQ(view_->getCurrentUrl(), second_ + "#s");
    EXPECT_EQ(view_->getHistory(), std::deque<std::string>{first_});
    view_->setSectionLevel(1);
    // Opens the same target again with the section level set. This change adds no history entry,
    // so one step back still reaches the first document and leaves the history empty.
    view_->changeDocument("second.html#s", true, false, false);
    step(1);
    EXPECT_NE(view_->getNodeWithName("here"), nullptr);

    ASSERT_TRUE(view_->setDocumentToBack());
    step(1);
    EXPECT_EQ(view_->getCurrentUrl(), first_);
    EXPECT_TRUE(view_->getHistory().empty());
    EXPECT_FALSE(view_->setDocumentToBack());
}

TEST_F(DocViewLinks, TheCallbackDecidesAndWithoutOneLinksDoNothing) {
    ASSERT_TRUE(view_->setDocument(first_, "", true));
    ASSERT_NE(button("pic"), nullptr) << "an image names itself, not its link";
    tapNode(button("pic"));
    // A link that was followed would have changed the document in the first of these frames, so an
    // unchanged URL afterwards means it was refused.
    step(2);
    EXPECT_EQ(followed_, std::vector<std::string>{"self://action"}) << "image buttons report their link too";
    EXPECT_EQ(view_->getCurrentUrl(), first_) << "refused by the callback";

    // The callback is looked up at the tap and not when the document is built, so clearing it
    // turns off links that are already on screen.
    view_->linkCallback = nullptr;
    tapNode(button("to"));
    step(2);
    EXPECT_EQ(view_->getCurrentUrl(), first_);
    EXPECT_TRUE(view_->getHistory().empty());
}

// A tap on the disabled view is dropped and not kept for later, so the one tap after enabling
// brings the count to exactly 1. That check needs no frame, because the callback runs within the
// tap.
TEST_F(DocViewLinks, ADisabledViewTakesNoTaps) {
    ASSERT_TRUE(view_->setDocument(first_, "", true));
    view_->setEnabled(false);
    tapNode(button("to"));
    step(1);
    EXPECT_TRUE(followed_.empty());
    view_->setEnabled(true);
    tapNode(button("to"));
    EXPECT_EQ(followed_.size(), 1u);
}

TEST_F(DocViewLinks, LinksCanBeTakenAsWrittenAndStringDocumentsLinkToFiles) {
    view_->setFollowRelative(false);
    // With false as the last argument the second one is the document's text, and mem.html is no
    // more than its name.
    ASSERT_TRUE(view_->setDocument(
        "mem.html", "<body><div><a name=\"to\" href=\"" + second_ + "\">x</a></div></body>", false));
    tapNode(button("to"));
    step(1);
    // The href is a full path and becomes the current URL unchanged. The view also switches from a
    // string document to a file.
    EXPECT_EQ(view_->getCurrentUrl(), second_);
    EXPECT_TRUE(view_->isFile());
}

TEST_F(DocViewLinks, AStyledLinkKeepsABackgroundBehindItsTitle) {
    ASSERT_TRUE(view_->setDocument("mem.html",
                                   "<body><div><a name=\"b\" href=\"x\" background-image=\"white\" "
                                   "padding=\"4\">button</a></div></body>",
                                   false));
    eng::ui::Button* styled = button("b");
    ASSERT_NE(styled, nullptr);
    eng::Label* title = styled->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "button");
    // The background hangs on the title label, so it moves with the title, and a z order of -1
    // puts it behind.
    ASSERT_EQ(title->getChildrenCount(), 1u);
    const eng::Node* background = title->getChildren()[0];
    EXPECT_EQ(background->getLocalZOrder(), -1);
    // The padding of 4 counts on both sides, hence the button's width plus 8.
    EXPECT_NEAR(background->getBoundingBox().size.width, styled->getContentSize().width + 8.0f, 0.01f);
}

// Writes four pages and a book that lists three of them; index stands for a document outside the
// book. SetUp loads the book but opens no page, so each test opens its own document first.
class DocViewBook : public DocViewTest {
  protected:
    void SetUp() override {
        DocViewTest::SetUp();
        if (IsSkipped()) return;
        for (const char* name : {"p1", "p2", "p3", "index"}) {
            pages_[name] = write(std::string("book/") + name + ".html",
                                 std::string("<body><div name=\"t\">") + name + "</div></body>");
        }
        book_ = write("book/doc.book",
                      "<body><a href=\"p1.html\"/><a href=\"p2.html\"/><a href=\"p3.html\"/></body>");
        // A failure here is fatal, and the test body is then not run, so the tests can rely on a
        // loaded book.
        ASSERT_TRUE(view_->setBookFile(book_, "", true));
    }
    // Needs a page on screen that has the node t, since the label is used without a check.
    std::string shown() { return view_->getNodeT<eng::Label>("t", 1)->getString(); }

    std::map<std::string, std::string> pages_;
    std::string book_;
};

// Pages count from 0, so p1 is 0, p3 is 2, and both 3 and -1 are refused. A turn returns true at
// once but shows in the next frame, hence a step before each look at the page.
TEST_F(DocViewBook, PagesTurnInTheNextFrameAndStopAtTheEnds) {
    EXPECT_EQ(view_->getTotalPages(), 3);
    ASSERT_TRUE(view_->setDocument(pages_["p1"], "", true));
    EXPECT_EQ(view_->getCurrentPage(), 0);
    EXPECT_FALSE(view_->setDocumentToPrev()) << "nothing before the first page";
    ASSERT_TRUE(view_->setDocumentToNext());
    step(1);
    EXPECT_EQ(shown(), "p2");
    EXPECT_EQ(view_->getCurrentPage(), 1);
    ASSERT_TRUE(view_->setDocumentWithPage(2));
    step(1);
    EXPECT_EQ(shown(), "p3");
    EXPECT_FALSE(view_->setDocumentToNext());
    ASSERT_TRUE(view_->setDocumentToPrev());
    step(1);
    EXPECT_EQ(shown(), "p2");
    EXPECT_FALSE(view_->setDocumentWithPage(3));
    EXPECT_FALSE(view_->setDocumentWithPage(-1));
    EXPECT_TRUE(view_->getHistory().empty()) << "paging adds no history of its own";
}

// A document the book does not list gets page -1, and turning either way then returns false
// instead of starting from page 0.
TEST_F(DocViewBook, ADocumentOutsideTheBookHasNoPageAndCannotTurn) {
    ASSERT_TRUE(view_->setDocument(pages_["index"], "", true));
    EXPECT_EQ(view_->getCurrentPage(), -1);
    EXPECT_FALSE(view_->isValidCurrentPage());
    EXPECT_FALSE(view_->setDocumentToNext());
    EXPECT_FALSE(view_->setDocumentToPrev());
    // Loading another book keeps the document but drops the pages.
    ASSERT_TRUE(view_->setBookFile("", "", true));
    EXPECT_EQ(view_->getTotalPages(), 0);
    EXPECT_FALSE(view_->setBookFile("", "<notabook/>", false));
}

TEST_F(DocViewBook, AChangeCanKeepTheScrollPositionAsAShareOfTheContent) {
    std::string tall = "<body>";
    // A scroll share needs content taller than the view, so the page gets forty rows.
    for (int i = 0; i < 40; ++i) tall += "<div>row " + std::to_string(i) + "</div>";
    const std::string page = write("book/tall.html", tall + "</body>");
    ASSERT_TRUE(view_->setDocument(page, "", true));
    eng::ui::ScrollView* scroll = view_->getScrollView();
    scroll->jumpToPercentVertical(50.0f);
    // Read before the change, because the scroll view is replaced along with the document.
    const float before = scroll->getScrolledPercentVertical();

    view_->changeDocument(page, false, false, true);
    step(1);
    EXPECT_NE(view_->getScrollView(), scroll) << "a new scroll view";
    EXPECT_NEAR(view_->getScrollView()->getScrolledPercentVertical(), before, 0.5f);

    // The last argument decides: true carried the share over to the new scroll view, false starts
    // the same page at the top.
    view_->changeDocument(page, false, false, false);
    step(1);
    EXPECT_NEAR(view_->getScrollView()->getScrolledPercentVertical(), 0.0f, 0.01f) << "back at the top";
}

}  // namespace
}  // namespace ccx
