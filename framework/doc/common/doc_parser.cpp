// Walks a mark-up document and lays it out through a builder.
#include "framework/doc/common/doc_parser.h"

#include <algorithm>

#include "framework/doc/common/attrib.h"
#include "framework/doc/common/doc_utility.h"
#include "framework/storage/file_utils.h"

namespace ccx::DocCommon {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// Must run before setLocation, since it clears the section name, and both must run before
// parseRoot. The document path, the value map and the section level stay as they are. Clearing the
// named nodes releases the parser's references to the previous document's nodes.
void DocParser::initDocParam() {
    title_.clear();
    sectionName_.clear();
    layout_.clear();
    style_.initDocParam();
    nameStack_.clear();
    named_.clear();
    runs_.clear();
    hasBody_ = false;
}

void DocParser::setLocation(const std::string& documentPath, const std::string& sectionName) {
    documentPath_ = documentPath;
    sectionName_ = sectionName;
}

bool DocParser::parseRoot(const tinyxml2::XMLDocument& document) {
    const XMLElement* element = document.FirstChildElement();
    // A head counts only as the first element, and the body has to be the very next one. When it
    // is not, the head's title, styles and view size have already taken effect although the result
    // is false.
    if (element && isStrcmp(element->Name(), "head")) {
        parseHeadElement(element);
        element = element->NextSiblingElement();
    }
    if (!element || !isStrcmp(element->Name(), "body")) return false;
    parseBodyElement(element);
    return true;
}

float DocParser::getContentHeight() const {
    return hasBody_ ? layout_.getContentHeight(builder_->getViewSize().height) : 0.0f;
}

eng::Ref* DocParser::getNodeWithName(const std::string& name, unsigned index) const {
    // The returned pointer is not an extra reference: the map holds the node until the next
    // document starts or another node takes the same full name.
    const auto it = named_.find(DocNodeName{name, index}.getName());
    return it == named_.end() ? nullptr : it->second.get();
}

// --- Head ----------------------------------------------------------------------------------------

void DocParser::parseHeadElement(const XMLElement* head) {
    for (const XMLElement* child = head->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* name = child->Name();
        if (isStrcmp(name, "link")) {
            parseLinkElement(child);
        } else if (isStrcmp(name, "title")) {
            // GetText gives null for an empty title element, hence the fallback.
            const char* text = child->GetText();
            title_ = text ? text : "";
        } else if (isStrcmp(name, "style")) {
            style_.parseStyle(child);
        } else if (isStrcmp(name, "meta")) {
            parseMetaElement(child);
        }
    }
}

void DocParser::parseLinkElement(const XMLElement* link) {
    const char* rel = link->Attribute("rel");
    const char* href = link->Attribute("href");
    if (!rel || !href) return;
    if (isStrcmp(rel, "spritesheet")) {
        const std::string plist = resolveUrl(href, documentPath_);
        // The texture is expected beside the sheet under the same base name: "ui.plist" goes with
        // "ui.png".
        builder_->loadSpriteSheet(plist, CCxFileUtils::removeFileExtension(plist) + ".png");
    } else if (isStrcmp(rel, "stylesheet")) {
        style_.load(resolveUrl(href, documentPath_));
    }
}

void DocParser::parseMetaElement(const XMLElement* meta) {
    if (!isStrcmp(meta->Attribute("name"), "viewport")) return;
    eng::Size size = builder_->getViewSize();
    int width = 0, height = 0;
    // A view without area could show nothing; such sizes are ignored.
    const bool hasWidth = Attrib::getInt(meta, "content-width", &width) && width > 0;
    const bool hasHeight = Attrib::getInt(meta, "content-height", &height) && height > 0;
    if (!hasWidth && !hasHeight) return;
    // A single given dimension leaves the other alone: a content-width of 640 on a 320 by 480 view
    // makes it 640 by 480. The head is read before the body, so beginBody already works with the
    // new width.
    if (hasWidth) size.width = static_cast<float>(width);
    if (hasHeight) size.height = static_cast<float>(height);
    builder_->setViewSize(size);
}

// --- Body and sections ---------------------------------------------------------------------------

void DocParser::parseBodyElement(const XMLElement* body) {
    // This reference keeps the scroll node alive during the walk, because the layout holds only a
    // plain pointer to it. If the builder gives none, the body is skipped and the content height
    // stays 0.
    const eng::RefPtr<eng::Ref> scroll = builder_->beginScroll();
    if (!scroll) return;
    hasBody_ = true;
    // A copy, so that the attributes of this body do not change the shared style set.
    Style::Block bodyStyle = style_.getStyleSet()[Style::StyleSet::kBody];
    style_.replaceAttribs(body, &bodyStyle, Style::kMaskBody);
    layout_.beginBody(bodyStyle, builder_->getViewSize().width);
    layout_.container = scroll.get();

    for (const XMLElement* element = parseStartSection(body); element;
         element = element->NextSiblingElement()) {
        const char* name = element->Name();
        if (isStrcmp(name, "h1")) {
            parseBlockElement(element, style_.getStyleSet()[Style::StyleSet::kH1]);
        } else if (isStrcmp(name, "div")) {
            parseBlockElement(element, style_.getStyleSet()[Style::StyleSet::kDiv]);
        } else if (isStrcmp(name, "a")) {
            // Directly under the body an "a" is a section marker, not a link; links are handled
            // inside blocks.
            if (parseEndSection(element)) break;
        } else if (isStrcmp(name, "style")) {
            // Tag styles are looked up anew for each block, so a style element here affects the
            // blocks after it and not those already laid out.
            style_.parseStyle(element);
        }
    }
    // Has to come before getContentHeight, or the body's bottom margin and padding would be
    // missing from the scroll height.
    layout_.endBody(bodyStyle);
    builder_->endScroll(getContentHeight());
}

const XMLElement* DocParser::parseStartSection(const XMLElement* body) const {
    if (sectionLevel_ <= 0 || sectionName_.empty()) return body->FirstChildElement();
    for (const XMLElement* marker = body->FirstChildElement("a"); marker;
         marker = marker->NextSiblingElement("a")) {
        // Starts after the marker itself, so that its own level cannot end the section at once.
        if (isStrcmp(marker->Attribute("name"), sectionName_.c_str())) return marker->NextSiblingElement();
    }
    return nullptr;  // no such section: an empty page
}

bool DocParser::parseEndSection(const XMLElement* marker) const {
    if (sectionLevel_ <= 0) return false;
    int level = 0;
    // With a section level of 2, markers of level 1 or 2 end the section and a level 3 marker is
    // passed over. A marker without a level does not end it.
    return Attrib::getInt(marker, "level", &level) && level <= sectionLevel_;
}

// --- Blocks --------------------------------------------------------------------------------------

void DocParser::parseBlockElement(const XMLElement* element, const Style::Block& tagStyle) {
    Style::Block style = tagStyle;
    style_.replaceAttribs(element, &style, Style::kMaskDiv);
    // Sets the block position that the container below is placed at, and takes the background's z
    // before any content takes one.
    layout_.blockHead(style, builder_->getViewSize().height);
    pushNodeName(element);

    // Offsets place the block, not each node in it.
    Style::Block childStyle = style;
    // blockHead has already applied the offsets; left in place, getNodePosition would apply them
    // again to each node.
    childStyle.form.x = Given<Length>();
    childStyle.form.y = Given<Length>();

    eng::Ref* const previous = layout_.container;
    eng::RefPtr<eng::Ref> blockContainer;
    if (*style.form.position == PositionType::kFixed) {
        // A fixed block gets no container of its own: its nodes go straight into the builder's
        // fixed container, at positions that start from blockPos.
        layout_.container = builder_->getFixedContainer();
    } else {
        blockContainer = builder_->createBlockContainer(style.form.getAnchor());
        // Without a container the content goes into the enclosing one and keeps counting from
        // blockPos.
        if (blockContainer) {
            builder_->setPosition(blockContainer.get(), layout_.blockPos);
            // Registers the container under the block's name with index 0, so once the builder
            // accepts it the nodes inside count from 1. It also moves blockPos, so it must come
            // before enterBlockContainer, which resets the position for the content.
            addNodeToBlock(blockContainer.get());
            layout_.container = blockContainer.get();
            layout_.enterBlockContainer();
        }
    }

    parseInlineChildren(element, childStyle, false);

    // Takes the full style rather than childStyle, because a relative block's y offset is part of
    // how far the flow advances. The children are done by now, so the block rectangle is complete.
    const eng::Rect background = layout_.blockTail(style);
    if (layout_.container && !style.img.source->empty()) {
        // The background can be sized only after the content, but the z reserved in blockHead
        // still puts it beneath.
        builder_->addBackground(layout_.container, style.img, background, layout_.bgZ);
    }
    layout_.container = previous;
    popNodeName();
}

void DocParser::parseInlineChildren(const XMLElement* parent, const Style::Block& style, bool link) {
    TextRun run;
    run.style = &style;
    run.link = link;
    run.nameDepth = nameStack_.size();
    // Registering the run lets applyStyleAtNode and addNode flush it when the builder calls them
    // for a custom element. The pointer refers to a local, so it has to be popped before this
    // method returns.
    runs_.push_back(&run);
    for (const XMLNode* node = parent->FirstChild(); node; node = node->NextSibling()) {
        if (const tinyxml2::XMLText* text = node->ToText()) {
            const char* value = text->Value();
            // A text node that is exactly "br" counts as a line break, like the element.
            run.text += isStrcmp(value, "br") ? "\n" : value;
            continue;
        }
        const XMLElement* element = node->ToElement();
        if (!element) continue;
        const char* name = element->Name();
        if (isStrcmp(name, "br")) {
            run.text += '\n';
        } else if (isStrcmp(name, "value")) {
            run.text += parseValueElement(element);
        } else if (isStrcmp(name, "img")) {
            // Pending text goes into the block first, so that it ends up above the image. Text
            // after the image starts collecting afresh.
            flushText(run);
            parseImageElement(element, style);
        } else if (!link && isStrcmp(name, "a")) {
            // Links do not nest: inside a link an "a" is offered to the builder as a custom
            // element instead.
            flushText(run);
            parseAnchorElement(element, style);
        } else if (!parseCustomElement(element, style)) {
            // An element the builder does not take leaves its tag name in the text, and its
            // children are not visited.
            run.text += name;
        }
    }
    // Text after the last child element has nothing else to flush it.
    flushText(run);
    runs_.pop_back();
}

std::string DocParser::parseValueElement(const XMLElement* element) const {
    const char* name = element->Attribute("name");
    return name ? eng::valueAt(valueMap_, name).asString() : std::string();
}

void DocParser::flushText(TextRun& run) {
    if (run.text.empty()) return;
    std::string text;
    // The run is emptied before the builder is called, so a flush reached again from there finds
    // nothing and no text is added twice.
    text.swap(run.text);
    const Style::Block& style = *run.style;
    // Text that must not wrap passes 0 as its line width instead of the block's width.
    const float maxLineWidth = *style.text.whiteSpace == WhiteSpaceType::kNowrap ? 0.0f : layout_.blockWidth;
    const eng::RefPtr<eng::Ref> node = run.link ? builder_->createTextButton(text, style, maxLineWidth)
                                                : builder_->createText(text, style, maxLineWidth);
    if (!node) return;
    // Placing comes before adding, because addNodeToBlock moves the block position below the node.
    placeNode(node.get(), style);
    // Text flushed for a custom element belongs to the element's parent, not to the element.
    addNodeToBlock(node.get(), run.nameDepth);
}

// --- Links, images and custom elements -----------------------------------------------------------

void DocParser::parseAnchorElement(const XMLElement* element, const Style::Block& parent) {
    // The layers go from weak to strong: the "a" tag style, then the parent's alignment, anchor
    // and text settings, then the element's own attributes.
    Style::Block style = style_.getStyleSet()[Style::StyleSet::kA];
    style.align = parent.align;
    style.form.anchorX = parent.form.anchorX;
    style.form.anchorY = parent.form.anchorY;
    style.text.replaceForAnchor(parent.text);
    style_.replaceAttribs(element, &style, Style::kMaskAnchor);
    pushNodeName(element);
    // The children see this style as their parent, so an image inside takes the link from it
    // through inlineStyleFor.
    parseInlineChildren(element, style, true);
    popNodeName();
}

Style::Block DocParser::inlineStyleFor(const XMLElement* element, const Style::Block& parent) const {
    Style::Block style = style_.getStyleSet()[Style::StyleSet::kImg];
    style.align = parent.align;
    style.form.anchorX = parent.form.anchorX;
    style.form.anchorY = parent.form.anchorY;
    style.text.textAlign = parent.text.textAlign;
    style_.replaceAttribs(element, &style, Style::kMaskImg);
    // Set after the attributes, so the link comes from the enclosing element whatever the element
    // itself says.
    style.link = parent.link;
    return style;
}

void DocParser::parseImageElement(const XMLElement* element, const Style::Block& parent) {
    const Style::Block style = inlineStyleFor(element, parent);
    pushNodeName(element);
    const std::string& source = *style.img.source;
    eng::Size natural;
    const bool hasFrame = !source.empty() && builder_->getFrameSize(source, &natural);
    const eng::Size size(getLengthWithType(*style.width, natural.width, 0.0f),
                         getLengthWithType(*style.height, natural.height, 0.0f));
    const std::vector<DocAnimFrame> animation = parseImageChildElements(element);

    eng::RefPtr<eng::Ref> node;
    // A linked image needs a frame to become a button. An unlinked one may have no source and is
    // then created with an empty size, but a source whose frame is not found gives no node in
    // either case.
    if (!style.link->empty()) {
        if (hasFrame) node = builder_->createImageButton(style, size, animation);
    } else if (source.empty() || hasFrame) {
        node = builder_->createImage(style, hasFrame ? size : eng::Size(), animation);
    }
    if (node) {
        placeNode(node.get(), style);
        addNodeToBlock(node.get());
    }
    popNodeName();
}

std::vector<DocAnimFrame> DocParser::parseImageChildElements(const XMLElement* element) {
    std::vector<DocAnimFrame> frames;
    for (const XMLElement* anim = element->FirstChildElement("anim"); anim;
         anim = anim->NextSiblingElement("anim")) {
        DocAnimFrame frame;
        if (!Attrib::getStr(anim, "src", &frame.source) || frame.source.empty()) continue;
        Attrib::getFloat(anim, "delay", &frame.delay);
        frames.push_back(std::move(frame));
    }
    return frames;
}

bool DocParser::parseCustomElement(const XMLElement* element, const Style::Block& parent) {
    const Style::Block style = inlineStyleFor(element, parent);
    // The name goes on the stack before the builder runs, so nodes it adds through addNode are
    // registered under the element's name. It comes off again whether or not the element is taken.
    pushNodeName(element);
    const bool taken = builder_->parseCustomElement(element, style);
    popNodeName();
    return taken;
}

// --- Nodes ---------------------------------------------------------------------------------------

void DocParser::applyStyleAtNode(eng::Ref* node, const Style::Block& style) {
    // A custom element's node follows the text that came before the element.
    if (!runs_.empty()) flushText(*runs_.back());
    // The flush has to come first, since it moves the block position down past the text; placed
    // earlier, the node would overlap it.
    placeNode(node, style);
}

void DocParser::placeNode(eng::Ref* node, const Style::Block& style) {
    if (!node) return;
    // Scale and rotation change the bounding box, so the form is applied before the box is
    // measured and the position worked out from it.
    builder_->applyForm(node, style.form.getAnchor(), *style.form.scale, *style.form.rotation);
    const eng::Rect box = builder_->getBoundingBox(node);
    builder_->setPosition(node, layout_.getNodePosition(style, box.size));
}

void DocParser::addNode(eng::Ref* node) {
    // After applyStyleAtNode the run is normally empty already and this does nothing. Called
    // without it, this still puts the earlier text in first, but the node keeps whatever position
    // it has.
    if (!runs_.empty()) flushText(*runs_.back());
    addNodeToBlock(node);
}

void DocParser::addNodeToBlock(eng::Ref* node, size_t nameDepth) {
    if (!node || !layout_.container) return;
    nameDepth = std::min(nameDepth, nameStack_.size());
    // A depth of 1 means the bottom entry. For text collected in a block and flushed while a
    // custom element is open, the stack holds 2 names but the run's depth is 1, so the text gets
    // the block's name.
    const std::string name = nameDepth ? nameStack_[nameDepth - 1].getName() : std::string();
    // Registration comes before the builder's filter, so a refused node can still be found by
    // name. Its index is not advanced, so the next node under that name replaces it in the map.
    if (!name.empty()) named_[name] = node;
    if (!builder_->acceptNode(node)) return;
    builder_->addChild(layout_.container, node, layout_.takeZ());
    incCurrentNodeNameIndex(nameDepth);
    layout_.addNodeBox(builder_->getBoundingBox(node));
}

const DocNodeName& DocParser::getCurrentNodeName() const {
    // A lasting empty name, so that a reference can be returned even when no element is open.
    static const DocNodeName kNone;
    return nameStack_.empty() ? kNone : nameStack_.back();
}

void DocParser::pushNodeName(const XMLElement* element) {
    const char* name = element->Attribute("name");
    // An element without a name still pushes an entry. This keeps pushes and pops paired, and
    // stops its nodes from using up the outer element's indices.
    nameStack_.push_back(DocNodeName{name ? name : "", 0});
}

void DocParser::popNodeName() {
    if (!nameStack_.empty()) nameStack_.pop_back();
}

void DocParser::incCurrentNodeNameIndex(size_t nameDepth) {
    // Depth counts from 1, so 0 means that no element is open and there is nothing to advance.
    if (nameDepth > 0 && nameDepth <= nameStack_.size()) ++nameStack_[nameDepth - 1].index;
}

}  // namespace ccx::DocCommon
