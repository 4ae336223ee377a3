// The engine side of the document view: the nodes the parser asks for (internal to the view).
#pragma once

#include "engine/ui/button.h"
#include "framework/doc/common/doc_builder.h"
#include "framework/doc/doc_view.h"

namespace ccx {

/// Makes engine nodes for the parser: labels, buttons, sprites, block widgets and backgrounds,
/// placed into the view's scroll view and fixed view.
class CCxDocView::NodeBuilder : public DocCommon::DocBuilder {
  public:
    explicit NodeBuilder(CCxDocView& view) : view_(view) {}

    eng::Size getViewSize() const override { return view_.getContentSize(); }
    void setViewSize(const eng::Size& size) override { view_.setContentSize(size); }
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
                          const std::vector<DocCommon::DocAnimFrame>& animation) override;
    eng::Ref* createImageButton(const Style::Block& style, const eng::Size& size,
                                const std::vector<DocCommon::DocAnimFrame>& animation) override;
    void applyForm(eng::Ref* node, const eng::Vec2& anchor, float scale, float rotation) override;
    void setPosition(eng::Ref* node, const eng::Vec2& position) override;
    eng::Rect getBoundingBox(eng::Ref* node) override;
    bool acceptNode(eng::Ref* node) override;
    void addChild(eng::Ref* container, eng::Ref* node, int z) override;
    void addBackground(eng::Ref* container, const Style::Img& img, const eng::Rect& rect, int z) override;
    bool parseCustomElement(const tinyxml2::XMLElement* element, const Style::Block& style) override;

  private:
    /// A button that zooms a little while pressed and reports its click to the view.
    eng::ui::Button* createLinkButton(const Style::Block& style);

    CCxDocView& view_;
};

}  // namespace ccx
