// Actions over a duration: moves, jumps, scales, rotations, fades, tints, delays, tweens, and the
// composites sequence, spawn, repeat and repeat-forever.
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/action.h"

namespace eng {

/// Moves by a vector. Relative: moves made by other actions at the same time add up.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

/// Moves to a position (the delta is taken when the action starts).
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 end_;
    Vec2 start_;
};

/// Jumps by a vector: `jumps` parabolic hops of `height` (negative heights dip) while the node
/// moves along the vector. Relative like MoveBy.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

/// Jumps to a position.
class JumpTo : public ActionInterval {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec2 end_;
    Vec2 start_;
    float height_ = 0.0f;
    int jumps_ = 1;
};

/// Scales to given factors.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float endX_ = 1.0f, endY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
};

/// Multiplies the scale by given factors.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    float byX_ = 1.0f, byY_ = 1.0f;
};

/// Rotates to an angle (clockwise degrees) the short way round: the turn is at most 180 degrees.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float end_ = 0.0f;
    float start_ = 0.0f;
    float delta_ = 0.0f;
};

/// Rotates by an angle (clockwise degrees; negative turns anticlockwise).
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float delta_ = 0.0f;
    float start_ = 0.0f;
};

/// Changes the opacity from the current one to a given one.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t end_ = 255;
    uint8_t start_ = 255;
};

/// Fades to full opacity (from the current opacity).
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
};

/// Fades to transparent (from the current opacity).
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
};

/// Changes the colour from the current one to a given one.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B end_;
    Color3B start_;
};

/// Adds signed amounts to the colour channels (results clamped to 0..255).
class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B start_;
};

/// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
};

/// Calls a function with a value going from `from` to `to` over the duration (a custom animated
/// property: the callback sets whatever it likes).
class ActionFloat : public ActionInterval {
  public:
    using Callback = std::function<void(float value)>;
    static ActionFloat* create(float duration, float from, float to, Callback callback);
    bool init(float duration, float from, float to, Callback callback);
    ActionFloat* clone() const override;
    void update(float t) override;

  private:
    float from_ = 0.0f, to_ = 0.0f;
    Callback callback_;
};

/// Runs actions one after the other. The time a frame carries past the end of one goes to the
/// next, so the total duration is exactly the sum; instant actions happen when their turn comes.
class Sequence : public ActionInterval {
  public:
    /// A sequence of the given actions; null entries are skipped (so a trailing nullptr, as in
    /// `Sequence::create(a, b, nullptr)`, is allowed). None when no action is left.
    template <typename... Rest>
    requires(std::convertible_to<Rest, FiniteTimeAction*>&&...) static Sequence* create(
        FiniteTimeAction* first, Rest... rest) {
        return createWithList({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Sequence* createWithList(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return createWithList({first, second});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<double> starts_;
    std::vector<uint8_t> states_;  // 0 waiting, 1 running, 2 finished
};

/// Runs actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    template <typename... Rest>
    requires(std::convertible_to<Rest, FiniteTimeAction*>&&...) static Spawn* create(FiniteTimeAction* first,
                                                                                     Rest... rest) {
        return createWithList({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Spawn* createWithList(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return createWithList({first, second});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<uint8_t> states_;             // 1 running, 2 finished
};

/// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

  private:
    FiniteTimeAction* inner_ = nullptr;  // retained
    unsigned times_ = 1;
    unsigned count_ = 0;
};

/// Runs an action again and again until stopped; never done. Time past the end of one run goes
/// into the next.
class RepeatForever : public ActionInterval {
  public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return inner_; }

  private:
    ActionInterval* inner_ = nullptr;  // retained
};

}  // namespace eng
