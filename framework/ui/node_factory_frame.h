// The node factory's nine-slice kinds: nine-slice sprites and framed labels.
#pragma once

#include "framework/ui/margin.h"
#include "framework/ui/node_factory.h"

namespace ccx {

/// Adds kind 100 (a nine-slice sprite) and kind 101 (a `CCxLabelFrame`), with the settings
/// `margin` (between a framed label's frame and its text, default 0) and `cap_insets` (the
/// stretchable centre, default (10, 10, 10, 10)).
class CCxNodeFactoryFrame : public CCxNodeFactory {
  public:
    enum FrameKind : int { kScale9 = 100, kLabelFrame = 101 };

    void type(int kind) override;
    void init() override;
    eng::Node* onBuildNode() override;

    /// Image and cap insets only for a non-empty name; the size only when both sides are set.
    CCxNodeFactoryFrame& typeScale9(std::string_view frameName, const eng::Rect& capInsets,
                                    const eng::Size& size = eng::Size::ZERO);
    /// Font and size only for a non-empty font.
    CCxNodeFactoryFrame& typeLabelFrame(std::string_view frameName, std::string_view fontFile,
                                        float fontSize);
    CCxNodeFactoryFrame& margin(const CCxMargin& margin);
    CCxNodeFactoryFrame& cap_insets(const eng::Rect& capInsets);

    const CCxMargin& getMargin() const { return margin_; }
    const eng::Rect& getCapInsets() const { return capInsets_; }

  private:
    CCxMargin margin_;
    eng::Rect capInsets_{10, 10, 10, 10};
};

}  // namespace ccx
