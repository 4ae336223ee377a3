// Engine nodes of documents: scaling, backgrounds and animations.
#include "framework/doc/doc_nodes.h"

#include "engine/sprite/animation.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame_cache.h"

namespace ccx::DocCommon {

// The factor comes from the unscaled content size and replaces an earlier scale: content of 40 by
// 20 shown at 80 by 10 gets 2 and 0.5. Null is accepted, so a sprite that could not be made may be
// passed on unchecked.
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
    // The switch can leave null when the sprite could not be made, and this one check covers all
    // three cases.
    if (!node) return nullptr;
    node->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    // The middle anchor goes on the rectangle's midpoint: a rectangle at (-5, -5) of 50 by 30 puts
    // it at (20, 10).
    node->setPosition(rect.getMidX(), rect.getMidY());
    node->setColor(*img.blendColor);
    return node;
}

void runDocAnimation(eng::Sprite* sprite, const std::vector<DocAnimFrame>& frames) {
    if (!sprite || frames.empty()) return;
    eng::Animation* animation = eng::Animation::create();
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (const DocAnimFrame& frame : frames) {
        // A missing frame takes its delay with it, so the round gets shorter.
        if (eng::SpriteFrame* spriteFrame = cache->getSpriteFrameByName(frame.source)) {
            animation->addSpriteFrame(spriteFrame, frame.delay);
        }
    }
    if (animation->getFrames().empty()) return;
    // Delays are counted in units, and a unit of 1 leaves each frame's delay as given.
    animation->setDelayPerUnit(1.0f);
    animation->setRestoreOriginalFrame(true);
    // The largest signed 32-bit number; at one second a round it lasts about 68 years.
    animation->setLoops(2147483647u);
    sprite->runAction(eng::Animate::create(animation));
}

}  // namespace ccx::DocCommon
