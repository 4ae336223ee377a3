// Document labels: wrapping at a width, line height, kerning and outlines made of copies.
#include "framework/doc/doc_label.h"

#include <cmath>
#include <vector>

#include "framework/doc/common/doc_utility.h"

namespace ccx {

using DocCommon::Length;

// Builds a label from a document text style and keeps it consistent when its text changes.
// Creation picks a bitmap or TrueType font, stores the style and the width limit, then applies
// colour, alignment, spacing, wrapping and outline in that order. setDocString reuses the stored
// values and repeats only the wrapping and the outline. The static helpers work on the label
// passed in, so they also serve other engine labels.
CCxDocLabel* CCxDocLabel::create(std::string_view text, const DocCommon::Style::Text& style,
                                 float maxLineWidth) {
    return eng::createAutoreleased<CCxDocLabel>(text, style, maxLineWidth);
}

// Fails on an empty font name or when the engine cannot set up the font; style and width are
// stored only after that succeeded.
bool CCxDocLabel::init(std::string_view text, const DocCommon::Style::Text& style, float maxLineWidth) {
    const std::string& font = *style.font;
    if (font.empty()) return false;
    const bool made = DocCommon::isBMFontFileExtension(font)
                          ? initWithBMFont(font, text, eng::TextHAlignment::kLeft, 0)
                          : initWithTTF(text, font, *style.fontSize, eng::Size::ZERO,
                                        eng::TextHAlignment::kLeft, eng::TextVAlignment::kTop);
    if (!made) return false;
    style_ = style;
    maxLineWidth_ = maxLineWidth;
    applyStyleAtLabel(this, style_, maxLineWidth_);
    return true;
}

// The outline copies hold their own text, so they must be rebuilt after the string changes.
void CCxDocLabel::setDocString(std::string_view text) {
    setString(text);
    wrapLabel(this, maxLineWidth_);
    outlineLabel(this, style_);
}

void CCxDocLabel::applyStyleAtLabel(eng::Label* label, const DocCommon::Style::Text& style,
                                    float maxLineWidth) {
    if (!label) return;
    label->setColor(*style.color);
    label->setHorizontalAlignment(static_cast<eng::TextHAlignment>(*style.textAlign));
    if (!style.lineHeight->isAuto()) {
        // Existing spacing is taken out first, so applying a style twice does not add it up. With
        // an own height of 20, 150 percent wants 30 and sets a spacing of 10.
        const float own = label->getLineHeight() - label->getLineSpacing();
        const Length& height = *style.lineHeight;
        const float wanted =
            height.type == Length::kPixels ? own + height.value : own * height.value / 100.0f;
        label->setLineSpacing(wanted - own);
    }
    if (*style.kerning != 0.0f) label->setAdditionalKerning(*style.kerning);
    // Whether the text fits is measured with its spacing, so a line that only kerning widens wraps.
    wrapLabel(label, maxLineWidth);
    outlineLabel(label, style);
}

void CCxDocLabel::wrapLabel(eng::Label* label, float maxLineWidth) {
    if (!label) return;
    // The old limit is lifted first, otherwise the already wrapped width would be measured. A
    // maxLineWidth of 0 or less leaves the label without a limit.
    label->setMaxLineWidth(0.0f);
    if (maxLineWidth > 0.0f && label->getContentSize().width > maxLineWidth)
        label->setMaxLineWidth(maxLineWidth);
}

void CCxDocLabel::outlineLabel(eng::Label* label, const DocCommon::Style::Text& style) {
    if (!label) return;
    while (eng::Node* old = label->getChildByTag(kOutlineTag)) label->removeChild(old);
    // The cast drops fractions, so a width of 0.5 draws no outline. Old copies are already removed
    // by then, which lets this path also clear an outline.
    const int width = static_cast<int>(*style.outlineWidth);
    if (width <= 0 || label->getLabelKind() != eng::Label::Kind::kTrueType || label->getString().empty())
        return;
    // Eight copies around the text, each shifted by the width, drawn behind the label's own text.
    const float w = static_cast<float>(width);
    // Diagonal copies move less on each axis to stay about w away from the text: for w = 3, 2.12
    // rounds to 2.
    const float d = std::round(w * 0.7071f);
    const eng::Vec2 offsets[] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
    for (const eng::Vec2& offset : offsets) {
        eng::Label* copy = eng::Label::createWithTTF(
            label->getString(), *style.font, label->getSystemFontSize(), label->getDimensions(),
            label->getHorizontalAlignment(), label->getVerticalAlignment());
        if (!copy) return;
        copy->setLineSpacing(label->getLineSpacing());
        copy->setAdditionalKerning(label->getAdditionalKerning());
        copy->setColor(style.outlineColor);
        copy->setOpacity(255);
        copy->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
        copy->setPosition(offset);
        label->addChild(copy, -1, kOutlineTag);
    }
}

}  // namespace ccx
