// The recording builder of the document checker.
#include "tools/assets/doccheck/check_builder.h"

#include <algorithm>

#include "tools/assets/common/sheet_reader.h"

namespace assets {

// Stands in for the screen while a document is laid out: it hands back plain boxes in place of
// real nodes and notes each sheet, frame, link and font that is asked for. loadSpriteSheet fills
// the table of known frames, and useFrame looks names up in it, so a sheet has to be loaded before
// a frame of it is used. What cannot be met is added to problems and the layout goes on, so one
// pass can gather several faults.
CheckNode* CheckNode::create(std::string kind, const eng::Size& size) {
    return eng::createAutoreleased<CheckNode>(std::move(kind), size);
}

bool CheckNode::init(std::string k, const eng::Size& s) {
    kind = std::move(k);
    size = s;
    return true;
}

namespace {

constexpr float kCharWidth = 10.0f;
constexpr float kLineHeight = 20.0f;

CheckNode* asNode(eng::Ref* ref) {
    return static_cast<CheckNode*>(ref);
}

// Measures line by line, counting the bytes between newlines. With maxLineWidth 30, "hello\nab"
// gives 50 units, so two lines of width 30, then one line of 20: the result is 30 by 60. With a
// limit of 0 nothing wraps and the result is 50 by 40.
eng::Size measure(const std::string& text, float maxLineWidth) {
    float width = 0.0f, height = 0.0f;
    size_t start = 0;
    // The comparison includes size(), so an empty text still counts as one line of height 20, and
    // a final newline adds an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        float w = static_cast<float>(end - start) * kCharWidth;
        float lines = 1.0f;
        if (maxLineWidth > 0.0f && w > maxLineWidth) {
            lines = std::ceil(w / maxLineWidth);
            w = maxLineWidth;
        }
        width = std::max(width, w);
        height += lines * kLineHeight;
        start = end + 1;
    }
    return {width, height};
}

}  // namespace

bool CheckBuilder::loadSpriteSheet(const std::string& plistPath, const std::string& /*texturePath*/) {
    SheetInfo info;
    std::string error;
    if (!readSheetPlist(plistPath, info, error)) {
        problems.push_back("the sprite sheet " + plistPath + " cannot be read: " + error);
        return false;
    }
    sheets.insert(plistPath);
    for (const auto& [name, frame] : info.frames) {
        frames[name] = eng::Size(static_cast<float>(frame.sourceW), static_cast<float>(frame.sourceH));
    }
    return true;
}

// create returns an autoreleased node, so the reference in kept_ is what keeps it alive. Blocks,
// texts and images get theirs later, in addChild.
eng::Ref* CheckBuilder::beginScroll() {
    CheckNode* node = CheckNode::create("scroll", viewSize);
    kept_.emplace_back(node);
    return node;
}

void CheckBuilder::endScroll(float /*contentHeight*/) {}

eng::Ref* CheckBuilder::getFixedContainer() {
    CheckNode* node = CheckNode::create("fixed", viewSize);
    kept_.emplace_back(node);
    return node;
}

eng::Ref* CheckBuilder::createBlockContainer(const eng::Vec2& anchor) {
    CheckNode* node = CheckNode::create("block", eng::Size());
    node->anchor = anchor;
    return node;
}

void CheckBuilder::useFont(const Style::Block& style) {
    if (!style.text.font->empty()) fonts.insert(*style.text.font);
}

// Returns null when the style names no font, after noting the problem; otherwise the node is only
// as large as measure says.
eng::Ref* CheckBuilder::createText(const std::string& text, const Style::Block& style, float maxLineWidth) {
    useFont(style);
    if (style.text.font->empty()) {
        problems.push_back("the text \"" + text + "\" has no font");
        return nullptr;
    }
    return CheckNode::create("text", measure(text, maxLineWidth));
}

eng::Ref* CheckBuilder::createTextButton(const std::string& text, const Style::Block& style,
                                         float maxLineWidth) {
    useFont(style);
    links.push_back(*style.link);
    if (!style.img.source->empty()) useFrame(*style.img.source, "link background");
    return CheckNode::create("button", measure(text, maxLineWidth));
}

// The name is recorded even when no sheet has it, so framesUsed holds what the document asks for,
// not what was found.
void CheckBuilder::useFrame(const std::string& name, const char* what) {
    framesUsed.insert(name);
    if (!frames.count(name)) {
        problems.push_back(std::string("the ") + what + " " + name +
                           " is in no sprite sheet the document links");
    }
}

bool CheckBuilder::getFrameSize(const std::string& frameName, eng::Size* size) {
    useFrame(frameName, "image");
    const auto it = frames.find(frameName);
    if (it == frames.end()) return false;
    *size = it->second;
    return true;
}

eng::Ref* CheckBuilder::createImage(const Style::Block& /*style*/, const eng::Size& size,
                                    const std::vector<ccx::DocCommon::DocAnimFrame>& animation) {
    for (const auto& frame : animation) useFrame(frame.source, "animation frame");
    return CheckNode::create("image", size);
}

eng::Ref* CheckBuilder::createImageButton(const Style::Block& style, const eng::Size& size,
                                          const std::vector<ccx::DocCommon::DocAnimFrame>& animation) {
    links.push_back(*style.link);
    for (const auto& frame : animation) useFrame(frame.source, "animation frame");
    return CheckNode::create("imageButton", size);
}

// The scale multiplies what is there, so calls add up: 2 and then 1.5 give 3. The anchor is simply
// replaced.
void CheckBuilder::applyForm(eng::Ref* node, const eng::Vec2& anchor, float scale, float /*rotation*/) {
    asNode(node)->anchor = anchor;
    asNode(node)->scale *= scale;
}

void CheckBuilder::setPosition(eng::Ref* node, const eng::Vec2& position) {
    asNode(node)->position = position;
}

// The position is where the anchor lies, so the corner is found by stepping back. A 100 by 40 node
// at (200, 100) with scale 0.5 and anchor (0.5, 0.5) gives x 175, y 90, width 50, height 20.
eng::Rect CheckBuilder::getBoundingBox(eng::Ref* ref) {
    const CheckNode* node = asNode(ref);
    const float w = node->size.width * node->scale, h = node->size.height * node->scale;
    return {node->position.x - node->anchor.x * w, node->position.y - node->anchor.y * h, w, h};
}

void CheckBuilder::addChild(eng::Ref* /*container*/, eng::Ref* node, int /*z*/) {
    kept_.emplace_back(node);
}

void CheckBuilder::addBackground(eng::Ref* /*container*/, const Style::Img& img, const eng::Rect& /*rect*/,
                                 int /*z*/) {
    useFrame(*img.source, "background");
}

bool CheckBuilder::parseCustomElement(const tinyxml2::XMLElement* element, const Style::Block& /*style*/) {
    problems.push_back(std::string("line ") + std::to_string(element->GetLineNum()) + ": <" +
                       element->Name() + "> is not part of the mark-up and would show its name as text");
    return false;
}

}  // namespace assets
