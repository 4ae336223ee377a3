// The layout container.
#include "engine/ui/layout.h"

#include "engine/scene/scene.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"

namespace eng::ui {

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

// The image is not in the child list, so the reference taken in loadBackGroundImage() has to be
// given back here.
Layout::~Layout() {
    if (bgImage_) bgImage_->release();
}

void Layout::setBackGroundColor(const Color3B& color) {
    bgColor_ = color;
    colorType_ = BackGroundColorType::kSolid;
}

void Layout::setBackGroundImage(std::string_view name, TextureResType type) {
    bgImageName_ = name;
    bgImageType_ = type;
    loadBackGroundImage();
}

// The empty name makes loadBackGroundImage() stop right after it has released the old image.
void Layout::removeBackGroundImage() {
    setBackGroundImage("", bgImageType_);
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    loadBackGroundImage();
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    // A plain sprite fails the cast and stays as it is; the stored insets are then used once
    // scale-9 is switched on and the image is loaded again.
    if (auto* nine = dynamic_cast<Scale9Sprite*>(bgImage_)) nine->setCapInsets(capInsets);
}

// The old image goes first, so an empty name or a failed load leaves the layout without one. The
// name is kept after a failed load, and the next scale-9 switch tries it again.
void Layout::loadBackGroundImage() {
    if (bgImage_) {
        bgImage_->release();
        bgImage_ = nullptr;
    }
    if (bgImageName_.empty()) return;
    const bool plist = bgImageType_ == TextureResType::kPlist;
    Node* image = nullptr;
    if (scale9_) {
        image = plist ? Scale9Sprite::createWithSpriteFrameName(bgImageName_, capInsets_)
                      : Scale9Sprite::create(bgImageName_, capInsets_);
    } else {
        image = plist ? Sprite::createWithSpriteFrameName(bgImageName_) : Sprite::create(bgImageName_);
    }
    if (!image) return;
    // No parent holds the image, so the layout keeps its own reference until the next load or the
    // destructor.
    image->retain();
    image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    image->setPosition(Vec2::ZERO);
    bgImage_ = image;
    onSizeChanged();
}

void Layout::onSizeChanged() {
    if (bgImage_) bgImage_->setContentSize(getContentSize());
}

void Layout::drawBackground(RenderQueue& queue, const AffineTransform& transform, const Color3B& parentColor,
                            uint8_t parentOpacity) {
    const Size& size = getContentSize();
    if (size.isEmpty()) return;
    const Color3B shown = computeDisplayedColor(parentColor);
    const uint8_t opacity = computeDisplayedOpacity(parentOpacity);
    if (colorType_ == BackGroundColorType::kSolid) {
        const uint8_t alpha = multiplyChannel(bgOpacity_, opacity);
        if (alpha > 0) {
            appendColorQuad(queue, transform, Rect(Vec2::ZERO, size),
                            Color4B(multiplyColor(bgColor_, shown), alpha),
                            BlendFunc::ALPHA_NON_PREMULTIPLIED);
        }
    }
    if (bgImage_) {
        // Visited by hand because it is no child. White and 255 stand for "no change" when colour
        // or opacity does not cascade, so the image follows the rule for children.
        bgImage_->visit(queue, transform, isCascadeColorEnabled() ? shown : Color3B::WHITE,
                        isCascadeOpacityEnabled() ? opacity : 255);
    }
}

void Layout::visit(RenderQueue& queue, const AffineTransform& parentTransform, const Color3B& parentColor,
                   uint8_t parentOpacity) {
    if (!isVisible()) return;
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    // Opened before the background is drawn, so the background is clipped as well, and closed only
    // after the children.
    ScopedClip clip(queue, transform, getClippingRect(), clipping_);
    drawBackground(queue, transform, parentColor, parentOpacity);
    visitWithTransform(queue, transform, parentColor, parentOpacity);
}

}  // namespace eng::ui
