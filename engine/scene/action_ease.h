// Eased actions: an inner action run along an easing curve of its normalised time.
#pragma once

#include "engine/base/tween.h"
#include "engine/scene/action.h"

namespace eng {

/// Runs an inner action with its time passed through `ease`. The duration is the inner one.
class ActionEase : public ActionInterval {
  public:
    bool init(ActionInterval* inner);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

  protected:
    virtual float ease(float t) const = 0;

    ActionInterval* inner_ = nullptr;  // retained
};

/// An ease given by a curve of t alone.
template <float (*Curve)(float)>
class EaseCurve final : public ActionEase {
  public:
    static EaseCurve* create(ActionInterval* inner) { return createAutoreleased<EaseCurve>(inner); }
    EaseCurve* clone() const override { return create(inner_->clone()); }

  protected:
    float ease(float t) const override { return Curve(t); }
};

/// An ease given by a curve with a rate (the power of the in, out and in-out curves).
template <float (*Curve)(float, float)>
class EaseRateCurve final : public ActionEase {
  public:
    static EaseRateCurve* create(ActionInterval* inner, float rate) {
        return createAutoreleased<EaseRateCurve>(inner, rate);
    }
    bool init(ActionInterval* inner, float rate) {
        rate_ = rate;
        return ActionEase::init(inner);
    }
    EaseRateCurve* clone() const override { return create(inner_->clone(), rate_); }
    float getRate() const { return rate_; }

  protected:
    float ease(float t) const override { return Curve(t, rate_); }

  private:
    float rate_ = 2.0f;
};

/// An elastic ease with its period (0.3 by default).
template <float (*Curve)(float, float)>
class EaseElasticCurve final : public ActionEase {
  public:
    static EaseElasticCurve* create(ActionInterval* inner, float period = 0.3f) {
        return createAutoreleased<EaseElasticCurve>(inner, period);
    }
    bool init(ActionInterval* inner, float period) {
        period_ = period;
        return ActionEase::init(inner);
    }
    EaseElasticCurve* clone() const override { return create(inner_->clone(), period_); }
    float getPeriod() const { return period_; }

  protected:
    float ease(float t) const override { return Curve(t, period_); }

  private:
    float period_ = 0.3f;
};

using EaseIn = EaseRateCurve<&tween::easeIn>;
using EaseOut = EaseRateCurve<&tween::easeOut>;
using EaseInOut = EaseRateCurve<&tween::easeInOut>;
using EaseSineIn = EaseCurve<&tween::sineEaseIn>;
using EaseSineOut = EaseCurve<&tween::sineEaseOut>;
using EaseSineInOut = EaseCurve<&tween::sineEaseInOut>;
using EaseExponentialIn = EaseCurve<&tween::expoEaseIn>;
using EaseExponentialOut = EaseCurve<&tween::expoEaseOut>;
using EaseExponentialInOut = EaseCurve<&tween::expoEaseInOut>;
using EaseBackIn = EaseCurve<&tween::backEaseIn>;
using EaseBackOut = EaseCurve<&tween::backEaseOut>;
using EaseBackInOut = EaseCurve<&tween::backEaseInOut>;
using EaseBounceIn = EaseCurve<&tween::bounceEaseIn>;
using EaseBounceOut = EaseCurve<&tween::bounceEaseOut>;
using EaseBounceInOut = EaseCurve<&tween::bounceEaseInOut>;
using EaseElasticIn = EaseElasticCurve<&tween::elasticEaseIn>;
using EaseElasticOut = EaseElasticCurve<&tween::elasticEaseOut>;
using EaseElasticInOut = EaseElasticCurve<&tween::elasticEaseInOut>;

}  // namespace eng
