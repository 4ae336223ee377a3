// The screen metrics, read from the director's view.
#include "framework/app/screen/screen_utils.h"

#include <algorithm>

#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"

namespace ccx {
namespace {

// The ratio of the window to the design size along one axis; 1 before a design size is known.
float stretch(float win, float design) {
    return design > 0 ? win / design : 1.0f;
}

void centreInWindow(eng::Sprite* sprite, const CCxScreenUtils& screen) {
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(screen.getWinWidth() / 2, screen.getWinHeight() / 2);
}

}  // namespace

CCxScreenUtils* CCxScreenUtils::ref() {
    static CCxScreenUtils* const instance = new CCxScreenUtils();
    return instance;
}

bool CCxScreenUtils::init(bool showAll, float designWidth, float designHeight, float topMargin,
                          float bottomMargin) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return false;
    if (showAll) setDesignResolutionSizeWithShowAll(designWidth, designHeight);
    designWidth_ = designWidth;
    designHeight_ = designHeight;
    topMargin_ = topMargin;
    bottomMargin_ = bottomMargin;
    viewScale_ = std::min(view->getScaleX(), view->getScaleY());
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    winWidth_ = win.width;
    winHeight_ = win.height;
    return true;
}

bool CCxScreenUtils::setDesignResolutionSizeWithShowAll(float width, float height) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view || width <= 0 || height <= 0) return false;
    const eng::Size frame = view->getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) return false;
    const float scaleX = frame.width / width;
    const float scaleY = frame.height / height;
    // Grow the axis that would otherwise leave a border, so the design fills the frame exactly.
    if (scaleX < scaleY) {
        height = frame.height / scaleX;
    } else {
        width = frame.width / scaleY;
    }
    view->setDesignResolutionSize(width, height, eng::ResolutionPolicy::kShowAll);
    return true;
}

float CCxScreenUtils::getActiveScaledCX(float x) const {
    return getActiveCenterX() + stretch(winWidth_, designWidth_) * x;
}

float CCxScreenUtils::getActiveScaledCY(float y) const {
    return getActiveCenterY() + stretch(winHeight_, designHeight_) * y;
}

eng::Rect CCxScreenUtils::convertToScreenSpace(const eng::Rect& rect) const {
    return eng::Rect(rect.origin.x * viewScale_, rect.origin.y * viewScale_, rect.size.width * viewScale_,
                     rect.size.height * viewScale_);
}

void CCxScreenUtils::fitSpriteInWindowShowAll(eng::Sprite* sprite) const {
    if (!sprite) return;
    const eng::Size size = sprite->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;  // nothing to stretch
    sprite->setScaleX(winWidth_ / size.width);
    sprite->setScaleY(winHeight_ / size.height);
    centreInWindow(sprite, *this);
}

void CCxScreenUtils::fitSpriteInWindowFixAspect(eng::Sprite* sprite) const {
    if (!sprite) return;
    // The picture's untrimmed size is what the sprite shows, so covering it covers the window.
    const eng::SpriteFrame* frame = sprite->getSpriteFrame();
    const eng::Size size = frame ? frame->getOriginalSize() : sprite->getTextureRect().size;
    if (size.width <= 0 || size.height <= 0) return;
    sprite->setScale(std::max(winWidth_ / size.width, winHeight_ / size.height));
    centreInWindow(sprite, *this);
}

void CCxScreenUtils::fitClippedSpriteInWindow(eng::Sprite* sprite, const eng::Rect& part) const {
    if (!sprite || part.size.width <= 0 || part.size.height <= 0) return;
    const eng::Size size = sprite->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    sprite->setScaleX(winWidth_ / part.size.width);
    sprite->setScaleY(winHeight_ / part.size.height);
    // Anchored at the part's centre, the part's centre lands on the window's centre.
    sprite->setAnchorPoint(eng::Vec2(part.getMidX() / size.width, part.getMidY() / size.height));
    sprite->setPosition(winWidth_ / 2, winHeight_ / 2);
}

}  // namespace ccx
