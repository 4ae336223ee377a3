// Document content through the parser: text runs, values, unknown elements, links, sections,
// named nodes, the node filter, custom elements, the head and malformed roots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "parser_fixture.h"

namespace ccx::DocCommon {
namespace {

using testing::FakeNode;
using testing::ParserTest;

using DocContentTest = ParserTest;

TEST_F(DocContentTest, TextRunsJoinTextLineBreaksAndValues) {
    parser_.setValueMap({{"score", eng::Value(42)}, {"name", eng::Value("Ann")}});
    struct Case {
        const char* block;
        std::vector<std::string> texts;
    };
    // Text pieces, values and line breaks are joined into one node. Spaces at the ends of a piece
    // are dropped, so "Ann" and " and " give "Annand". An unknown element adds its tag name
    // instead of its content, hence "Hellobend". A piece that is exactly "br" counts as a line
    // break, even when it stands between two values that add nothing.
    const Case cases[] = {
        {"Score:<value name=\"score\"/>", {"Score:42"}},
        {"Score:<value name=\"unknown\"/>", {"Score:"}},
        {"<value name=\"name\"/> and <value/>", {"Annand"}},
        {"a<br/>b", {"a\nb"}},
        {"a<value name=\"none\"/>br<value name=\"none\"/>b", {"a\nb"}},
        {"Hello <b>world</b> end", {"Hellobend"}},
        {"  spaced   out  ", {"spaced out"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(parse(std::string("<body><div>") + c.block + "</div></body>")) << c.block;
        EXPECT_EQ(texts(), c.texts) << c.block;
    }
}

TEST_F(DocContentTest, ValuesComeFromTheMapAsItIsWhenTheDocumentIsRead) {
    parser_.setValueMap({{"n", eng::Value(1.5)}});
    ASSERT_TRUE(parse("<body><div><value name=\"n\"/></div></body>"));
    EXPECT_EQ(texts(), std::vector<std::string>{"1.5"});
    // Replaces the whole map. The text changes only because the document is parsed again; nodes
    // already built keep what they were given.
    parser_.setValueMap({{"n", eng::Value(true)}});
    ASSERT_TRUE(parse("<body><div><value name=\"n\"/></div></body>"));
    EXPECT_EQ(texts(), std::vector<std::string>{"true"});
}

TEST_F(DocContentTest, LinksBecomeButtonsWithTheBlocksFontAndTheirOwnColour) {
    parser_.getStyle().getBaseStyleSet()[Style::StyleSet::kDiv].text.fontSize.set(30);
    ASSERT_TRUE(parse("<body><div color=\"#FF0000\">see <a href=\"p.html\">here</a> now</div></body>"));
    const auto& children = blocks()[0]->children;
    // A link closes the run before it and opens a new one after it, so one line of text becomes
    // three nodes.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->kind, "text");
    EXPECT_EQ(children[0]->color, eng::Color3B::RED);
    EXPECT_EQ(children[1]->kind, "button");
    EXPECT_EQ(children[1]->text, "here");
    EXPECT_EQ(children[1]->link, "p.html");
    EXPECT_EQ(children[1]->color, eng::Color3B::BLUE) << "a link keeps the colour of the a style";
    EXPECT_EQ(children[2]->text, "now");
}

TEST_F(DocContentTest, ImagesAreButtonsInsideLinksAndInBlocksWithALink) {
    struct Case {
        const char* block;
        const char* kind;
        const char* link;
    };
    const Case cases[] = {
        {"<div><a href=\"x.html\">go<img src=\"pic\"/></a></div>", "imageButton", "x.html"},
        {"<div href=\"y.html\"><img src=\"pic\"/></div>", "imageButton", "y.html"},
        {"<div><img src=\"pic\" href=\"own.html\"/></div>", "image", ""},  // the parent's link counts
        {"<div><a href=\"x.html\"><img src=\"nothing\"/></a></div>", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(parse(std::string("<body>") + c.block + "</body>")) << c.block;
        // Both kinds are collected, so an image of the wrong kind fails on its kind and not on a
        // missing node.
        std::vector<FakeNode*> images = blocks()[0]->childrenOf("image");
        for (FakeNode* button : blocks()[0]->childrenOf("imageButton")) images.push_back(button);
        // No kind means that the frame name is unknown: without a size no node is made, even
        // inside a link.
        if (!c.kind) {
            EXPECT_TRUE(images.empty()) << c.block;
            continue;
        }
        ASSERT_EQ(images.size(), 1u) << c.block;
        EXPECT_EQ(images[0]->kind, c.kind) << c.block;
        EXPECT_EQ(images[0]->link, c.link) << c.block;
    }
    // Text before an image inside a link is a button of its own.
    ASSERT_TRUE(parse("<body><div><a href=\"x.html\">go<img src=\"pic\"/>on</a></div></body>"));
    const auto buttons = blocks()[0]->childrenOf("button");
    // The image ends the text run, so the words on either side cannot share a button.
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text, "go");
    EXPECT_EQ(buttons[1]->text, "on");
}

TEST_F(DocContentTest, ASectionRunsFromItsMarkerToTheNextOfTheSameOrHigherRank) {
    const std::string doc =
        "<body><div>intro</div><a name=\"p1\" level=\"1\"/><div>one</div><a name=\"p2\" level=\"1\"/>"
        "<div>two</div><a name=\"p2a\" level=\"2\"/><div>two-a</div><a name=\"p3\" level=\"1\"/>"
        "<div>three</div></body>";
    struct Case {
        int level;
        const char* section;
        std::vector<std::string> texts;
    };
    // Only markers whose level is at most the section level count. At level 1 the p2a marker is
    // passed over, so p2 runs on to p3; at level 2 it ends the section after "two". At level 0 no
    // marker counts and the whole document is shown. An empty section name means the part before
    // the first marker, and an unknown one shows nothing though the parse succeeds.
    const Case cases[] = {
        {1, "p2", {"two", "two-a"}}, {2, "p2", {"two"}}, {1, "p3", {"three"}},
        {1, "", {"intro"}},          {1, "nowhere", {}}, {0, "p2", {"intro", "one", "two", "two-a", "three"}},
    };
    for (const Case& c : cases) {
        parser_.setSectionLevel(c.level);
        EXPECT_TRUE(parse(doc, c.section)) << c.section;
        EXPECT_EQ(texts(), c.texts) << c.level << " " << c.section;
    }
}

TEST_F(DocContentTest, NodesAreRegisteredUnderTheirBlocksNameWithAnIndex) {
    ASSERT_TRUE(
        parse("<body><div name=\"desc\">first<img src=\"pic\"/>second<img name=\"icon\" src=\"pic\"/></div>"
              "<div name=\"twice\">a</div><div name=\"twice\">b</div></body>"));
    // Index 0 is the block itself, and its contents are counted from 1. The casts are valid
    // because the nodes come from the fake builder.
    auto* block = static_cast<FakeNode*>(parser_.getNodeWithName("desc"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->kind, "block");
    EXPECT_EQ(static_cast<FakeNode*>(parser_.getNodeWithName("desc", 1))->text, "first");
    EXPECT_EQ(static_cast<FakeNode*>(parser_.getNodeWithName("desc", 2))->text, "second")
        << "an unnamed image does not count";
    EXPECT_EQ(parser_.getNodeWithName("desc", 3), nullptr);
    // An image with a name of its own is found under that name at index 0, not under the block's
    // name.
    EXPECT_EQ(static_cast<FakeNode*>(parser_.getNodeWithName("icon"))->kind, "image");
    EXPECT_EQ(static_cast<FakeNode*>(parser_.getNodeWithName("twice", 1))->text, "b") << "the later one wins";

    // The next document starts without names.
    ASSERT_TRUE(parse("<body><div>plain</div></body>"));
    EXPECT_EQ(parser_.getNamedNodeCount(), 0u);
}

TEST_F(DocContentTest, TheFilterKeepsNodesOutButTheyStayRegistered) {
    // The filter is asked with the finished node, so it can decide by the text. Only "secret" is
    // refused.
    builder_.filter = [](FakeNode* node) { return node->text != "secret"; };
    ASSERT_TRUE(parse("<body><div name=\"d\">secret<img src=\"pic\"/>shown</div></body>"));
    const auto& children = blocks()[0]->children;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->kind, "image");
    // The refused text would have been 20 high and pushed the image down to -20.
    EXPECT_EQ(children[0]->position.y, 0.0f) << "a refused node takes no space";
    EXPECT_EQ(static_cast<FakeNode*>(parser_.getNodeWithName("d", 1))->text, "shown")
        << "a refused node keeps its name's index, so the next node replaces it";
}

TEST_F(DocContentTest, CustomElementsComeInOrderOrShowTheirTagName) {
    // Returning true tells the parser that the element is done. Returning false leaves it to the
    // parser, which treats it as unknown and adds its tag name to the text.
    builder_.custom = [this](const tinyxml2::XMLElement* element, const Style::Block& style) {
        if (std::string(element->Name()) != "gauge") return false;
        FakeNode* node = FakeNode::create("gauge");
        node->size = eng::Size(50, 10);
        node->link = *style.link;
        // The style is applied first, since addNode places the node by its size and anchor.
        parser_.applyStyleAtNode(node, style);
        parser_.addNode(node);
        return true;
    };
    ASSERT_TRUE(parse("<body><div href=\"l\">before<gauge name=\"g\"/>after<dial/></div></body>"));
    const auto& children = blocks()[0]->children;
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->text, "before");
    EXPECT_EQ(children[1]->kind, "gauge");
    EXPECT_EQ(children[1]->link, "l") << "a custom element takes its block's link";
    // The text "before" is one line of 20 units, so the gauge starts right below it.
    EXPECT_EQ(children[1]->position.y, -20.0f);
    // The refused dial element adds its name to the run that "after" began, with no space between.
    EXPECT_EQ(children[2]->text, "afterdial");
    EXPECT_EQ(parser_.getNodeWithName("g"), children[1].get());
}

TEST_F(DocContentTest, BodyLevelContentOtherThanBlocksIsIgnoredAndStylesApplyFromWhereTheyAre) {
    ASSERT_TRUE(parse(
        "<body>loose text<img src=\"pic\"/><div>a</div><style><div color=\"#00FF00\"/></style><div>b</div>"
        "<span>c</span><h1>d</h1></body>"));
    // Three blocks remain: the two div elements and the h1. The loose text, the image and the span
    // directly under body make no block.
    const auto b = blocks();
    ASSERT_EQ(b.size(), 3u);
    // The style element stands after this block, so the block keeps the default colour; only
    // blocks read later turn green.
    EXPECT_EQ(b[0]->children[0]->color, eng::Color3B::WHITE);
    EXPECT_EQ(b[1]->children[0]->color, eng::Color3B::GREEN);
    EXPECT_EQ(b[2]->children[0]->text, "d");
}

TEST_F(DocContentTest, TheHeadGivesTitleViewportSheetsAndStyles) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("maho-doc-head-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "css");
    std::ofstream(folder / "css" / "main.xml") << "<style><_note color=\"#0000FF\"/></style>";
    const std::string page = (folder / "page.html").string();
    // The page's path is passed as the third argument, because the href values in the head are
    // resolved against its folder.
    ASSERT_TRUE(parse(
        "<head><title>The rules</title><meta name=\"viewport\" content-width=\"320\"/>"
        "<link rel=\"spritesheet\" href=\"img/sheet.plist\"/><link rel=\"stylesheet\" href=\"css/main.xml\"/>"
        "<link rel=\"icon\" href=\"x\"/><link href=\"no-rel.plist\"/><style><_big "
        "font-size=\"40\"/></style></head>"
        "<body><div class=\"note\">n</div></body>",
        "", page));
    EXPECT_EQ(parser_.getTitle(), "The rules");
    EXPECT_EQ(builder_.viewSize, eng::Size(320, 300)) << "only the width was given";
    // Only the link marked as a sprite sheet counts; the icon and the link without rel load
    // nothing.
    ASSERT_EQ(builder_.sheets.size(), 1u);
    // The texture is not named in the document: its path is the sheet's path with the extension
    // changed to png.
    EXPECT_EQ(builder_.sheets[0],
              (folder / "img/sheet.plist").string() + "|" + (folder / "img/sheet.png").string());
    // An element named _note in a style sheet defines the class that a block asks for as "note".
    EXPECT_EQ(blocks()[0]->children[0]->color, eng::Color3B::BLUE) << "the linked sheet's class";
    EXPECT_NE(parser_.getStyle().getClass("big"), nullptr);
    std::filesystem::remove_all(folder);

    // Parsed with the same objects, so the empty title must replace the old one, while the width
    // of 320 from the first document remains.
    ASSERT_TRUE(
        parse("<head><title/><meta name=\"viewport\" content-width=\"0\" content-height=\"-5\"/>"
              "<meta name=\"other\" content-width=\"99\"/></head><body/>"));
    EXPECT_EQ(parser_.getTitle(), "");
    EXPECT_EQ(builder_.viewSize, eng::Size(320, 300)) << "sizes without area and other metas change nothing";
}

TEST_F(DocContentTest, TheRootMustBeABodyAfterAnOptionalHead) {
    struct Case {
        const char* document;
        bool ok;
    };
    // Nothing but a head may stand before the body. A body that follows a div, or sits inside an
    // html element, is not searched for, and a head alone is not a document.
    const Case cases[] = {
        {"<body/>", true},
        {"<head/><body/>", true},
        {"<head/>", false},
        {"<head/><div/><body/>", false},
        {"<html><body/></html>", false},
        {"<div/>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.document), c.ok) << c.document;
}

TEST_F(DocContentTest, BodyAttributesOverrideTheBodyStyle) {
    ASSERT_TRUE(parse("<body class=\"wide\" margin=\"20\"><div>a</div></body>"));
    // The view is 400 wide and the margin takes 20 from both sides, leaving 360; the block then
    // starts at x = 20.
    EXPECT_EQ(parser_.getLayout().availableWidth, 360.0f);
    EXPECT_EQ(blocks()[0]->position.x, 20.0f);
}

}  // namespace
}  // namespace ccx::DocCommon
