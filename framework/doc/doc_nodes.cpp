// Engine nodes of documents: scaling, backgrounds, label text styles and animations.
#include "framework/doc/doc_nodes.h"

#include "engine/sprite/animation.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/label.h"

namespace ccx::DocCommon {

void setScaleWithSize(eng::Node* node, const eng::Size& size) {
    if (!node) return;
    const eng::Size& content = node->getContentSize();
    if (content.width <= 0.0f || content.height <= 0.0f) return;
    node->setScale(size.width / content.width, size.height / content.height);
}

eng::Node* createBgImage(const Style::Img& img, const eng::Rect& rect) {
    if (img.source->empty() || rect.size.width <= 0.0f || rect.size.height <= 0.0f) return nullptr;
    eng::Node* node = nullptr;
    switch (img.sizeType) {
        case ImageSizeType::kScale9: {
            eng::Scale9Sprite* sprite =
                eng::Scale9Sprite::createWithSpriteFrameName(*img.source, *img.capInsets);
            if (sprite) sprite->setContentSize(rect.size);
            node = sprite;
            break;
        }
        case ImageSizeType::kFill: {
            eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(*img.source);
            setScaleWithSize(sprite, rect.size);
            node = sprite;
            break;
        }
        case ImageSizeType::kFixed:
            node = eng::Sprite::createWithSpriteFrameName(*img.source);
            break;
    }
    if (!node) return nullptr;
    node->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    node->setPosition(rect.getMidX(), rect.getMidY());
    node->setColor(*img.blendColor);
    return node;
}

void applyStyleAtLabel(eng::Label* label, const Style::Text& text, float maxLineWidth) {
    if (!label) return;
    label->setColor(*text.color);
    label->setHorizontalAlignment(static_cast<eng::TextHAlignment>(*text.textAlign));
    // The label keeps the width of its text and wraps only what would run past the block.
    if (maxLineWidth > 0.0f && label->getContentSize().width > maxLineWidth)
        label->setMaxLineWidth(maxLineWidth);
    if (!text.lineHeight->isAuto()) {
        const float own = label->getLineHeight() - label->getLineSpacing();
        const Length& height = *text.lineHeight;
        const float wanted =
            height.type == Length::kPixels ? own + height.value : own * height.value / 100.0f;
        label->setLineSpacing(wanted - own);
    }
    if (*text.kerning != 0.0f) label->setAdditionalKerning(*text.kerning);
}

void runDocAnimation(eng::Sprite* sprite, const std::vector<DocAnimFrame>& frames) {
    if (!sprite || frames.empty()) return;
    eng::Animation* animation = eng::Animation::create();
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (const DocAnimFrame& frame : frames) {
        if (eng::SpriteFrame* spriteFrame = cache->getSpriteFrameByName(frame.source)) {
            animation->addSpriteFrame(spriteFrame, frame.delay);
        }
    }
    if (animation->getFrames().empty()) return;
    animation->setDelayPerUnit(1.0f);
    animation->setRestoreOriginalFrame(true);
    animation->setLoops(2147483647u);
    sprite->runAction(eng::Animate::create(animation));
}

}  // namespace ccx::DocCommon
