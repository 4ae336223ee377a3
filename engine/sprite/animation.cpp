// Sprite-frame animation.
#include "engine/sprite/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"

namespace eng {

// Holds sprite frames with their delays and plays them on a sprite. An Animation owns a list of
// AnimationFrame objects, each of which retains its SpriteFrame. Animate turns the delays into
// start times once, in init, and afterwards both step and update lead to showAt, which looks up
// the frame for a moment in time. AnimationCache keeps animations alive under a name.
AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    return createAutoreleased<AnimationFrame>(frame, delayUnits);
}

bool AnimationFrame::init(SpriteFrame* frame, float delayUnits) {
    if (!frame) return false;
    frame_ = frame;
    frame_->retain();
    // A negative delay counts as 0, which keeps the start times computed in Animate::init in
    // ascending order, as the binary search in showAt requires.
    delayUnits_ = std::max(0.0f, delayUnits);
    return true;
}

AnimationFrame::~AnimationFrame() {
    if (frame_) frame_->release();
}

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (AnimationFrame* f : frames_) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    AnimationFrame* f = AnimationFrame::create(frame, delayUnits);
    // A null frame makes create fail, so it is skipped and the list never holds null.
    if (!f) return;
    f->retain();
    frames_.push_back(f);
}

void Animation::addSpriteFrameWithFile(std::string_view filename) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
}

float Animation::getTotalDelayUnits() const {
    float total = 0.0f;
    for (const AnimationFrame* f : frames_) total += f->getDelayUnits();
    return total;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // The copy gets its own AnimationFrame objects but shares the sprite frames, so frames added
    // to one animation do not appear in the other.
    for (const AnimationFrame* f : frames_) copy->addSpriteFrame(f->getSpriteFrame(), f->getDelayUnits());
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache* cache = new AnimationCache();
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, std::string_view name) {
    if (!animation) return;
    // Retained before the old entry goes, because the same animation may already be stored under
    // this name and removal could free it.
    animation->retain();
    removeAnimation(name);
    animations_.emplace(std::string(name), animation);
}

Animation* AnimationCache::getAnimation(std::string_view name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(std::string_view name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    it->second->release();
    animations_.erase(it);
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation || animation->getFrames().empty()) return false;
    animation_ = animation;
    animation_->retain();
    // Start times are fixed here, so a delay changed on the animation later does not reach this
    // action. Three frames of one unit at 0.25 seconds start at 0, 0.25 and 0.5, and the loop
    // length is 0.75.
    double at = 0.0;
    for (const AnimationFrame* f : animation->getFrames()) {
        frameStarts_.push_back(at);
        at += static_cast<double>(f->getDelayUnits()) * animation->getDelayPerUnit();
    }
    loopLength_ = at;
    return initWithDuration(static_cast<float>(loopLength_ * animation->getLoops()));
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (original_) original_->release();
}

Animate* Animate::clone() const {
    return create(animation_->clone());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (original_) original_->release();
    original_ = nullptr;
    if (auto* sprite = dynamic_cast<Sprite*>(target); sprite && animation_->getRestoreOriginalFrame()) {
        original_ = sprite->getSpriteFrame();
        if (original_) original_->retain();
    }
    // No real frame or loop matches -1 here, so the first showAt sets a frame even if it is frame
    // 0.
    current_ = -1;
    loop_ = -1;
}

void Animate::stop() {
    // The original frame is put back before its reference is dropped and before the base class
    // stops.
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && original_) sprite->setSpriteFrame(original_);
    if (original_) original_->release();
    original_ = nullptr;
    ActionInterval::stop();
}

void Animate::step(float dt) {
    // Long animations (many loops) would lose precision through the normalised time.
    elapsed_ += dt;
    // Once done, the exact end is shown, however far the last dt overshot it.
    showAt(isDone() ? static_cast<double>(duration_) : elapsed_);
}

void Animate::update(float t) {
    showAt(static_cast<double>(t) * duration_);
}

void Animate::showAt(double seconds) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || loopLength_ <= 0.0) return;
    const unsigned loops = animation_->getLoops();
    // With a loop length of 0.75 and 2 loops, 1.0 second falls in loop 1 at 0.25. At 1.5 the
    // division gives loop 2, which does not exist, so the time is pinned to the end of loop 1.
    long long loop = static_cast<long long>(std::floor(seconds / loopLength_));
    double within = seconds - static_cast<double>(loop) * loopLength_;
    if (loop >= static_cast<long long>(loops)) {  // the end: the last frame of the last loop
        loop = static_cast<long long>(loops) - 1;
        within = loopLength_;
    }
    // Finds the last frame that starts at or before this time: with starts 0, 0.25 and 0.5, a time
    // of 0.3 gives position 2 and so index 1. The small addition keeps rounding just below a start
    // from showing the previous frame. Frames with equal starts resolve to the later one, so a
    // zero delay frame followed by another is passed over.
    const auto it = std::upper_bound(frameStarts_.begin(), frameStarts_.end(), within + 1e-9);
    const int index = std::max(0, static_cast<int>(it - frameStarts_.begin()) - 1);
    // The loop is compared too, so an animation with a single frame sets it again on each new
    // loop.
    if (index == current_ && loop == loop_) return;
    current_ = index;
    loop_ = loop;
    sprite->setSpriteFrame(animation_->getFrames()[static_cast<size_t>(index)]->getSpriteFrame());
}

}  // namespace eng
