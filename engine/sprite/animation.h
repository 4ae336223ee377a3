// Sprite-frame animation: frames with delays, and the action that shows them on a sprite.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/action.h"

namespace eng {

class SpriteFrame;

/// One frame of an animation and how long it is shown, in delay units.
class AnimationFrame : public Ref {
  public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    bool init(SpriteFrame* frame, float delayUnits);
    ~AnimationFrame() override;
    SpriteFrame* getSpriteFrame() const { return frame_; }
    float getDelayUnits() const { return delayUnits_; }

  private:
    SpriteFrame* frame_ = nullptr;  // retained
    float delayUnits_ = 1.0f;
};

/// Frames in order; each is shown for its delay units x the delay per unit (seconds); the whole
/// runs `loops` times; with restoreOriginalFrame the sprite gets its frame back at the end.
class Animation : public Ref {
  public:
    static Animation* create();
    /// Every frame one unit of `delayPerUnit` seconds.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    bool init() { return true; }
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    void addSpriteFrameWithFile(std::string_view filename);
    const std::vector<AnimationFrame*>& getFrames() const { return frames_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    float getTotalDelayUnits() const;
    /// One loop, in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    Animation* clone() const;

  private:
    std::vector<AnimationFrame*> frames_;  // retained
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

/// Named animations.
class AnimationCache {
  public:
    static AnimationCache* getInstance();
    void addAnimation(Animation* animation, std::string_view name);
    Animation* getAnimation(std::string_view name) const;
    void removeAnimation(std::string_view name);

  private:
    std::map<std::string, Animation*, std::less<>> animations_;  // retained
};

/// Shows an animation's frames on the sprite it runs on, each at its time; lasts the
/// animation's duration times its loops.
class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    ~Animate() override;
    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    Animation* getAnimation() const { return animation_; }
    /// The index of the frame shown, or -1 before the first.
    int getCurrentFrameIndex() const { return current_; }

  private:
    void showAt(double seconds);

    Animation* animation_ = nullptr;   // retained
    std::vector<double> frameStarts_;  // within one loop, seconds
    double loopLength_ = 0.0;
    SpriteFrame* original_ = nullptr;  // retained while running
    int current_ = -1;
    long long loop_ = -1;
};

}  // namespace eng
