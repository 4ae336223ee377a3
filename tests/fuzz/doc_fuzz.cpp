// Fuzzes the document readers: any text must be refused or read as a document (laid out through a
// builder of stand-in nodes, whole and by sections), as a style sheet and as a book without a
// fault; what is read must hold together (named nodes are nodes of the document, book pages are
// unique and numbered in order).
#include <tinyxml2.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "framework/doc/common/attrib.h"
#include "framework/doc/common/doc_builder.h"
#include "framework/doc/common/doc_navigation.h"
#include "framework/doc/common/doc_parser.h"
#include "framework/doc/common/style.h"
#include "framework/storage/xml.h"

namespace {

using ccx::DocCommon::DocAnimFrame;
using ccx::DocCommon::Style;

void check(bool condition) {
    if (!condition) std::abort();
}

class Node : public eng::Ref {
  public:
    static Node* create(const eng::Size& size) { return eng::createAutoreleased<Node>(size); }
    bool init(const eng::Size& s) {
        size = s;
        return true;
    }
    eng::Size size;
    eng::Vec2 anchor, position;
    float scale = 1.0f;
};

// Text is 10 units a character and 20 a line; every frame is 30 x 20; nodes are kept until the
// builder goes, so the parser's references stay valid.
class Builder : public ccx::DocCommon::DocBuilder {
  public:
    eng::Size getViewSize() const override { return view; }
    void setViewSize(const eng::Size& size) override { view = size; }
    bool loadSpriteSheet(const std::string&, const std::string&) override { return true; }
    eng::Ref* beginScroll() override { return keep(Node::create(view)); }
    void endScroll(float height) override { contentHeight = height; }
    eng::Ref* getFixedContainer() override { return keep(Node::create(view)); }
    eng::Ref* createBlockContainer(const eng::Vec2&) override { return keep(Node::create({})); }
    eng::Ref* createText(const std::string& text, const Style::Block& style, float width) override {
        if (style.text.font->empty()) return nullptr;
        return keep(Node::create(measure(text, width)));
    }
    eng::Ref* createTextButton(const std::string& text, const Style::Block&, float width) override {
        return keep(Node::create(measure(text, width)));
    }
    bool getFrameSize(const std::string& name, eng::Size* size) override {
        if (name.empty()) return false;
        *size = eng::Size(30, 20);
        return true;
    }
    eng::Ref* createImage(const Style::Block&, const eng::Size& size,
                          const std::vector<DocAnimFrame>&) override {
        return keep(Node::create(size));
    }
    eng::Ref* createImageButton(const Style::Block&, const eng::Size& size,
                                const std::vector<DocAnimFrame>&) override {
        return keep(Node::create(size));
    }
    void applyForm(eng::Ref* ref, const eng::Vec2& anchor, float scale, float) override {
        auto* node = static_cast<Node*>(ref);
        node->anchor = anchor;
        node->scale *= scale;
    }
    void setPosition(eng::Ref* ref, const eng::Vec2& position) override {
        static_cast<Node*>(ref)->position = position;
    }
    eng::Rect getBoundingBox(eng::Ref* ref) override {
        const auto* node = static_cast<Node*>(ref);
        const float w = node->size.width * node->scale, h = node->size.height * node->scale;
        return {node->position.x - node->anchor.x * w, node->position.y - node->anchor.y * h, w, h};
    }
    bool acceptNode(eng::Ref*) override { return true; }
    void addChild(eng::Ref* container, eng::Ref* node, int) override {
        check(made.count(container) && made.count(node));
        ++added;
    }
    void addBackground(eng::Ref* container, const Style::Img&, const eng::Rect&, int) override {
        check(made.count(container));
    }
    bool parseCustomElement(const tinyxml2::XMLElement*, const Style::Block&) override { return false; }

    eng::Size view{400, 300};
    float contentHeight = -1.0f;
    int added = 0;
    std::set<const eng::Ref*> made;

  private:
    eng::Ref* keep(Node* node) {
        nodes_.emplace_back(node);
        made.insert(node);
        return node;
    }
    static eng::Size measure(const std::string& text, float width) {
        const float w = static_cast<float>(text.size()) * 10.0f;
        if (width > 0.0f && w > width) return {width, 20.0f * std::ceil(w / width)};
        return {w, 20.0f};
    }
    std::vector<eng::RefPtr<Node>> nodes_;
};

// Lays the document out with the section level and section given, and checks what it gives.
void layOut(const tinyxml2::XMLDocument& document, int sectionLevel, const std::string& section) {
    Builder builder;
    ccx::DocCommon::DocParser parser(&builder);
    for (Style::Block& block : parser.getStyle().getBaseStyleSet().blocks) block.text.font.set("text.ttf");
    parser.setValueMap({{"v", eng::Value("value text")}, {"n", eng::Value(12)}});
    parser.setSectionLevel(sectionLevel);
    parser.initDocParam();
    parser.setLocation("doc/howto/page.html", section);
    if (!parser.parseRoot(document)) return;
    // Every node registered under a name is one the builder made for this document.
    for (const char* name : {"desc", "a", "room_name", "x"}) {
        for (unsigned index = 0; index < 4; ++index) {
            if (eng::Ref* node = parser.getNodeWithName(name, index)) check(builder.made.count(node) > 0);
        }
    }
    const float height = parser.getContentHeight();
    check(std::isnan(height) || height >= 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogSilenced(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    ccx::CCxXml xml;
    if (xml.readDocumentFromString(input, tinyxml2::COLLAPSE_WHITESPACE)) {
        const tinyxml2::XMLDocument& document = *xml.getDocument();
        layOut(document, 0, "");
        // By sections: the first marker's name, and one no marker has.
        const tinyxml2::XMLElement* body = document.FirstChildElement("body");
        const tinyxml2::XMLElement* marker = body ? body->FirstChildElement("a") : nullptr;
        const char* name = marker ? marker->Attribute("name") : nullptr;
        layOut(document, 1, name ? name : "page2");
        layOut(document, 1, "no such section");

        // Every element as a style sheet.
        Style style;
        style.initDocParam();
        for (const tinyxml2::XMLElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement())
            style.parseStyle(e);
    }

    // As a book: pages unique and numbered in order; a filter that drops every other page.
    ccx::DocCommon::DocNavigation navigation;
    int seen = 0;
    if (navigation.setBookFile("doc/howto/doc.book", input, false, [&seen](std::string& url) {
            url += "?";
            return (seen++ % 2) == 0;
        })) {
        std::set<std::string> urls;
        for (int i = 0; i < navigation.getTotalPages(); ++i) {
            const std::string url = navigation.getPageUrl(i);
            check(urls.insert(url).second);
            check(navigation.getPageFromUrl(url) == i);
        }
    }

    // The attribute texts, read on their own.
    eng::Color3B color;
    ccx::DocCommon::Length length;
    ccx::CCxMargin margin;
    eng::Rect rect;
    eng::Vec2 anchor;
    const std::string head = input.substr(0, 64);
    ccx::DocCommon::Attrib::parseColor(head, &color);
    if (ccx::DocCommon::Attrib::parseLength(head, &length)) check(length.type >= 0 && length.type <= 2);
    ccx::DocCommon::Attrib::parseMargin(head, &margin);
    ccx::DocCommon::Attrib::parseRect(head, &rect);
    ccx::DocCommon::Attrib::parseAnchor(head, &anchor);
    // Nodes, URLs and pages were made autoreleased, as in the game's frame; this is the frame's end.
    eng::AutoreleasePool::current().drain();
    return 0;
}
