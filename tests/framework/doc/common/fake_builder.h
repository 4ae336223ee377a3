// A builder of stand-in nodes with fixed text metrics, so layouts are checked as numbers.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/doc/common/doc_builder.h"
#include "framework/doc/common/doc_parser.h"

namespace ccx::DocCommon::testing {

/// A node as the parser sees it: what it is, its size, placement and children.
class FakeNode : public eng::Ref {
  public:
    // The new node's first reference is handed to the autorelease pool. It outlives the pool's
    // next release only if a RefPtr takes it, as children, scroll and fixed do.
    static FakeNode* create(std::string kind) {
        auto* node = new FakeNode();
        node->kind = std::move(kind);
        node->autorelease();
        return node;
    }
    bool init() { return true; }

    // Gives the scaled rectangle in the container's coordinates; rotation is left out. A 100 x 40
    // node at (50, 0) with scale 0.5 and anchor (0.5, 1) measures 50 x 20, so its corner is at
    // (25, -20).
    eng::Rect box() const {
        const float w = size.width * scaleX, h = size.height * scaleY;
        return {position.x - anchor.x * w, position.y - anchor.y * h, w, h};
    }
    /// The children of a kind, in the order they were added.
    std::vector<FakeNode*> childrenOf(const std::string& childKind) const {
        std::vector<FakeNode*> found;
        for (const auto& child : children) {
            if (child->kind == childKind) found.push_back(child.get());
        }
        return found;
    }

    std::string kind;  // "scroll", "fixed", "block", "text", "button", "image", "imageButton", "background"
    std::string text;
    std::string link;
    std::string source;
    eng::Color3B color;
    eng::Size size;
    eng::Vec2 anchor;
    eng::Vec2 position;
    float scaleX = 1.0f, scaleY = 1.0f;
    float rotation = 0.0f;
    // The limit the parser asked for, kept for checks; zero or less means the text was not
    // wrapped.
    float maxLineWidth = 0.0f;
    int z = 0;
    size_t animationFrames = 0;
    std::vector<eng::RefPtr<FakeNode>> children;
};

/// Text is 10 units a character and 20 a line; frames have the sizes given to `frames`.
class FakeBuilder : public DocBuilder {
  public:
    static constexpr float kCharWidth = 10.0f;
    static constexpr float kLineHeight = 20.0f;

    eng::Size getViewSize() const override { return viewSize; }
    void setViewSize(const eng::Size& size) override { viewSize = size; }
    // Opens no file: it notes the two paths joined by a bar and reports success, so tests can
    // check how the paths were resolved.
    bool loadSpriteSheet(const std::string& plistPath, const std::string& texturePath) override {
        sheets.push_back(plistPath + "|" + texturePath);
        return true;
    }
    // Replaces the scroll node, so a second document does not see the blocks of the first. The
    // fixed container is kept.
    eng::Ref* beginScroll() override {
        scroll = FakeNode::create("scroll");
        return scroll.get();
    }
    // Blocks are placed downwards from y = 0 into negative values. Adding the total height lifts
    // them: with height 100, a block at -20 ends at 80. Only direct children move, since deeper
    // nodes are placed relative to their block. beginScroll must have run, and a second call would
    // lift the blocks again.
    void endScroll(float height) override {
        contentHeight = height;
        for (auto& child : scroll->children) child->position.y += height;
    }
    eng::Ref* getFixedContainer() override {
        if (!fixed) fixed = FakeNode::create("fixed");
        return fixed.get();
    }
    eng::Ref* createBlockContainer(const eng::Vec2& anchor) override {
        FakeNode* node = FakeNode::create("block");
        node->anchor = anchor;
        return node;
    }
    // An empty font name stands for a font that cannot be used, which lets a test drive the
    // parser's null path.
    eng::Ref* createText(const std::string& text, const Style::Block& style, float maxLineWidth) override {
        if (style.text.font->empty()) return nullptr;
        return makeText("text", text, style, maxLineWidth);
    }
    eng::Ref* createTextButton(const std::string& text, const Style::Block& style,
                               float maxLineWidth) override {
        FakeNode* node = makeText("button", text, style, maxLineWidth);
        node->link = *style.link;
        return node;
    }
    // A name absent from `frames` reports false and leaves the size as it was.
    bool getFrameSize(const std::string& frameName, eng::Size* size) override {
        const auto it = frames.find(frameName);
        if (it == frames.end()) return false;
        *size = it->second;
        return true;
    }
    eng::Ref* createImage(const Style::Block& style, const eng::Size& size,
                          const std::vector<DocAnimFrame>& animation) override {
        FakeNode* node = FakeNode::create("image");
        node->source = *style.img.source;
        node->size = size;
        node->color = *style.img.blendColor;
        node->animationFrames = animation.size();
        return node;
    }
    // Builds on createImage so that both kinds carry the same fields; only the kind and the link
    // differ. The cast holds because createImage returns a FakeNode here.
    eng::Ref* createImageButton(const Style::Block& style, const eng::Size& size,
                                const std::vector<DocAnimFrame>& animation) override {
        FakeNode* node = static_cast<FakeNode*>(createImage(style, size, animation));
        node->kind = "imageButton";
        node->link = *style.link;
        return node;
    }
    // The scale multiplies what the node already has, so scale 0.5 on a scaleX of 2 gives 1, and
    // calling this twice applies it twice. Anchor and rotation are simply replaced.
    void applyForm(eng::Ref* ref, const eng::Vec2& anchor, float scale, float rotation) override {
        FakeNode* node = static_cast<FakeNode*>(ref);
        node->anchor = anchor;
        node->scaleX *= scale;
        node->scaleY *= scale;
        node->rotation = rotation;
    }
    void setPosition(eng::Ref* node, const eng::Vec2& position) override {
        static_cast<FakeNode*>(node)->position = position;
    }
    eng::Rect getBoundingBox(eng::Ref* node) override { return static_cast<FakeNode*>(node)->box(); }
    bool acceptNode(eng::Ref* node) override { return !filter || filter(static_cast<FakeNode*>(node)); }
    // The RefPtr made here keeps the node alive. Children stay in the order they were added; z is
    // recorded but does not sort them.
    void addChild(eng::Ref* container, eng::Ref* node, int z) override {
        auto* child = static_cast<FakeNode*>(node);
        child->z = z;
        static_cast<FakeNode*>(container)->children.emplace_back(child);
    }
    void addBackground(eng::Ref* container, const Style::Img& img, const eng::Rect& rect, int z) override {
        FakeNode* node = FakeNode::create("background");
        node->source = *img.source;
        node->position = rect.origin;  // the rectangle itself, anchor (0, 0)
        node->size = rect.size;
        addChild(container, node, z);
    }
    // With no callback set this answers false, which tells the parser that the element was not
    // handled here.
    bool parseCustomElement(const tinyxml2::XMLElement* element, const Style::Block& style) override {
        return custom && custom(element, style);
    }

    eng::Size viewSize{400.0f, 300.0f};
    std::map<std::string, eng::Size> frames;
    std::function<bool(FakeNode*)> filter;
    std::function<bool(const tinyxml2::XMLElement*, const Style::Block&)> custom;
    std::vector<std::string> sheets;
    eng::RefPtr<FakeNode> scroll;
    eng::RefPtr<FakeNode> fixed;
    // Stays -1 until endScroll runs, so a document of height 0 can be told from one that was never
    // finished.
    float contentHeight = -1.0f;

  private:
    // Measures the text line by line, taking the widest line as the width. Wrapping goes by width
    // alone, not by words: 25 characters are 250 units, so a limit of 100 gives ceil(2.5) = 3
    // lines and a node of 100 x 60.
    FakeNode* makeText(const char* kind, const std::string& text, const Style::Block& style,
                       float maxLineWidth) {
        FakeNode* node = FakeNode::create(kind);
        node->text = text;
        node->color = *style.text.color;
        node->maxLineWidth = maxLineWidth;
        float width = 0.0f;
        int lines = 0;
        size_t start = 0;
        // The comparison includes the end of the text, so an empty text still counts one line and
        // a trailing line break adds an empty one: "a\n" is 40 high. After the last line start
        // becomes size + 1, which ends the loop.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            float w = static_cast<float>(end - start) * kCharWidth;
            int count = 1;
            if (maxLineWidth > 0.0f && w > maxLineWidth) {
                count = static_cast<int>(std::ceil(w / maxLineWidth));
                w = maxLineWidth;
            }
            width = std::max(width, w);
            lines += count;
            start = end + 1;
        }
        node->size = eng::Size(width, static_cast<float>(lines) * kLineHeight);
        return node;
    }
};

}  // namespace ccx::DocCommon::testing
