// A text on a stretchable nine-slice frame, with an optional icon to its left.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/geometry.h"
#include "framework/ui/combo_label.h"
#include "framework/ui/margin.h"

namespace eng {
class Scale9Sprite;
}  // namespace eng

namespace ccx {

/// A label (z 2) on a nine-slice frame (z 0) that takes the text's size plus the margin, with an
/// optional icon (z 1) left of the text, the two centred on each other vertically. The node's own
/// content size is the frame's; the frame sits at (0, 0) with anchor (0, 0).
class CCxLabelFrame : public CCxComboLabel {
  public:
    /// Font kinds: 0 decides by the font name (".fnt" bitmap, ".ttf" TrueType, anything else or
    /// no extension a system font).
    enum FontType : int { kFontAuto = 0, kFontTrueType = 1, kFontBitmap = 2, kFontSystem = 3 };

    /// None when the frame or the font cannot be loaded.
    static CCxLabelFrame* create(std::string_view frameImage, const eng::Rect& capInsets,
                                 const CCxMargin& margin, std::string_view text, std::string_view font,
                                 float fontSize, int fontType = 0);
    using CCxComboLabel::init;
    virtual bool init(std::string_view frameImage, const eng::Rect& capInsets, const CCxMargin& margin,
                      std::string_view text, std::string_view font, float fontSize, int fontType);

    /// The font kind `fontType` stands for with this font name (never kFontAuto).
    static int resolveFontType(std::string_view font, int fontType);

    /// Sets the text and lays out again.
    void setString(std::string_view text) override;
    /// Sizes the frame (and the node) to the text, the icon and the margin.
    void updateLayout() override;
    /// The frame's colour.
    void setBackColor(const eng::Color3B& color);
    /// Replaces the icon (none removes it); its anchor becomes its centre. Lays out again.
    void setIcon(eng::Node* icon, float gap);

    eng::Scale9Sprite* getFrame() const { return frame_; }
    eng::Node* getIcon() const { return icon_; }
    float getIconGap() const { return iconGap_; }
    const CCxMargin& getMargin() const { return margin_; }
    void setMargin(const CCxMargin& margin);

  private:
    CCxMargin margin_;
    eng::Scale9Sprite* frame_ = nullptr;  // a child
    eng::Node* icon_ = nullptr;           // a child
    float iconGap_ = 0;
};

}  // namespace ccx
