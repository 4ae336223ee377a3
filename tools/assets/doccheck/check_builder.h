// A builder for the document checker: it makes no nodes worth showing, but records what a document
// asks for while the project's own parser lays it out: sheets, frames, links, unknown elements.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/doc/common/doc_builder.h"

namespace assets {

/// A stand-in node: what it is and its box, so the parser can lay the document out.
class CheckNode : public eng::Ref {
  public:
    static CheckNode* create(std::string kind, const eng::Size& size);
    bool init(std::string kind, const eng::Size& size);

    std::string kind;  ///< "block", "text", "button", "image", "imageButton", "scroll", "fixed"
    eng::Size size;
    eng::Vec2 anchor;
    eng::Vec2 position;
    float scale = 1.0f;
};

/// Records the needs of one document. Sheets are read from their plists, so frames are known by
/// name with their untrimmed sizes.
class CheckBuilder : public ccx::DocCommon::DocBuilder {
  public:
    using Style = ccx::DocCommon::Style;

    /// Texts are measured as 10 units a character and 20 a line: the layout is not checked here.
    eng::Size getViewSize() const override { return viewSize; }
    void setViewSize(const eng::Size& size) override { viewSize = size; }
    bool loadSpriteSheet(const std::string& plistPath, const std::string& texturePath) override;
    eng::Ref* beginScroll() override;
    void endScroll(float contentHeight) override;
    eng::Ref* getFixedContainer() override;
    eng::Ref* createBlockContainer(const eng::Vec2& anchor) override;
    eng::Ref* createText(const std::string& text, const Style::Block& style, float maxLineWidth) override;
    eng::Ref* createTextButton(const std::string& text, const Style::Block& style,
                               float maxLineWidth) override;
    bool getFrameSize(const std::string& frameName, eng::Size* size) override;
    eng::Ref* createImage(const Style::Block& style, const eng::Size& size,
                          const std::vector<ccx::DocCommon::DocAnimFrame>& animation) override;
    eng::Ref* createImageButton(const Style::Block& style, const eng::Size& size,
                                const std::vector<ccx::DocCommon::DocAnimFrame>& animation) override;
    void applyForm(eng::Ref* node, const eng::Vec2& anchor, float scale, float rotation) override;
    void setPosition(eng::Ref* node, const eng::Vec2& position) override;
    eng::Rect getBoundingBox(eng::Ref* node) override;
    bool acceptNode(eng::Ref*) override { return true; }
    void addChild(eng::Ref* container, eng::Ref* node, int z) override;
    void addBackground(eng::Ref* container, const Style::Img& img, const eng::Rect& rect, int z) override;
    bool parseCustomElement(const tinyxml2::XMLElement* element, const Style::Block& style) override;

    eng::Size viewSize{580.0f, 720.0f};
    std::vector<std::string> problems;
    std::set<std::string> sheets;             ///< full plist paths that were loaded
    std::map<std::string, eng::Size> frames;  ///< every frame of the loaded sheets
    std::set<std::string> framesUsed;         ///< frames the document shows
    std::vector<std::string> links;           ///< link targets as written, in document order
    std::set<std::string> fonts;              ///< font files the styles name

  private:
    void useFrame(const std::string& name, const char* what);
    void useFont(const Style::Block& style);
    std::vector<eng::RefPtr<eng::Ref>> kept_;  // the stand-ins, alive until the builder goes
};

}  // namespace assets
