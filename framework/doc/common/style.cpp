// Style records, their cascade, the attribute groups and style sheets.
#include "framework/doc/common/style.h"

#include "engine/core/log.h"
#include "framework/doc/common/attrib.h"
#include "framework/storage/xml.h"

namespace ccx::DocCommon {

// --- Cascade -------------------------------------------------------------------------------------

void Style::Form::replace(const Form& other) {
    // Each property is decided on its own: if other gives only x, then y, scale and the rest keep
    // their present values. A copied value is also marked as given, so it passes on through later
    // replace calls.
    scale.replace(other.scale);
    rotation.replace(other.rotation);
    x.replace(other.x);
    y.replace(other.y);
    position.replace(other.position);
    anchorX.replace(other.anchorX);
    anchorY.replace(other.anchorY);
}

void Style::Text::replace(const Text& other) {
    // The properties shared with links are listed only in replaceForAnchor; a new text property
    // belongs there if links should take it from their block, otherwise here.
    replaceForAnchor(other);
    color.replace(other.color);
    // The width's flag decides for both values. A width given without a colour brings the black
    // default along and replaces an earlier outline colour, while a colour without a width is not
    // copied.
    if (other.outlineWidth.given) {
        outlineWidth.set(*other.outlineWidth);
        outlineColor = other.outlineColor;
    }
}

void Style::Text::replaceForAnchor(const Text& parent) {
    font.replace(parent.font);
    fontSize.replace(parent.fontSize);
    kerning.replace(parent.kerning);
    lineHeight.replace(parent.lineHeight);
    whiteSpace.replace(parent.whiteSpace);
    textAlign.replace(parent.textAlign);
}

void Style::Img::replace(const Img& other) {
    // The size type goes over only together with a source, so an image keeps the size type that
    // was read with it. Cap insets and blend colour cascade separately.
    if (other.source.given) {
        source.set(*other.source);
        sizeType = other.sizeType;
    }
    capInsets.replace(other.capInsets);
    blendColor.replace(other.blendColor);
}

void Style::Block::replace(const Block& other) {
    form.replace(other.form);
    text.replace(other.text);
    img.replace(other.img);
    link.replace(other.link);
    margin.replace(other.margin);
    padding.replace(other.padding);
    width.replace(other.width);
    height.replace(other.height);
    align.replace(other.align);
    floating.replace(other.floating);
}

// The position in kTagNames is used directly as the index into blocks, so the names must stay in
// the order of the Tag enum. The comparison is exact, including case.
Style::Block* Style::StyleSet::find(std::string_view tagName) {
    for (int i = 0; i < kCount; ++i) {
        if (tagName == kTagNames[i]) return &blocks[i];
    }
    return nullptr;
}

// Must run before a document's style sheets are parsed, because parseStyle writes to the current
// set and the classes, and both are discarded here. Pointers obtained from getClass are invalid
// afterwards.
void Style::initDocParam() {
    current_ = base_;
    classes_.clear();
}

// The map's transparent comparison lets a string_view be looked up without building a string. The
// returned pointer survives the adding of other classes, since map entries do not move.
const Style::Block* Style::getClass(std::string_view name) const {
    const auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

// --- Attribute groups ----------------------------------------------------------------------------

namespace {

// The reader works on a copy that starts with the present value. Only when it returns true is the
// copy stored and marked as given, so a missing attribute leaves both value and flag alone.
template <typename T, typename Reader>
void readInto(Given<T>* property, Reader&& read) {
    T value = property->value;
    if (read(&value)) property->set(value);
}

}  // namespace

void Style::parseFormAttribs(const tinyxml2::XMLElement* element, Form* form) {
    if (!element || !form) return;
    readInto(&form->scale, [&](float* v) { return Attrib::getFloat(element, "scale", v); });
    readInto(&form->rotation, [&](float* v) { return Attrib::getFloat(element, "rotate", v); });
    // "left" and "top" win; "x" and "y" count only when neither is written.
    if (element->Attribute("left") || element->Attribute("top")) {
        readInto(&form->x, [&](Length* v) { return Attrib::getLength(element, "left", v); });
        // Read into a local so that the sign is turned exactly once: a top of 30 pixels is stored
        // as y = -30. If only "left" is written, y stays as it was.
        Length top;
        if (Attrib::getLength(element, "top", &top)) form->y.set(Length(top.type, -top.value));
    } else {
        readInto(&form->x, [&](Length* v) { return Attrib::getLength(element, "x", v); });
        readInto(&form->y, [&](Length* v) { return Attrib::getLength(element, "y", v); });
    }
    readInto(&form->position,
             [&](PositionType* v) { return Attrib::getPositionType(element, "position", v); });
    // A successful "anchor" sets both axes and the single-axis attributes are then not read.
    // Otherwise each axis is read separately and may be given without the other.
    eng::Vec2 anchor = form->getAnchor();
    if (Attrib::getAnchor(element, "anchor", &anchor)) {
        form->anchorX.set(anchor.x);
        form->anchorY.set(anchor.y);
    } else {
        readInto(&form->anchorX, [&](float* v) { return Attrib::getAnchorX(element, "anchor-x", v); });
        readInto(&form->anchorY, [&](float* v) { return Attrib::getAnchorY(element, "anchor-y", v); });
    }
}

void Style::parseTextAttribs(const tinyxml2::XMLElement* element, Text* text) {
    if (!element || !text) return;
    readInto(&text->font, [&](std::string* v) { return Attrib::getStr(element, "font-src", v); });
    readInto(&text->fontSize, [&](float* v) { return Attrib::getFloat(element, "font-size", v); });
    readInto(&text->kerning, [&](float* v) { return Attrib::getInt(element, "font-kerning", v); });
    readInto(&text->lineHeight, [&](Length* v) { return Attrib::getLength(element, "line-height", v); });
    readInto(&text->whiteSpace,
             [&](WhiteSpaceType* v) { return Attrib::getWhiteSpaceType(element, "white-space", v); });
    readInto(&text->textAlign,
             [&](HAlign* v) { return Attrib::getAlignH(element, "text-align", v, nullptr); });
    readInto(&text->color, [&](eng::Color3B* v) { return Attrib::getColor(element, "color", v); });
    readInto(&text->outlineWidth, [&](float* v) { return Attrib::getInt(element, "outline-width", v); });
    // Written straight to the field because the colour has no flag; Text::replace passes it on
    // only when an outline width was given as well.
    Attrib::getColor(element, "outline-color", &text->outlineColor);
}

void Style::parseImgAttribs(const tinyxml2::XMLElement* element, Img* img, ImgMode mode) {
    if (!element || !img) return;
    struct Names {
        const char* sizeType;
        const char* source;
        const char* capInsets;
        const char* blendColor;
    };
    static constexpr Names kBackground{"background-size", "background-image", "background-cap-inset",
                                       "background-color"};
    static constexpr Names kImage{"image-size", "src", "cap-inset", "blend-color"};
    static constexpr Names kStyleSheet{"image-size", "image-src", "image-cap-inset", "image-blend-color"};
    // The three modes run the same steps and differ only in attribute names, so a new image
    // property needs a name in each table.
    const Names& names = mode == ImgMode::kBackground ? kBackground
                         : mode == ImgMode::kImage    ? kImage
                                                      : kStyleSheet;

    Attrib::getImageSizeType(element, names.sizeType, &img->sizeType);
    readInto(&img->source, [&](std::string* v) { return Attrib::getStr(element, names.source, v); });
    eng::Rect insets;
    if (Attrib::getRect(element, names.capInsets, &insets)) {
        img->capInsets.set(insets);
        // Cap insets imply a nine-slice and override the size type attribute, which is why they
        // are read after it.
        img->sizeType = ImageSizeType::kScale9;
    }
    readInto(&img->blendColor,
             [&](eng::Color3B* v) { return Attrib::getColor(element, names.blendColor, v); });
}

void Style::parseBlockAttribs(const tinyxml2::XMLElement* element, Block* block) {
    if (!element || !block) return;
    readInto(&block->link, [&](std::string* v) { return Attrib::getStr(element, "href", v); });
    readInto(&block->margin, [&](CCxMargin* v) { return Attrib::getMargin(element, "margin", v); });
    readInto(&block->padding, [&](CCxMargin* v) { return Attrib::getMargin(element, "padding", v); });
    readInto(&block->width, [&](Length* v) { return Attrib::getLength(element, "width", v); });
    readInto(&block->height, [&](Length* v) { return Attrib::getLength(element, "height", v); });
    readInto(&block->align, [&](HAlign* v) { return Attrib::getAlignH(element, "align", v, nullptr); });
    readInto(&block->floating, [&](FloatType* v) { return Attrib::getFloatType(element, "float", v); });
}

void Style::parseStyleChild(const tinyxml2::XMLElement* element, Block* block) {
    if (!element || !block) return;
    parseBlockAttribs(element, block);
    parseFormAttribs(element, &block->form);
    parseTextAttribs(element, &block->text);
    parseImgAttribs(element, &block->img, ImgMode::kBackground);
    // A fresh record has nothing given, so only the style-sheet names actually written replace the
    // background values. With "image-src", the size type of this record comes along too, even when
    // it is just the kFill default.
    Img sheetImage;
    parseImgAttribs(element, &sheetImage, ImgMode::kStyleSheet);
    block->img.replace(sheetImage);
}

// --- Cascade onto an element ---------------------------------------------------------------------

void Style::replaceAttribs(const tinyxml2::XMLElement* element, Block* block, int mask) const {
    if (!element || !block) return;
    const tinyxml2::XMLAttribute* first = element->FirstAttribute();
    if (!first) return;
    const char* className = element->Attribute("class");
    if (className) {
        // An unknown class name is ignored and the element's own attributes still apply.
        if (const Block* found = getClass(className)) block->replace(*found);
    }
    // When "class" is the sole attribute there is nothing else to read, so the parsing below is
    // skipped.
    const bool onlyClass = className && isStrcmp(first->Name(), "class") && !first->Next();
    if (mask == 0 || onlyClass) return;

    // Own attributes are collected in an empty block and merged last, which lets them win over the
    // class. For a mask of 14 (2 + 4 + 8) the text, background and block groups are read, while
    // form and image are skipped.
    Block own;
    if (mask & kMaskForm) parseFormAttribs(element, &own.form);
    if (mask & kMaskText) parseTextAttribs(element, &own.text);
    if (mask & kMaskImage) parseImgAttribs(element, &own.img, ImgMode::kImage);
    if (mask & kMaskBackground) parseImgAttribs(element, &own.img, ImgMode::kBackground);
    if (mask & kMaskBlock) parseBlockAttribs(element, &own);
    block->replace(own);
}

// --- Style sheets --------------------------------------------------------------------------------

void Style::parseStyle(const tinyxml2::XMLElement* styleElement) {
    if (!styleElement) return;
    for (const tinyxml2::XMLElement* child = styleElement->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        const std::string_view name = child->Name();
        // "_title" defines the class "title". A lone "_" has no name left, fails this test,
        // matches no tag either and is ignored.
        if (name.size() > 1 && name.front() == '_') {
            Block entry;
            parseStyleChild(child, &entry);
            const auto it = classes_.find(name.substr(1));
            if (it != classes_.end()) {
                // A repeated class is merged, not replaced: properties given later win and the
                // earlier ones stay.
                it->second.replace(entry);
            } else {
                // The name is copied into a string because the view points into the XML document,
                // which load destroys on return.
                classes_.emplace(std::string(name.substr(1)), entry);
            }
        } else if (Block* tagBlock = current_.find(name)) {
            Block entry;
            parseStyleChild(child, &entry);
            // Extends the current set only; the base set stays unchanged for the next document.
            tagBlock->replace(entry);
        }
    }
}

bool Style::load(const std::string& path) {
    CCxXml xml;
    if (!xml.readDocumentFromFile(path, tinyxml2::COLLAPSE_WHITESPACE)) {
        eng::log(eng::LogLevel::kWarning, "style sheet %s cannot be read", path.c_str());
        return false;
    }
    // Walks only the top-level elements, so a "style" nested inside another element is not found.
    // A readable file without any still counts as loaded.
    for (const tinyxml2::XMLElement* element = xml.getDocument()->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (isStrcmp(element->Name(), "style")) parseStyle(element);
    }
    return true;
}

}  // namespace ccx::DocCommon
