// The document walk: head, body, sections, blocks, text runs, links, images and named nodes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "framework/doc/common/doc_builder.h"
#include "framework/doc/common/doc_layout.h"
#include "framework/doc/common/doc_url.h"
#include "framework/doc/common/style.h"

namespace ccx::DocCommon {

/// Reads a parsed mark-up document and lays it out through a builder. The styles, the value map
/// and the section level belong to the parser and outlive documents (the styles restart from the
/// base set at every document); the title, the layout and the named nodes are per document.
class DocParser {
  public:
    /// The builder is not owned and must outlive the parser.
    explicit DocParser(DocBuilder* builder) : builder_(builder) {}
    DocParser(const DocParser&) = delete;
    DocParser& operator=(const DocParser&) = delete;

    Style& getStyle() { return style_; }
    const Style& getStyle() const { return style_; }

    /// Texts for "value" elements, by name.
    void setValueMap(const eng::ValueMap& map) { valueMap_ = map; }
    const eng::ValueMap& getValueMap() const { return valueMap_; }
    /// 0 shows whole documents; above 0 a URL's section is shown alone, up to the next marker of
    /// that level or lower.
    void setSectionLevel(int level) { sectionLevel_ = level; }
    int getSectionLevel() const { return sectionLevel_; }

    /// Starts a document: title, section and layout cleared, styles back to the base set, named
    /// nodes and the node-name stack cleared.
    void initDocParam();
    /// The document's full path (relative links resolve against its folder) and the section to show.
    void setLocation(const std::string& documentPath, const std::string& sectionName);
    /// Parses the root: an optional "head", then "body". False when there is no body there.
    bool parseRoot(const tinyxml2::XMLDocument& document);

    const std::string& getTitle() const { return title_; }
    const std::string& getSectionName() const { return sectionName_; }
    const DocLayout& getLayout() const { return layout_; }
    /// The height of the scrolling content of the last document.
    float getContentHeight() const;

    /// The node registered under the full name of (name, index), or none.
    eng::Ref* getNodeWithName(const std::string& name, unsigned index = 0) const;
    size_t getNamedNodeCount() const { return named_.size(); }

    // --- For custom elements ------------------------------------------------------------------
    /// Gives a node the style's anchor, scale and rotation and its place in the block, below
    /// any text collected so far (which goes into the block first).
    void applyStyleAtNode(eng::Ref* node, const Style::Block& style);
    /// Adds a node to the current block below what is there (any text collected so far goes
    /// first): it is registered under the current node name, offered to the builder's filter,
    /// added with the next z, and its box joins the block.
    void addNode(eng::Ref* node);
    const DocNodeName& getCurrentNodeName() const;

  private:
    // Text collected in a block or link until a node has to follow it.
    struct TextRun {
        std::string text;
        const Style::Block* style = nullptr;
        bool link = false;
        size_t nameDepth = 0;  // the node-name stack's size when the run began: its names are the run's
    };

    void parseHeadElement(const tinyxml2::XMLElement* head);
    void parseLinkElement(const tinyxml2::XMLElement* link);
    void parseMetaElement(const tinyxml2::XMLElement* meta);
    void parseBodyElement(const tinyxml2::XMLElement* body);
    const tinyxml2::XMLElement* parseStartSection(const tinyxml2::XMLElement* body) const;
    bool parseEndSection(const tinyxml2::XMLElement* marker) const;
    void parseBlockElement(const tinyxml2::XMLElement* element, const Style::Block& tagStyle);
    void parseInlineChildren(const tinyxml2::XMLElement* parent, const Style::Block& style, bool link);
    void parseAnchorElement(const tinyxml2::XMLElement* element, const Style::Block& parent);
    void parseImageElement(const tinyxml2::XMLElement* element, const Style::Block& parent);
    bool parseCustomElement(const tinyxml2::XMLElement* element, const Style::Block& parent);
    std::string parseValueElement(const tinyxml2::XMLElement* element) const;
    static std::vector<DocAnimFrame> parseImageChildElements(const tinyxml2::XMLElement* element);
    /// A style for an image or custom element: the "img" tag style with the parent's alignment,
    /// anchor and text alignment, the element's own attributes, and the parent's link.
    Style::Block inlineStyleFor(const tinyxml2::XMLElement* element, const Style::Block& parent) const;

    void flushText(TextRun& run);
    void placeNode(eng::Ref* node, const Style::Block& style);
    /// nameDepth: the size of the node-name stack whose top names the node (the current top when
    /// it is the stack's size).
    void addNodeToBlock(eng::Ref* node, size_t nameDepth);
    void addNodeToBlock(eng::Ref* node) { addNodeToBlock(node, nameStack_.size()); }
    void pushNodeName(const tinyxml2::XMLElement* element);
    void popNodeName();
    void incCurrentNodeNameIndex(size_t nameDepth);

    DocBuilder* builder_;
    Style style_;
    eng::ValueMap valueMap_;
    int sectionLevel_ = 0;

    std::string documentPath_;
    std::string sectionName_;
    std::string title_;
    DocLayout layout_;
    bool hasBody_ = false;
    std::vector<DocNodeName> nameStack_;
    std::map<std::string, eng::RefPtr<eng::Ref>, std::less<>> named_;
    std::vector<TextRun*> runs_;  // the text runs being collected, innermost last
};

}  // namespace ccx::DocCommon
