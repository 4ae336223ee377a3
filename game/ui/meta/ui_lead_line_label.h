// A caption joined by a leader line to a point: the touch hints.
#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "framework/ui/margin.h"

namespace eng {
class Label;
class Scale9Sprite;
}  // namespace eng

/// A white text on an optional frame, at the end of a line from the node's origin to `point`
/// with a short stroke under the text's start; with a negative x the text sits left of the
/// point, right-aligned against it.
class CxUiLeadLineLabel : public eng::Node {
  public:
    /// None when the font is missing (or the frame, when one is named).
    static CxUiLeadLineLabel* create(const eng::Vec2& point, float lineWidth, const eng::Color3B& color,
                                     const std::string& text, float fontSize, const std::string& frameImage,
                                     const eng::Rect& capInsets, const ccx::CCxMargin& margin);
    using eng::Node::init;
    bool init(const eng::Vec2& point, float lineWidth, const eng::Color3B& color, const std::string& text,
              float fontSize, const std::string& frameImage, const eng::Rect& capInsets,
              const ccx::CCxMargin& margin);

    eng::Label* getTextLabel() const { return text_; }
    eng::Scale9Sprite* getFrame() const { return frame_; }
    eng::Node* getLines() const { return lines_; }

  private:
    eng::Label* text_ = nullptr;          // a child
    eng::Scale9Sprite* frame_ = nullptr;  // a child, or none
    eng::Node* lines_ = nullptr;          // a child
};
