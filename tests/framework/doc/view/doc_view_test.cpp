// The document view with engine nodes: labels and their places, the scroll and fixed views,
// failures, named nodes, sheets and images, and a pixel probe of a block background.
#include <gtest/gtest.h>

#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "framework/doc/doc_label.h"
#include "view_fixture.h"

namespace ccx {
namespace {

using testing::DocViewTest;

// Loads short HTML-like documents into a view and checks the engine nodes that come out. Most
// tests call setDocument on the fixture's 400 x 300 view, then look nodes up by name, with a tag
// for the texts inside a block, and compare strings, sizes and places. Places use the engine's
// upward y axis, so content further down the page has a smaller y. Nodes belong to the document
// that made them, so lookups come after the load they test. Callbacks and filters are set before
// the load they should see, and one test draws a frame and reads its pixels.
TEST_F(DocViewTest, TextAndValuesBecomeOneLabelAtItsPlaceInAViewTallContainer) {
    view_->setValueMap({{"s", eng::Value(42)}});
    int changed = 0;
    view_->documentChangedCallback = [&changed] { ++changed; };
    // The false argument means the second string is the document itself; with true, as in the file
    // tests, the first string names a file to read.
    ASSERT_TRUE(
        view_->setDocument("mem.html",
                           "<body margin=\"10\"><div name=\"d\" color=\"#FF0000\">Score:<value name=\"s\"/>"
                           "</div><div name=\"e\">x<value name=\"missing\"/></div></body>",
                           false));
    EXPECT_EQ(changed, 1);
    // Tag 1 is the first text of the block. "Score:" and the value 42 run together into a single
    // label, and the missing value in block "e" adds nothing to its "x".
    auto* label = view_->getNodeT<eng::Label>("d", 1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Score:42");
    EXPECT_EQ(label->getColor(), eng::Color3B::RED);
    EXPECT_EQ(view_->getNodeT<eng::Label>("e", 1)->getString(), "x");

    eng::ui::ScrollView* scroll = view_->getScrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), eng::Size(400, 300)) << "short content: as tall as the view";
    eng::Node* block = view_->getNodeWithName("d");
    // The container is 300 tall and the body margin is 10, so the block's origin is its top-left
    // corner at (10, 300 - 10) = (10, 290).
    EXPECT_EQ(block->getPosition(), eng::Vec2(10, 290));
    EXPECT_EQ(label->getPosition(), eng::Vec2(0, 0));
    // With the anchor at its top-left corner and its position at the block's origin, the label
    // hangs down from the block's top edge.
    EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0, 1));
    // The label's top-left corner is 10 in and 10 down from the view's top-left corner.
    const eng::Vec2 topLeft = label->convertToWorldSpace(eng::Vec2(0, label->getContentSize().height));
    // Node space starts at the bottom left, so the point (0, height) is the label's top-left
    // corner. The view stands at (0, 0), which makes the world result equal to the block's (10,
    // 290).
    EXPECT_NEAR(topLeft.x, 10.0f, 0.01f);
    EXPECT_NEAR(topLeft.y, 290.0f, 0.01f);
}

// A wrapped label takes exactly the block's width as its box, while a text that fits keeps its
// measured width. The height of the wrapped label then decides where the next block begins.
TEST_F(DocViewTest, LongTextWrapsAtTheBlockWidthAndShortTextKeepsItsWidth) {
    const std::string words = "many words that will not fit on one line of a narrow block at all";
    ASSERT_TRUE(view_->setDocument(
        "mem.html", "<body><div name=\"w\" width=\"120\">" + words + "</div><div name=\"s\">ab</div></body>",
        false));
    auto* wrapped = view_->getNodeT<eng::Label>("w", 1);
    auto* shortText = view_->getNodeT<eng::Label>("s", 1);
    // Both pointers are checked before use, since a fatal assertion ends the test here instead of
    // letting the next lines read through null.
    ASSERT_TRUE(wrapped && shortText);
    EXPECT_EQ(wrapped->getContentSize().width, 120.0f);
    EXPECT_GT(wrapped->getStringNumLines(), 1);
    EXPECT_LT(shortText->getContentSize().width, 100.0f);
    // The second block starts below the wrapped one.
    EXPECT_NEAR(view_->getNodeWithName("s")->getPositionY(),
                view_->getNodeWithName("w")->getPositionY() - wrapped->getContentSize().height, 0.01f);
}

// Thirty-one lines of text are taller than the 300 unit view, so the inner container grows and the
// blocks have to be placed against its new top edge. The fixed block lives outside that container
// and must not move when it scrolls.
TEST_F(DocViewTest, TallContentIsMovedUpIntoItsContainerAndFixedBlocksStayPut) {
    std::string doc = "<body><div position=\"fixed\" name=\"pin\">pinned</div>";
    for (int i = 0; i < 30; ++i) doc += "<div>line " + std::to_string(i) + "</div>";
    doc += "<div name=\"last\">last</div></body>";
    ASSERT_TRUE(view_->setDocument("mem.html", doc, false));
    eng::ui::ScrollView* scroll = view_->getScrollView();
    const float height = scroll->getInnerContainerSize().height;
    EXPECT_GT(height, 300.0f);
    eng::Node* last = view_->getNodeWithName("last");
    // Positions count up from the container's bottom, so the top edge of the last block must lie
    // above 0 but within about one line of it.
    EXPECT_GT(last->getPositionY(), 0.0f);
    EXPECT_LT(last->getPositionY(), 40.0f) << "the last block sits near the bottom of the content";

    // The counted reference keeps this layout alive after the second setDocument, so that its
    // parent can still be read at the end of the test.
    const eng::RefPtr<eng::ui::Layout> fixed = view_->getFixedView();
    ASSERT_TRUE(fixed);
    // For the fixed block the bare name finds the label itself, with no tag and no block node
    // between it and the fixed view.
    auto* pinned = view_->getNodeT<eng::Label>("pin");
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(pinned->getParent(), view_->getFixedView());
    const eng::Vec2 pinnedBefore = pinned->convertToWorldSpace(eng::Vec2::ZERO);
    const eng::Vec2 lastBefore = last->convertToWorldSpace(eng::Vec2::ZERO);
    scroll->jumpToBottom();
    EXPECT_EQ(pinned->convertToWorldSpace(eng::Vec2::ZERO), pinnedBefore);
    // Going from the top to the bottom lifts the content by the part that did not fit. A container
    // 700 tall would move up by 700 - 300 = 400.
    EXPECT_NEAR(last->convertToWorldSpace(eng::Vec2::ZERO).y - lastBefore.y, height - 300.0f, 0.01f);

    // The next document has no fixed view until it needs one.
    ASSERT_TRUE(view_->setDocument("mem.html", "<body><div>plain</div></body>", false));
    EXPECT_EQ(view_->getFixedView(), nullptr);
    EXPECT_EQ(fixed->getParent(), nullptr) << "removed with the old document";
}

// A failed load does not fall back to the previous document: the view is left with no scroll view
// and no named nodes, and the change callback stays silent.
TEST_F(DocViewTest, FailuresLeaveNoDocumentAndDoNotReportAChange) {
    ASSERT_TRUE(view_->setDocument("mem.html", "<body><div>old</div></body>", false));
    int changed = 0;
    // The callback is set after the good load, so the counter sees only the failing ones and must
    // stay at 0.
    view_->documentChangedCallback = [&changed] { ++changed; };
    // One content with mismatched tags, one without a body and one with nothing in it. Only the
    // first meets the view with the old document still loaded, so that pass shows the old content
    // being dropped.
    const std::string bad[] = {"<body><div>unclosed</body>", "<div>no body</div>", ""};
    for (const std::string& content : bad) {
        EXPECT_FALSE(view_->setDocument("mem.html", content, false)) << content;
        EXPECT_EQ(view_->getScrollView(), nullptr) << content;
    }
    EXPECT_FALSE(view_->setDocument(path("missing.html"), "", true));
    EXPECT_EQ(changed, 0);
    // Looking up a name with no document loaded gives null, so callers may ask at any time.
    EXPECT_EQ(view_->getNodeWithName("anything"), nullptr);
}

// The part after "#" is split off as the section name before the file is opened. The path is kept
// without it and the current URL with it.
TEST_F(DocViewTest, FilesKeepTheirFullPathSectionAndTitle) {
    const std::string file =
        write("doc/rules.html",
              "<head><title>Rules</title><meta name=\"viewport\" content-width=\"300\" "
              "content-height=\"250\"/></head><body><a name=\"p1\"/><div>one</div></body>");
    ASSERT_TRUE(view_->setDocument(file + "#p1", "", true));
    EXPECT_TRUE(view_->isFile());
    EXPECT_EQ(view_->getDocumentPath(), file);
    EXPECT_EQ(view_->getSectionName(), "p1");
    EXPECT_EQ(view_->getCurrentUrl(), file + "#p1");
    EXPECT_EQ(view_->getTitle(), "Rules");
    // The fixture made the view 400 x 300. The document's viewport replaces that, and the scroll
    // view and root layout have to follow the same size.
    EXPECT_EQ(view_->getContentSize(), eng::Size(300, 250)) << "the viewport sets the view's size";
    EXPECT_EQ(view_->getScrollView()->getContentSize(), eng::Size(300, 250));
    EXPECT_EQ(view_->getRootLayout()->getContentSize(), eng::Size(300, 250));
}

TEST_F(DocViewTest, SheetsLinkedByTheDocumentGiveItsImages) {
    {
        eng::Image* png = eng::Image::create();
        png->initWithColor(20, 10, eng::Color4B(0, 255, 0, 255));
        // The first save fails while the "img" folder is absent. The right-hand side then creates
        // the folder and saves again, so the assertion fails only when the second attempt does
        // too.
        ASSERT_TRUE(png->saveToFile(path("img/sheet.png"), false) ||
                    (std::filesystem::create_directories(folder_ / "img") &&
                     png->saveToFile(path("img/sheet.png"), false)));
    }
    // The sheet holds one frame, "sheet_pic", covering the whole 20 x 10 picture with no rotation,
    // trimming or offset. The plist names its texture by bare file name, and the picture lies
    // beside it in "img".
    write("img/sheet.plist",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
          "<key>sheet_pic</key><dict><key>frame</key><string>{{0,0},{20,10}}</string><key>offset</key>"
          "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{20,10}}"
          "</string><key>sourceSize</key><string>{20,10}</string></dict></dict><key>metadata</key><dict>"
          "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>"
          "<key>size</key><string>{20,10}</string></dict></dict></plist>\n");
    const std::string file =
        write("page.html",
              "<head><link rel=\"spritesheet\" href=\"img/sheet.plist\"/></head><body><div>"
              "<img name=\"full\" src=\"sheet_pic\"/><img name=\"half\" src=\"sheet_pic\" "
              "width=\"50%\"/><img name=\"none\" src=\"no_such_frame\"/></div></body>");
    // The page links its sheet as "img/sheet.plist", relative to the page's own folder, so this
    // load also covers finding a sheet from the document's place.
    ASSERT_TRUE(view_->setDocument(file, "", true));
    auto* full = view_->getNodeT<eng::Sprite>("full");
    auto* half = view_->getNodeT<eng::Sprite>("half");
    ASSERT_TRUE(full && half);
    EXPECT_EQ(full->getBoundingBox().size, eng::Size(20, 10));
    // Only the width is given, as 50% of 20 = 10. The height stays at 10, so the proportions are
    // not kept.
    EXPECT_EQ(half->getBoundingBox().size, eng::Size(10, 10)) << "half of the image's own width";
    EXPECT_EQ(view_->getNodeWithName("none"), nullptr) << "a missing frame gives no image";
    // The second image starts below the first, lower by the first one's height of 10.
    EXPECT_NEAR(half->getPositionY(), full->getPositionY() - 10.0f, 0.01f);
}

// The image's own frame shows first, and then the listed frames take turns. "white" is not part of
// the cycle, so red follows blue.
TEST_F(DocViewTest, ImagesAnimateThroughTheirFramesAndComeBack) {
    ASSERT_TRUE(
        view_->setDocument("mem.html",
                           "<body><div><img name=\"a\" src=\"white\"><anim src=\"red\" delay=\"0.1\"/>"
                           "<anim src=\"blue\" delay=\"0.1\"/></img></div></body>",
                           false));
    auto* sprite = view_->getNodeT<eng::Sprite>("a");
    ASSERT_NE(sprite, nullptr);
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName("white")));
    // A delay of 0.1 s is six frames at the fixture's 1/60 s. Checks after 3, 9 and 15 frames fall
    // at 0.05, 0.15 and 0.25 s, the middle of the red, blue and second red turns, away from the
    // moments of change.
    step(3);
    EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName("red")));
    step(6);
    EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName("blue")));
    step(6);
    EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName("red"))) << "it repeats";
}

// Program code fills places that the document only names. safeNode returns a wrapper that can be
// called even when the name finds nothing, so callers need no null check of their own.
TEST_F(DocViewTest, NamedPlacesTakeTheProgramsNodesAndTexts) {
    ASSERT_TRUE(view_->setDocument(
        "mem.html", "<body><div name=\"reward\"></div><div name=\"desc\">placeholder</div></body>", false));
    view_->safeNode("desc", 1).setString("The room's story");
    EXPECT_EQ(view_->getNodeT<eng::Label>("desc", 1)->getString(), "The room's story");
    eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName("white");
    // The arguments are the child, its z order 3 and its tag 77; the tag is what finds the badge
    // again on the next line.
    view_->safeNode("reward").addChild(badge, 3, 77);
    EXPECT_EQ(view_->getNodeWithName("reward")->getChildByTag(77), badge);
    // Places the document lacks, and nodes that are no labels, take nothing and do not fail.
    view_->safeNode("nowhere").addChild(eng::Sprite::create(), 0, 1);
    view_->safeNode("nowhere").setString("x");
    // "reward" exists but is a plain block, so setString has no label to change and does nothing.
    view_->safeNode("reward").setString("not a label");
    EXPECT_FALSE(view_->safeNode("nowhere"));
}

// The filter is asked about nodes before they join the tree: true keeps a node, false leaves it
// out. It has to be set before setDocument, which builds the nodes.
TEST_F(DocViewTest, TheNodeFilterKeepsRefusedNodesOutOfTheTree) {
    view_->nodeFilter = [](eng::Node* node) { return dynamic_cast<eng::Label*>(node) == nullptr; };
    ASSERT_TRUE(
        view_->setDocument("mem.html", "<body><div name=\"d\">text<img src=\"white\"/></div></body>", false));
    eng::Node* block = view_->getNodeWithName("d");
    // The block itself passes the filter, because it is no label. Of its two children the text is
    // refused, so the sprite is the only one left.
    ASSERT_EQ(block->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<eng::Sprite*>(block->getChildren()[0]), nullptr);
}

// A view that shows "<swatch/>" as a red sprite 30 wide.
class SwatchView : public CCxDocView {
  public:
    static SwatchView* create() { return eng::createAutoreleased<SwatchView>(); }
    // Returning true tells the view that the element has been handled. False hands it back, and
    // the view then shows the tag name as text, as the test below finds for "gauge".
    bool parseCustomElementUser(const tinyxml2::XMLElement* element, const Style::Block& style) override {
        if (std::string(element->Name()) != "swatch") return false;
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName("red");
        // The "red" frame is 40 x 20, so the size is set by hand. It comes before the style and
        // addNode, so that both work with the final 30 x 20.
        sprite->setContentSize(eng::Size(30, 20));
        applyStyleAtNode(sprite, style);
        addNode(sprite);
        return true;
    }
};

// The hook's sprite must behave like a built-in element: found by its name attribute, a child of
// the enclosing block, and taking up room so that later text moves below it.
TEST_F(DocViewTest, ASubclassRendersItsOwnElements) {
    SwatchView* view = SwatchView::create();
    // This view is not the fixture's view_, so it needs the same font set in each of its style
    // blocks before the document is loaded.
    for (auto& block : view->getStyle().getBaseStyleSet().blocks) block.text.font.set(font_);
    scene_->addChild(view);
    ASSERT_TRUE(view->setDocument(
        "mem.html", "<body><div name=\"d\">a<swatch name=\"sw\"/>b<gauge/></div></body>", false));
    EXPECT_EQ(view->getNodeT<eng::Label>("d", 1)->getString(), "a");
    auto* swatch = view->getNodeT<eng::Sprite>("sw");
    ASSERT_NE(swatch, nullptr) << "registered under the element's own name";
    EXPECT_EQ(swatch->getBoundingBox().size, eng::Size(30, 20));
    EXPECT_EQ(swatch->getParent(), view->getNodeWithName("d"));
    // The swatch splits the block's text in two. Texts are numbered apart from it, so the part
    // after the swatch has tag 2, with "b" and the unknown tag's name joined in one label.
    auto* after = view->getNodeT<eng::Label>("d", 2);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getString(), "bgauge") << "unknown to both: its tag name";
    // The text begins 20 lower than the swatch, which is the height given to it in the hook.
    EXPECT_NEAR(after->getPositionY(), swatch->getPositionY() - 20.0f, 0.01f) << "below the swatch";
}

// Backgrounds use the white frame, so multiplying by the background colour gives exactly that
// colour. The probes sit well inside or outside each area to stay clear of edges.
TEST_F(DocViewTest, ABlockBackgroundIsDrawnBehindItsTextInItsBlendColour) {
    // Moved away from the corner, the view covers x 100..500 and y 200..500, which leaves room to
    // probe outside it.
    view_->setPosition(100, 200);
    ASSERT_TRUE(view_->setDocument(
        "mem.html",
        "<body><div background-image=\"white\" background-color=\"#00FF00\" width=\"100\" height=\"50\">"
        "</div><div background-image=\"white\" background-color=\"#0000FF\" background-size=\"scale9\" "
        "padding=\"10\" color=\"#FF0000\">WWWW</div></body>",
        false));
    const eng::RefPtr<eng::Image> frame = drawFrame();
    ASSERT_TRUE(frame);
    // The view's top is at 200 + 300 = 500; the first block covers x 100..200, y 450..500.
    EXPECT_TRUE(testing::colorNear(at(frame, 150, 475), eng::Color4B(0, 255, 0, 255)));
    // The first block is 100 wide and ends at x = 200, so at x = 250 the black clear colour must
    // show.
    EXPECT_TRUE(testing::colorNear(at(frame, 250, 475), eng::Color4B(0, 0, 0, 255))) << "nothing beside it";
    // The second block's padding is blue, around the red text.
    EXPECT_TRUE(testing::colorNear(at(frame, 103, 445), eng::Color4B(0, 0, 255, 255)));
    // y = 600 is 100 above the view's top edge.
    EXPECT_TRUE(testing::colorNear(at(frame, 100, 600), eng::Color4B(0, 0, 0, 255))) << "outside the view";
}

}  // namespace
}  // namespace ccx

namespace ccx {
namespace {

using testing::DocViewTest;

// An outline is made of eight copies of the label, added as its children under one tag and drawn
// behind it. When the text changes the copies have to change with it, or the old words would show
// around the new ones.
TEST_F(DocViewTest, OutlinesAreCopiesOfTheTextBehindItAndFollowNewTexts) {
    ASSERT_TRUE(
        view_->setDocument("mem.html",
                           "<body><div name=\"o\" outline-width=\"2\" outline-color=\"#00FF00\">Title</div>"
                           "<div name=\"p\">plain</div></body>",
                           false));
    auto* label = view_->getNodeT<eng::Label>("o", 1);
    ASSERT_NE(label, nullptr);
    std::vector<eng::Label*> copies;
    for (eng::Node* child : label->getChildren()) {
        // Selecting by tag takes the outline children only. A tagged child that is no label goes
        // in as null and is caught by the check in the loop.
        if (child->getTag() == CCxDocLabel::kOutlineTag) copies.push_back(dynamic_cast<eng::Label*>(child));
    }
    ASSERT_EQ(copies.size(), 8u);
    for (eng::Label* copy : copies) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getString(), "Title");
        EXPECT_EQ(copy->getColor(), eng::Color3B::GREEN);
        EXPECT_LT(copy->getLocalZOrder(), 0) << "behind the label's own text";
        // Each copy lies at most the outline width of 2 from the label, with 0.01 for rounding. A
        // diagonal copy at (2, 2) would be about 2.83 away and fail.
        EXPECT_LE(copy->getPosition().length(), 2.01f);
    }
    EXPECT_EQ(view_->getNodeT<eng::Label>("p", 1)->getChildrenCount(), 0u);

    view_->safeNode("o", 1).setString("Another");
    for (eng::Node* child : label->getChildren())
        EXPECT_EQ(static_cast<eng::Label*>(child)->getString(), "Another");
    // Still 8 and not 16: a new text does not pile another set of copies on top of the first.
    EXPECT_EQ(label->getChildrenCount(), 8u) << "the old copies are gone";
}

// The block's width limit stays with the label after loading. A later text is measured against it
// again, in both directions.
TEST_F(DocViewTest, ANewTextThroughANamedPlaceWrapsAtTheBlockWidth) {
    ASSERT_TRUE(
        view_->setDocument("mem.html", "<body><div name=\"desc\" width=\"150\">short</div></body>", false));
    auto* label = view_->getNodeT<eng::Label>("desc", 1);
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->getContentSize().width, 150.0f);
    view_->safeNode("desc", 1).setString("a description far too long for one line of this block");
    EXPECT_EQ(label->getContentSize().width, 150.0f);
    EXPECT_GT(label->getStringNumLines(), 1);
    // Going back to a short text must also shrink the box, so the 150 taken by the long text does
    // not stick.
    view_->safeNode("desc", 1).setString("short again");
    EXPECT_LT(label->getContentSize().width, 150.0f);
}

// Kerning widens a text, so the choice to wrap has to use the kerned width. Measured without it,
// these texts would stay on one line and run past the block's edge.
TEST_F(DocViewTest, KerningIsMeasuredBeforeDecidingToWrap) {
    // Texts that fit a 120-wide block as they are, but not with 4 units between their characters.
    const std::string texts[] = {"mild wind", "koma grid", "abcd efghi", "koma lines"};
    for (const std::string& text : texts) {
        // The same text is laid out twice at the same width, kerned in "k" and plain in "p", so
        // that kerning is the only difference.
        const std::string body = "<div name=\"k\" width=\"120\" font-kerning=\"4\">" + text +
                                 "</div><div name=\"p\" width=\"120\">" + text + "</div>";
        ASSERT_TRUE(view_->setDocument("mem.html", "<body>" + body + "</body>", false)) << text;
        auto* plain = view_->getNodeT<eng::Label>("p", 1);
        auto* kerned = view_->getNodeT<eng::Label>("k", 1);
        ASSERT_TRUE(plain && kerned) << text;
        ASSERT_EQ(plain->getStringNumLines(), 1) << text << ": the case needs a text that fits unkerned";
        // These two assertions guard the test's own premise. A text of n characters has n - 1
        // gaps, so "mild wind" grows by 8 * 4 = 32 and must be wider than 88 plain to pass 120.
        // With a font of other widths the test stops here instead of proving nothing.
        ASSERT_GT(plain->getContentSize().width + 4.0f * (text.size() - 1), 120.0f) << text;
        EXPECT_GT(kerned->getStringNumLines(), 1) << text;
        EXPECT_LE(kerned->getContentSize().width, 120.0f) << text;
        // The label's box holds every line: the next block starts below all of them.
        EXPECT_NEAR(view_->getNodeWithName("p")->getPositionY(),
                    view_->getNodeWithName("k")->getPositionY() - kerned->getContentSize().height, 0.01f);

        // A new text through the named place is measured kerned as well.
        view_->safeNode("k", 1).setString(text);
        EXPECT_GT(kerned->getStringNumLines(), 1) << text;
        EXPECT_LE(kerned->getContentSize().width, 120.0f) << text;
    }
    // A link takes the block's kerning and wraps the same way.
    ASSERT_TRUE(view_->setDocument("mem.html",
                                   "<body><div width=\"120\" font-kerning=\"4\"><a name=\"l\" "
                                   "href=\"x.html\">mild wind</a></div></body>",
                                   false));
    // A link becomes a button, so its lines and width are read from the button's title label.
    auto* button = view_->getNodeT<eng::ui::Button>("l");
    ASSERT_NE(button, nullptr);
    EXPECT_GT(button->getTitleRenderer()->getStringNumLines(), 1);
    EXPECT_LE(button->getTitleRenderer()->getContentSize().width, 120.0f);
}

}  // namespace
}  // namespace ccx
