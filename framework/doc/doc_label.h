// The label of a document's text: it remembers its wrapping width and outline, so a screen that
// replaces its text gets the same look.
#pragma once

#include <string>
#include <string_view>

#include "engine/text/label.h"
#include "framework/doc/common/style.h"

namespace ccx {

/// A TrueType or bitmap-font label (by the font file's extension) in a document's text style.
/// It keeps the width of its text and wraps only what would run past its wrapping width. An
/// outline is drawn as copies of the text in the outline colour around it, behind it (bitmap
/// fonts have none).
class CCxDocLabel : public eng::Label {
  public:
    /// Local tag of the outline copies among the label's children.
    static constexpr int kOutlineTag = 0x0D0C0011;

    /// None when the font cannot be opened (or is not given).
    static CCxDocLabel* create(std::string_view text, const DocCommon::Style::Text& style,
                               float maxLineWidth);
    using eng::Label::init;
    bool init(std::string_view text, const DocCommon::Style::Text& style, float maxLineWidth);

    /// Replaces the text, wrapped at the wrapping width again, with its outline.
    void setDocString(std::string_view text);
    float getWrapWidth() const { return maxLineWidth_; }

    /// Gives any label the text style: colour, horizontal alignment, line height, kerning,
    /// wrapping at maxLineWidth (0: none) as wide as the kerned text is, and (for TrueType labels)
    /// the outline. The text must be set.
    static void applyStyleAtLabel(eng::Label* label, const DocCommon::Style::Text& style, float maxLineWidth);
    /// Wraps at maxLineWidth only when the text is wider (0: never).
    static void wrapLabel(eng::Label* label, float maxLineWidth);
    /// Replaces the label's outline copies by copies of its current text (none for a width of 0).
    static void outlineLabel(eng::Label* label, const DocCommon::Style::Text& style);

  private:
    DocCommon::Style::Text style_;
    float maxLineWidth_ = 0.0f;
};

}  // namespace ccx
