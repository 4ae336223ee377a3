// Nine-slice sprites and framed labels from the node factory.
#include "framework/ui/node_factory_frame.h"

#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "framework/ui/label_frame.h"

namespace ccx {

// Adds nine-slice sprites and framed labels to the builder. A kind setter goes through type(),
// which resets every setting through the virtual init(), margin and cap insets included, and only
// then stores its arguments. Settings therefore have to follow the kind setter, and onBuildNode()
// turns what is stored into a node.
void CCxNodeFactoryFrame::type(int kind) {
    CCxNodeFactory::type(kind);
}

void CCxNodeFactoryFrame::init() {
    CCxNodeFactory::init();
    margin_ = CCxMargin();
    capInsets_ = eng::Rect(10, 10, 10, 10);
}

CCxNodeFactoryFrame& CCxNodeFactoryFrame::typeScale9(std::string_view frameName, const eng::Rect& capInsets,
                                                     const eng::Size& size) {
    type(kScale9);
    // With an empty name the passed insets are dropped too, so the reset value (10, 10, 10, 10)
    // stays.
    if (!frameName.empty()) {
        image_ = frameName;
        capInsets_ = capInsets;
    }
    // One zero side discards the whole size: 200 x 0 leaves size_ at its reset value.
    if (size.width != 0 && size.height != 0) size_ = size;
    return *this;
}

CCxNodeFactoryFrame& CCxNodeFactoryFrame::typeLabelFrame(std::string_view frameName,
                                                         std::string_view fontFile, float fontSize) {
    // No insets are taken here; the frame uses the defaults unless cap_insets() follows.
    type(kLabelFrame);
    storeImage(frameName);
    storeFont(fontFile, fontSize);
    return *this;
}

CCxNodeFactoryFrame& CCxNodeFactoryFrame::margin(const CCxMargin& margin) {
    margin_ = margin;
    return *this;
}

CCxNodeFactoryFrame& CCxNodeFactoryFrame::cap_insets(const eng::Rect& capInsets) {
    capInsets_ = capInsets;
    return *this;
}

eng::Node* CCxNodeFactoryFrame::onBuildNode() {
    switch (kind_) {
        case kScale9: {
            eng::Scale9Sprite* sprite = eng::Scale9Sprite::createWithSpriteFrameName(image_, capInsets_);
            if (!sprite) return nullptr;
            if (flipX_) sprite->setFlippedX(true);
            if (flipY_) sprite->setFlippedY(true);
            return sprite;
        }
        case kLabelFrame: {
            CCxLabelFrame* frame =
                CCxLabelFrame::create(image_, capInsets_, margin_, resolveText(), font_, fontSize_, 0);
            if (!frame) return nullptr;
            // The main colour goes to the text and the subcolour to the frame behind it, both
            // without their alpha.
            frame->setLabelColor(color_.rgb());
            frame->setBackColor(subcolor_.rgb());
            if (eng::Label* label = frame->getLabel()) {
                recordTextKey(label);
                // Codes other than 1 and 2 fall back to left and top, so align(2, 3) gives right
                // and top.
                label->setAlignment(alignH_ == 1   ? eng::TextHAlignment::kCenter
                                    : alignH_ == 2 ? eng::TextHAlignment::kRight
                                                   : eng::TextHAlignment::kLeft,
                                    alignV_ == 1   ? eng::TextVAlignment::kCenter
                                    : alignV_ == 2 ? eng::TextVAlignment::kBottom
                                                   : eng::TextVAlignment::kTop);
                // The width is set after the frame was created around the text, so the layout has
                // to be redone; 0 keeps the label's own width.
                if (width_ > 0) {
                    label->setWidth(width_);
                    frame->updateLayout();
                }
            }
            return frame;
        }
        default:
            return CCxNodeFactory::onBuildNode();
    }
}

}  // namespace ccx
