// The framed label: building its label and frame, and sizing the frame to its content.
#include "framework/ui/label_frame.h"

#include <algorithm>

#include "engine/core/ref.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"

namespace ccx {

// Builds a text on a stretched frame and keeps frame and node sized to the text, an optional icon
// and the margin. init() picks the font kind, makes label and frame, and adds them as children
// only when both exist. Later changes of text, margin or icon store their value and end in
// updateLayout(), which places label and icon and computes the size. A change made directly on the
// label or icon needs a call of updateLayout() afterwards.
CCxLabelFrame* CCxLabelFrame::create(std::string_view frameImage, const eng::Rect& capInsets,
                                     const CCxMargin& margin, std::string_view text, std::string_view font,
                                     float fontSize, int fontType) {
    return eng::createAutoreleased<CCxLabelFrame>(frameImage, capInsets, margin, text, font, fontSize,
                                                  fontType);
}

// An explicit kind wins; any other value, not just 0, is decided by the suffix. The comparison is
// case-sensitive: "a.ttf" gives TrueType, "a.TTF" the system font.
int CCxLabelFrame::resolveFontType(std::string_view font, int fontType) {
    if (fontType == kFontTrueType || fontType == kFontBitmap || fontType == kFontSystem) return fontType;
    const size_t dot = font.rfind('.');
    if (dot == std::string_view::npos) return kFontSystem;
    const std::string_view ext = font.substr(dot);
    if (ext == ".fnt") return kFontBitmap;
    if (ext == ".ttf") return kFontTrueType;
    return kFontSystem;
}

bool CCxLabelFrame::init(std::string_view frameImage, const eng::Rect& capInsets, const CCxMargin& margin,
                         std::string_view text, std::string_view font, float fontSize, int fontType) {
    if (!CCxComboLabel::init()) return false;
    eng::Label* label = nullptr;
    switch (resolveFontType(font, fontType)) {
        case kFontBitmap:
            label = eng::Label::createWithBMFont(font, text, eng::TextHAlignment::kCenter, 0);
            break;
        case kFontTrueType:
            label = eng::Label::createWithTTF(text, font, fontSize, eng::Size::ZERO,
                                              eng::TextHAlignment::kCenter, eng::TextVAlignment::kTop);
            break;
        default:
            label = eng::Label::createWithSystemFont(text, font, fontSize, eng::Size::ZERO,
                                                     eng::TextHAlignment::kCenter, eng::TextVAlignment::kTop);
            break;
    }
    if (!label) return false;
    eng::Scale9Sprite* frame = eng::Scale9Sprite::createWithSpriteFrameName(frameImage, capInsets);
    if (!frame) return false;
    label_ = label;
    addChild(label_, 2);
    frame_ = frame;
    addChild(frame_, 0);
    margin_ = margin;
    frame_->setPosition(0, 0);
    frame_->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    label_->setAnchorPoint(eng::Vec2::ANCHOR_BOTTOM_LEFT);
    updateLayout();
    return true;
}

void CCxLabelFrame::setString(std::string_view text) {
    CCxComboLabel::setString(text);
    updateLayout();
}

void CCxLabelFrame::setMargin(const CCxMargin& margin) {
    margin_ = margin;
    updateLayout();
}

void CCxLabelFrame::updateLayout() {
    if (!frame_ || !label_) return;
    // Bounding boxes are measured instead of content sizes, so a scaled label or icon counts at
    // the size it is shown.
    eng::Size content = label_->getBoundingBox().size;
    const float labelWidth = content.width;
    eng::Vec2 labelPos(margin_.left, margin_.bottom);
    eng::Vec2 iconPos = labelPos;
    if (icon_) {
        const eng::Size iconSize = icon_->getBoundingBox().size;
        iconPos = eng::Vec2(margin_.left + iconSize.width / 2, margin_.bottom + iconSize.height / 2);
        labelPos.x = margin_.left + iconSize.width + iconGap_;
        // Half the height difference, by which the shorter of the two is raised. A label 20 high
        // beside an icon 30 high gives t = -5 and the label rises by 5; with an icon 10 high, t =
        // 5 and the icon rises.
        const float t = (content.height - iconSize.height) / 2;
        if (t >= 0) {
            iconPos.y += t;
        } else {
            labelPos.y += -t;
        }
        content.height = std::max(iconSize.height, content.height);
        content.width += iconSize.width;
        // An empty label adds no gap. With margins of 5, a 100 x 20 label, a 30 x 30 icon and a
        // gap of 4, the content is 134 x 30, the label starts at x = 39 and the node becomes 144 x
        // 40.
        if (labelWidth > 0) content.width += iconGap_;
        icon_->setPosition(iconPos);
    }
    label_->setPosition(labelPos);
    const eng::Size size = margin_.getMarginedSize(content);
    frame_->setContentSize(size);
    setContentSize(size);
}

void CCxLabelFrame::setBackColor(const eng::Color3B& color) {
    if (frame_) frame_->setColor(color);
}

void CCxLabelFrame::setIcon(eng::Node* icon, float gap) {
    // Setting the same icon again must not remove it first: the parent may hold its last
    // reference.
    if (icon && icon == icon_) {
        iconGap_ = gap;
        updateLayout();
        return;
    }
    if (icon_) icon_->removeFromParent();
    icon_ = icon;
    iconGap_ = gap;
    if (icon_) {
        icon_->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        addChild(icon_, 1);
    }
    updateLayout();
}

}  // namespace ccx
