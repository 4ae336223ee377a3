// The document popup: its browser rows, the page counter and the hint, paging at the ends of a
// book, links inside and out of it with the history, the index, keys, values, the viewport, the
// localised pages, and the text shown for documents that cannot be read.
#include "game/ui/meta/ui_doc_view_popup.h"

#include <gtest/gtest.h>

#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/text/string_resource.h"
#include "framework/doc/doc_view.h"
#include "framework/ui/label_frame.h"
#include "game/app/helper_locale.h"
#include "game/ui/meta/ui_template.h"
#include "tests/game/ui/meta/dialog_fixture.h"

namespace {

using ccx::testing::step;
using ccx::testing::stepSeconds;
using cx::testing::kFixtureDocs;
using cx::testing::SoundLog;
using P = CxUiDocViewPopup;

// Expected for every forward move tested here: Next, a followed link and the index. Back expects
// the other sound, even when it ends up closing the popup.
constexpr const char* kPageNext = "sounds/se_page_next.mp3";
constexpr const char* kPagePrev = "sounds/se_page_prev.mp3";

// Tests take a popup from make(), which only builds it, or from open(), which also puts it on the
// stage and steps a second. With make() the test itself stores the popup in held_, and TearDown
// lets go of it before the stage is taken down. Presses go through the menu tags, and the results
// are read back from the title, the counter and the history of the document view.
class DocViewPopupTest : public cx::testing::DialogTest {
  protected:
    /// A help-sized popup on the fixture book (or none), built on its first document.
    P* make(bool book, bool index, bool back, const std::string& first = "p1.html",
            const eng::ValueMap* values = nullptr) {
        // The order matters: the window is built by the first document, so the size, the book, the
        // index and the back button are set before setDocumentWithFile. The row of buttons is
        // expected to be complete as soon as that call returns.
        P* popup = P::create();
        popup->windowStyle.size = eng::Size(580, 720);
        if (book) popup->bookFile = kFixtureDocs + "book.book";
        if (index) popup->indexDocument = kFixtureDocs + "index.html";
        popup->backButton = back;
        // The name is localised here, at the call, so the language has to be chosen before make().
        // In Japanese, p1.html opens as p1-ja.html.
        popup->setDocumentWithFile(CxHelper::getLocalized(kFixtureDocs + first), values);
        return popup;
    }
    // When this returns the popup has been on stage for a second and its last recorded event is 1,
    // the state that the closing checks start from.
    P* open(bool book = true, bool index = true, bool back = true, const std::string& first = "p1.html") {
        return show(make(book, index, back, first));
    }
    // The history and the current address are compared as resolved full paths, so expectations are
    // resolved the same way. The book's page without a file is the exception: it is expected under
    // its plain fixture path.
    static std::string url(const std::string& name) {
        return eng::FileUtils::getInstance()->fullPathForFilename(kFixtureDocs + name);
    }
    // Only for popups with a book. Without one getPageLabel() is null, as the table of rows below
    // checks.
    static std::string counter(const P* popup) { return popup->getPageLabel()->getLabel()->getString(); }
    static std::string title(const P* popup) { return popup->getTitleLabel()->getString(); }
    /// Touches a named link of the shown document.
    static void touchLink(const P* popup, const std::string& name) {
        // A failed ASSERT leaves only this helper. The test that called it goes on, and its next
        // check then fails as well, with the link's name already reported.
        eng::Node* link = popup->getDocView()->getNodeWithName(name);
        ASSERT_NE(link, nullptr) << name;
        tapNode(link);
    }
    // Oldest entry first, so the last element is the page that Back returns to. It is copied into
    // a vector to be compared with a plain list.
    static std::vector<std::string> history(const P* popup) {
        const auto& h = popup->getDocView()->getHistory();
        return {h.begin(), h.end()};
    }
};

// The row depends on three settings. A book brings 12015, 12016, the counter and the hint; an
// index brings 12014; the back setting brings 12013, but only together with a book, as the first
// two cases show. 12009 is there in each case.
TEST_F(DocViewPopupTest, BrowserRowsByBookIndexAndBackButton) {
    P* unbuilt = P::create();
    held_ = unbuilt;
    EXPECT_EQ(unbuilt->getContentNode(), nullptr) << "nothing is built before the first document";
    EXPECT_EQ(unbuilt->getDocView(), nullptr);
    // 1 + 256 * 1 is 257: a one in each of the two lowest bytes, one for each direction.
    EXPECT_EQ(unbuilt->windowStyle.basePos.value, 1 + 256 * 1) << "centre, centre";
    EXPECT_TRUE(unbuilt->browserMenu);
    EXPECT_TRUE(unbuilt->backButton);
    // Even a default style counts as the opener's own, so browserMenu goes off by the call itself
    // and not by what the style holds. The defaults are therefore checked before it.
    unbuilt->setMenuStyle(CxUiWindowPopup::MenuStyle());
    EXPECT_FALSE(unbuilt->browserMenu) << "buttons of the opener's own";

    struct Case {
        bool book, index, back;
        std::vector<int> tags;  // in row order
        std::vector<float> xs;  // their centres
        bool counter;
    };
    // Places are 120 apart around x 290, the middle of the 580 wide window. One button stands at
    // 290 and two at 290 - 60 and 290 + 60. A book fixes five places, from 290 - 240 = 50 to 530,
    // and a button left out leaves its place empty instead of closing up the row.
    const Case cases[] = {
        {false, false, true, {12009}, {290}, false},
        {false, true, true, {12009, 12014}, {230, 350}, false},
        {true, true, true, {12009, 12015, 12013, 12016, 12014}, {50, 170, 290, 410, 530}, true},
        // The empty places keep the other buttons where they were.
        {true, true, false, {12009, 12015, 12016, 12014}, {50, 170, 410, 530}, true},
        {true, false, true, {12009, 12015, 12013, 12016}, {50, 170, 290, 410}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "book " << c.book << " index " << c.index << " back " << c.back);
        P* popup = make(c.book, c.index, c.back);
        // Replaces the popup of the round before, so nothing from an earlier round may be used
        // after this.
        held_ = popup;
        ASSERT_NE(popup->getMenu(), nullptr);
        EXPECT_EQ(rowTags(popup), c.tags);
        for (size_t i = 0; i < c.tags.size(); ++i)
            EXPECT_FLOAT_EQ(button(popup, c.tags[i])->getPositionX(), c.xs[i]) << c.tags[i];
        // The frame of 12009 changes with the book, while the index button keeps the same frame
        // with or without one.
        EXPECT_EQ(imageOf(button(popup, 12009)), c.book ? "gu_btn_back_s.png" : "gu_btn_back.png");
        if (c.book) {
            EXPECT_EQ(imageOf(button(popup, 12015)), "gu_btn_back.png");
            EXPECT_EQ(imageOf(button(popup, 12016)), "gu_btn_back.png");
        }
        if (c.book && c.back) {
            EXPECT_EQ(imageOf(button(popup, 12013)), "gu_btn_back_b.png");
        }
        if (c.index) {
            EXPECT_EQ(imageOf(button(popup, 12014)), "gu_btn_back_s.png");
        }
        EXPECT_EQ(popup->getPageLabel() != nullptr, c.counter);
        EXPECT_EQ(popup->getHintLabel() != nullptr, c.counter);
        EXPECT_EQ(popup->getDocView()->getParent(), popup->getContentNode());
        EXPECT_EQ(popup->getDocView()->getLocalZOrder(), 10);
        EXPECT_EQ(title(popup), "Page one");
    }
}

// The first part checks places on popups that never join the scene; the second follows the hint
// through time on one that does.
TEST_F(DocViewPopupTest, TheCounterSitsOverTheRowAndTheHintComesAndGoes) {
    for (bool back : {true, false}) {
        SCOPED_TRACE(back);
        P* popup = make(true, true, back);
        held_ = popup;
        const eng::Rect& menu = popup->getMenuRect();
        ccx::CCxLabelFrame* label = popup->getPageLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getParent(), popup->getFrontNode());
        EXPECT_EQ(label->getLocalZOrder(), 20);
        // Without the back button the counter sits 29 lower, at 55 instead of 84. The hint below
        // keeps its height of 146 in both rounds, and that height is not measured from the menu's
        // origin.
        EXPECT_EQ(label->getPosition(), eng::Vec2(menu.origin.x + 291, menu.origin.y + (back ? 84 : 55)));
        EXPECT_EQ(counter(popup), "1/4");
        ccx::CCxLabelFrame* hint = popup->getHintLabel();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getPosition(), eng::Vec2(menu.origin.x + 291, 110 + 36));
        EXPECT_EQ(ccx::getTextKey(hint), "msg_doc_first_hint");
        EXPECT_EQ(hint->getLabel()->getString(), ccx::CCxGetStr("msg_doc_first_hint"));
    }
    // The hint's time starts when the popup joins the scene.
    P* popup = make(true, true, true);
    held_ = popup;
    // Added by hand and not with show(), which would step a whole second and use up the delay
    // before the hint appears.
    scene()->addChild(popup, 10);
    step(1);
    ccx::CCxLabelFrame* hint = popup->getHintLabel();
    EXPECT_FALSE(hint->isVisible());
    // The two looks stand on either side of the one second delay: still hidden after 0.95 s,
    // visible 0.1 s later.
    stepSeconds(0.95f);
    EXPECT_FALSE(hint->isVisible());
    stepSeconds(0.1f);
    EXPECT_TRUE(hint->isVisible());
    stepSeconds(1.0f);
    EXPECT_EQ(hint->getOpacity(), 255);
    stepSeconds(3.3f);  // 5.45 s in: fading out
    // Checked before the opacity is read: hint is a plain pointer, good only while the popup still
    // has the label. After the last step the popup is asked again and the pointer is left alone.
    EXPECT_NE(popup->getHintLabel(), nullptr);
    EXPECT_LT(hint->getOpacity(), 255);
    stepSeconds(0.2f);
    EXPECT_EQ(popup->getHintLabel(), nullptr) << "removed at the end";
}

// The fixture book has four entries but only three files, which is why the document titled "Page
// three" is counted as 4/4. Each press that pages pushes the page being left, whether or not there
// is anywhere to go.
TEST_F(DocViewPopupTest, PagingAtTheEndsOfABookAndBackThroughItsHistory) {
    P* popup = open();
    // Made after open(), so sounds started while the popup opened are not counted.
    SoundLog sounds;
    // Previous on the first page: the page goes onto the history and stays, silently.
    ASSERT_TRUE(press(popup, P::kTagPrev));
    // Page changes wait for the next frame; two steps are enough to get past it before looking.
    step(2);
    EXPECT_EQ(history(popup), std::vector<std::string>{url("p1.html")});
    EXPECT_EQ(counter(popup), "1/4");
    EXPECT_TRUE(sounds.were({}));
    // Back shows the same page again.
    press(popup, P::kTagBack);
    // Looked at before stepping: the sound starts with the press, not with the page change that
    // follows.
    EXPECT_TRUE(sounds.were({kPagePrev}));
    step(2);
    EXPECT_TRUE(history(popup).empty());
    EXPECT_EQ(title(popup), "Page one");

    sounds.mark();
    press(popup, P::kTagNext);
    EXPECT_TRUE(sounds.were({kPageNext}));
    EXPECT_EQ(counter(popup), "1/4") << "a page change takes effect in the next frame";
    step(2);
    EXPECT_EQ(counter(popup), "2/4");
    EXPECT_EQ(title(popup), "Page two");

    // The third page has no file: the window says so and keeps its place in the book.
    press(popup, P::kTagNext);
    step(2);
    ASSERT_NE(popup->getMissingLabel(), nullptr);
    EXPECT_TRUE(popup->getMissingLabel()->isVisible());
    EXPECT_EQ(popup->getMissingLabel()->getString(), ccx::CCxGetStr("msg_doc_missing"));
    // The document view is hidden, not removed, so it can be asked for its history and shown again
    // by the next page that can be read.
    EXPECT_FALSE(popup->getDocView()->isVisible());
    EXPECT_EQ(counter(popup), "3/4");
    EXPECT_EQ(title(popup), "");

    press(popup, P::kTagNext);
    step(2);
    // The label exists only while a page is missing, so null here means that the message is gone,
    // not just invisible.
    EXPECT_EQ(popup->getMissingLabel(), nullptr);
    EXPECT_TRUE(popup->getDocView()->isVisible());
    EXPECT_EQ(counter(popup), "4/4");
    EXPECT_EQ(title(popup), "Page three");

    // Next on the last page: pushed, no move, no sound.
    sounds.mark();
    press(popup, P::kTagNext);
    step(2);
    EXPECT_EQ(counter(popup), "4/4");
    EXPECT_TRUE(sounds.were({}));
    // Three entries come from the moves off pages 1, 2 and 3 of the book. The fourth, p3.html, was
    // pushed by the last press of Next, which went nowhere.
    EXPECT_EQ(history(popup), (std::vector<std::string>{url("p1.html"), url("p2.html"),
                                                        kFixtureDocs + "gone.html", url("p3.html")}));

    // Back goes the way it came, the missing page included.
    const char* expected[] = {"4/4", "3/4", "2/4", "1/4"};
    // Four presses for three pages back: the first only takes off the entry pushed by the idle
    // Next, so the counter reads 4/4 once more before it falls.
    for (const char* page : expected) {
        press(popup, P::kTagBack);
        step(2);
        EXPECT_EQ(counter(popup), page);
        EXPECT_EQ(popup->getMissingLabel() != nullptr, std::string(page) == "3/4") << page;
    }
    // Back with an empty history closes, with the page sound all the same.
    EXPECT_TRUE(events_.empty() || events_.back() == 1);
    sounds.mark();
    press(popup, P::kTagBack);
    EXPECT_TRUE(sounds.were({kPagePrev}));
    // Event 2 comes with the press itself, while 3 needs the time of the hiding, hence the second
    // stepped in between.
    EXPECT_EQ(events_.back(), 2);
    stepSeconds(1.0f);
    EXPECT_EQ(events_.back(), 3) << "the hidden event the screens wait for";
    // The popup can still be asked after leaving the scene because held_ keeps a reference to it.
    EXPECT_EQ(popup->getParent(), nullptr) << "removed once hidden";
}

// The counter follows the document shown: a number for a page of the book and -/- for anything
// else. The history takes in both kinds, so Back can lead into the book again from outside.
TEST_F(DocViewPopupTest, LinksInsideAndOutOfTheBookWithTheHistory) {
    P* popup = open();
    SoundLog sounds;
    touchLink(popup, "to_other");
    EXPECT_TRUE(sounds.were({kPageNext}));
    step(2);
    EXPECT_EQ(title(popup), "Other page");
    EXPECT_EQ(counter(popup), "-/-") << "not a page of the book";
    EXPECT_EQ(history(popup), std::vector<std::string>{url("p1.html")});
    // Paging outside the book does nothing but push.
    sounds.mark();
    press(popup, P::kTagNext);
    step(2);
    EXPECT_EQ(title(popup), "Other page");
    EXPECT_TRUE(sounds.were({}));
    EXPECT_EQ(history(popup), (std::vector<std::string>{url("p1.html"), url("other.html")}));
    // The idle Next pushed other.html on top of p1.html, so the first Back shows the same page
    // again and only the second one reaches the book.
    press(popup, P::kTagBack);
    step(2);
    EXPECT_EQ(title(popup), "Other page");
    press(popup, P::kTagBack);
    step(2);
    EXPECT_EQ(counter(popup), "1/4");

    // A link to a file that is not there: the message, then back to where the reader was.
    touchLink(popup, "to_nowhere");
    step(2);
    ASSERT_NE(popup->getMissingLabel(), nullptr);
    // Unlike the book's own missing page, which keeps its 3/4, this file is not listed in the book
    // and has no number.
    EXPECT_EQ(counter(popup), "-/-");
    EXPECT_EQ(title(popup), "");
    // One press is enough here, since following the link pushed p1.html just once.
    press(popup, P::kTagBack);
    step(2);
    EXPECT_EQ(popup->getMissingLabel(), nullptr);
    EXPECT_EQ(title(popup), "Page one");
    EXPECT_EQ(counter(popup), "1/4");

    // A link to a page of the book gives it its number.
    touchLink(popup, "to_two");
    step(2);
    EXPECT_EQ(counter(popup), "2/4");
}

// The index is the one move that does not wait for a frame, whether by its button or by the Home
// key, so both are checked without a step. The other keys need the same two steps as the buttons
// they stand for.
TEST_F(DocViewPopupTest, TheIndexLoadsAtOnceAndKeysPressTheBrowserButtons) {
    P* popup = open();
    SoundLog sounds;
    press(popup, P::kTagIndex);
    EXPECT_EQ(title(popup), "Contents") << "at once, not in the next frame";
    EXPECT_EQ(counter(popup), "-/-");
    EXPECT_EQ(history(popup), std::vector<std::string>{url("p1.html")});
    EXPECT_TRUE(sounds.were({kPageNext}));

    press(popup, P::kTagBack);
    step(2);
    key(eng::KeyCode::kRight);
    step(2);
    EXPECT_EQ(title(popup), "Page two");
    key(eng::KeyCode::kPageDown);
    step(2);
    // The counter is checked and not the title, because this is the page without a file and its
    // title is empty.
    EXPECT_EQ(counter(popup), "3/4");
    key(eng::KeyCode::kPageUp);
    step(2);
    EXPECT_EQ(title(popup), "Page two");
    key(eng::KeyCode::kLeft);
    step(2);
    EXPECT_EQ(title(popup), "Page one");
    key(eng::KeyCode::kHome);
    EXPECT_EQ(title(popup), "Contents");
    key(eng::KeyCode::kEnter);  // no default button in a book
    EXPECT_EQ(events_.back(), 1);
    // Closes at once although the reader has paged around, where the Back button would first walk
    // through the history.
    key(eng::KeyCode::kBack);
    EXPECT_EQ(events_.back(), 2) << "Escape closes";
    stepSeconds(1.0f);
    EXPECT_EQ(events_.back(), 3);
}

// Three things a document can do to its window: take values from the opener, set the window's
// size, and fail to load. None of them needs the popup on the stage.
TEST_F(DocViewPopupTest, ValuesViewportsAndDocumentsThatCannotBeRead) {
    eng::ValueMap values{{"score", 42}};
    P* popup = make(false, false, true, "p1.html", &values);
    held_ = popup;
    auto* text = popup->getDocView()->getNodeT<eng::Label>("val", 1);
    ASSERT_NE(text, nullptr);
    // The space is a no-break one, U+00A0, so a text with an ordinary space would not compare
    // equal.
    EXPECT_EQ(text->getString(), "Score\u00a042");
    auto* left = popup->getDocView()->getNodeT<eng::Label>("none", 1);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->getString(), "Left") << "a value the map does not hold adds nothing";

    P* wide = make(false, false, true, "viewport.html");
    // Lets go of the first popup, so popup, text and left are not used from here on.
    held_ = wide;
    // make() asked for 580 by 720. The document's own viewport wins, and it is written back into
    // windowStyle, so the style, the content and the view all agree on 500 by 400.
    EXPECT_EQ(wide->windowStyle.size, eng::Size(500, 400));
    EXPECT_EQ(wide->getContentRect().size, eng::Size(500, 400));
    EXPECT_EQ(wide->getDocView()->getContentSize(), eng::Size(500, 400));

    for (const char* name : {"nothing.html", "broken.html"}) {
        SCOPED_TRACE(name);
        // Built by hand because make() drops the result of setDocumentWithFile, and here that
        // result is what is tested.
        P* missing = P::create();
        held_ = missing;
        missing->windowStyle.size = eng::Size(500, 300);
        // False tells the opener that the document failed, but the window is still built. A file
        // that is absent and one that is broken end the same way.
        EXPECT_FALSE(missing->setDocumentWithFile(kFixtureDocs + name));
        ASSERT_NE(missing->getContentNode(), nullptr) << "the window is built all the same";
        EXPECT_EQ(missing->getContentRect().size, eng::Size(500, 300));
        ASSERT_NE(missing->getMissingLabel(), nullptr);
        EXPECT_EQ(ccx::getTextKey(missing->getMissingLabel()), "msg_doc_missing");
        EXPECT_FALSE(missing->getMissingLabel()->getString().empty());
        // The middle of the window: half of 500 by 300.
        EXPECT_EQ(missing->getMissingLabel()->getPosition(), eng::Vec2(250, 150));
        EXPECT_NE(button(missing, 12009), nullptr) << "and it can be closed";
    }
}

TEST_F(DocViewPopupTest, BookPagesAreTheDocumentsOfThePlayersLanguage) {
    // Has to come before open(), which localises the first page's name and builds the window's
    // texts.
    useJapanese();
    P* popup = open();
    EXPECT_EQ(popup->getDocView()->getCurrentUrl(), url("p1-ja.html"));
    // The localised file still counts as the first page, although its name differs from p1.html.
    EXPECT_EQ(counter(popup), "1/4");
    EXPECT_EQ(title(popup), "一ページ目");
    press(popup, P::kTagNext);
    step(2);
    EXPECT_EQ(counter(popup), "2/4");
    EXPECT_EQ(title(popup), "二ページ目");
    // The third page has no Japanese file either: the message is in Japanese.
    press(popup, P::kTagNext);
    step(2);
    ASSERT_NE(popup->getMissingLabel(), nullptr);
    // Compared with the written-out text and not with CCxGetStr, so that a wrongly loaded string
    // table cannot satisfy both sides.
    EXPECT_EQ(popup->getMissingLabel()->getString(), "このページは見つかりませんでした。");
    keepShot(drawFrame(), "doc_popup_missing_ja");
}

}  // namespace
