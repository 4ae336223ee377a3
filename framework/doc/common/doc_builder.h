// The node side of a document: what the parser asks for while it lays a document out.
#pragma once

#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/geometry.h"
#include "engine/core/ref.h"
#include "framework/doc/common/style.h"

namespace ccx::DocCommon {

/// One frame of an image's animation: a sprite-frame name and how long it shows (seconds).
struct DocAnimFrame {
    std::string source;
    float delay = 1.0f;
};

/// Makes and places the nodes of a document. The parser decides what goes where; a builder
/// makes engine nodes (the document view) or stand-ins (tests). Nodes and containers are handed
/// around as reference-counted objects the parser does not look into; a builder returns them
/// autoreleased, and the parser retains what it keeps.
class DocBuilder {
  public:
    virtual ~DocBuilder() = default;

    /// The visible area of the document.
    virtual eng::Size getViewSize() const = 0;
    /// A document's viewport changes the visible area.
    virtual void setViewSize(const eng::Size& size) = 0;
    /// Loads a sprite sheet and its texture (full paths); false when it cannot be read.
    virtual bool loadSpriteSheet(const std::string& plistPath, const std::string& texturePath) = 0;

    /// The container of the scrolling content, made empty; none when it cannot be made.
    virtual eng::Ref* beginScroll() = 0;
    /// The scrolling content is contentHeight tall: the nodes placed at y <= 0 move up by it.
    virtual void endScroll(float contentHeight) = 0;
    /// The container of blocks that stay put while the content scrolls (made on first need).
    virtual eng::Ref* getFixedContainer() = 0;
    /// An empty container for one block's content, anchored at anchor.
    virtual eng::Ref* createBlockContainer(const eng::Vec2& anchor) = 0;

    /// A label of the text in the style's font and text properties; maxLineWidth 0 does not wrap.
    /// None when the font cannot be opened.
    virtual eng::Ref* createText(const std::string& text, const Style::Block& style, float maxLineWidth) = 0;
    /// A button showing the text that opens the style's link; none for no font.
    virtual eng::Ref* createTextButton(const std::string& text, const Style::Block& style,
                                       float maxLineWidth) = 0;
    /// The untrimmed size of a sprite frame; false when there is no such frame.
    virtual bool getFrameSize(const std::string& frameName, eng::Size* size) = 0;
    /// A sprite of the style's image shown at size (an empty sprite for an empty source), tinted
    /// by the blend colour and running the animation when there are frames.
    virtual eng::Ref* createImage(const Style::Block& style, const eng::Size& size,
                                  const std::vector<DocAnimFrame>& animation) = 0;
    /// A button of that size showing the style's image, that opens the style's link.
    virtual eng::Ref* createImageButton(const Style::Block& style, const eng::Size& size,
                                        const std::vector<DocAnimFrame>& animation) = 0;

    /// Gives a node the anchor, scale factor (multiplied into its own) and rotation of a style.
    virtual void applyForm(eng::Ref* node, const eng::Vec2& anchor, float scale, float rotation) = 0;
    virtual void setPosition(eng::Ref* node, const eng::Vec2& position) = 0;
    /// The node's content rectangle in its parent's space.
    virtual eng::Rect getBoundingBox(eng::Ref* node) = 0;
    /// The program's node filter: false keeps the node out of the document.
    virtual bool acceptNode(eng::Ref* node) = 0;
    virtual void addChild(eng::Ref* container, eng::Ref* node, int z) = 0;
    /// A block's background image over rect (in the container's space) at z; nothing when the
    /// source is missing.
    virtual void addBackground(eng::Ref* container, const Style::Img& img, const eng::Rect& rect, int z) = 0;

    /// An element the mark-up does not know; true when the builder took it (it may add nodes
    /// through the parser), false to show the element's tag name as text instead.
    virtual bool parseCustomElement(const tinyxml2::XMLElement* element, const Style::Block& style) = 0;
};

}  // namespace ccx::DocCommon
