// Actions over a duration and the composite actions.
#include "engine/scene/action_interval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace eng {
namespace {

// Animates node properties and combines actions on one clock. A simple action typically records
// the node's state in startWithTarget and computes each value in update from that record and the
// normalised time t, so frames do not build up rounding errors. The composites retain their inner
// actions, turn their own time into each inner one's, and call start, update and stop in that
// order. An inner update may stop the whole composite, so target_ is checked again after it. An
// ease can push t past 1, which is why end values are picked only at exactly 1.
uint8_t lerpChannel(uint8_t from, uint8_t to, float t) {
    const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    // Clamping comes before the narrowing cast, which would wrap: from 0 to 255 at t = 1.2 gives
    // 306, stored as 255 rather than 50.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Height of `jumps` parabolic hops at time t: 0 at every landing, `height` at every top.
float hopHeight(float t, float height, int jumps) {
    // The phase is the position within the current hop. With 2 jumps, t = 0.25 gives phase 0.5 and
    // a lift of height * 4 * 0.5 * 0.5, the full height; t = 0.5 gives phase 0, a landing.
    const float phase = std::fmod(t * static_cast<float>(jumps), 1.0f);
    return height * 4.0f * phase * (1.0f - phase);
}

template <typename T>
void retainAll(const std::vector<T*>& list) {
    for (T* a : list) a->retain();
}

template <typename T>
void releaseAll(std::vector<T*>& list) {
    for (T* a : list) a->release();
    list.clear();
}

// Sequence::init and Spawn::init drop nulls as well, because the vector overloads of create reach
// them without passing through here.
std::vector<FiniteTimeAction*> withoutNulls(std::initializer_list<FiniteTimeAction*> actions) {
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* a : actions) {
        if (a) list.push_back(a);
    }
    return list;
}

// Copies each inner action, since sharing them would let two composites overwrite each other's
// start values and progress. The new composite's init retains the copies.
std::vector<FiniteTimeAction*> clones(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> list;
    list.reserve(actions.size());
    for (const FiniteTimeAction* a : actions) list.push_back(a->clone());
    return list;
}

}  // namespace

// --- MoveBy / MoveTo -----------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// With delta (10, 0) from x = 0, t = 0.5 puts the node at 5. If another action then shifts it to
// 8, the next update moves start_ to 3, and t = 1 ends at 13: our 10 plus the other's 3.
void MoveBy::update(float t) {
    if (!target_) return;
    // What others moved since our last step joins our starting point, so moves add up.
    start_ += target_->getPosition() - previous_;
    const Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    // Must hold exactly what we just set, or our own step would count as someone else's movement
    // next time.
    previous_ = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // Interpolating can miss end_ by a rounding error, so t = 1 sets it directly. Start and end
    // are fixed for the run, so this overwrites what other actions did to the position, unlike
    // MoveBy.
    if (target_) target_->setPosition(t == 1.0f ? end_ : start_ + (end_ - start_) * t);
}

// --- JumpBy / JumpTo -----------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // At least one hop, so a zero or negative count still jumps once.
    jumps_ = std::max(1, jumps);
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Same bookkeeping as in MoveBy. previous_ includes the lift, so our own hop is not mistaken
    // for outside movement.
    start_ += target_->getPosition() - previous_;
    const float lift = t == 1.0f ? 0.0f : hopHeight(t, height_, jumps_);
    const Vec2 position(start_.x + delta_.x * t, start_.y + delta_.y * t + lift);
    target_->setPosition(position);
    previous_ = position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    height_ = height;
    jumps_ = std::max(1, jumps);
    return initWithDuration(duration);
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

// Works from the fixed start_ and end_, so other movement during the jump is overwritten rather
// than added.
void JumpTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {  // exactly, not when an overshooting ease passes 1
        target_->setPosition(end_);
        return;
    }
    const Vec2 delta = end_ - start_;
    target_->setPosition(
        Vec2(start_.x + delta.x * t, start_.y + delta.y * t + hopHeight(t, height_, jumps_)));
}

// --- ScaleTo / ScaleBy ---------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t == 1.0f) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return createAutoreleased<ScaleBy>(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    byX_ = scaleX;
    byY_ = scaleY;
    return initWithDuration(duration);
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}

// The base must record the current scale first, as the end is derived from it. The factors stay
// apart in byX_ and byY_, so each run multiplies afresh: a factor of 2 run twice from scale 1 goes
// to 2, then to 4.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- RotateTo / RotateBy -------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

// Picks the short way round. From 350 to 10 the difference is -340, which becomes +20, so the node
// turns through 360 and ends at 370, the same angle as 10. The rotation it finishes with may
// therefore differ from end_ by whole turns.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // After fmod the difference lies strictly between -360 and 360, so a single correction brings
    // it within 180 either way. A difference of exactly 180 keeps its sign.
    delta_ = std::fmod(end_ - start_, 360.0f);
    if (delta_ > 180.0f) delta_ -= 360.0f;
    if (delta_ < -180.0f) delta_ += 360.0f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

// The angle is not reduced, so 720 makes two full turns. Reading the rotation at each start lets
// repeated runs continue from where the last one ended.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- Fades and tints -----------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

// FadeIn and FadeOut inherit this, so they too begin at the opacity the node has now and do not
// jump to 0 or 255 first.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpChannel(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createAutoreleased<TintTo>(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const {
    return create(duration_, end_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpChannel(start_.r, end_.r, t), lerpChannel(start_.g, end_.g, t),
                              lerpChannel(start_.b, end_.b, t)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    dr_ = deltaRed;
    dg_ = deltaGreen;
    db_ = deltaBlue;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const {
    return create(duration_, dr_, dg_, db_);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

// Each value is computed from start_ and clamped only for output. From 200 with a delta of 100, t
// = 0.5 gives 250 and t = 1 gives 300, shown as 255. A following delta of -100 starts from that
// 255 and ends at 155, so opposite tints need not cancel out.
void TintBy::update(float t) {
    if (!target_) return;
    // lerpChannel does not fit here, because its end must be a uint8_t while start plus delta may
    // fall outside 0..255.
    auto channel = [t](uint8_t from, int16_t delta) {
        const long v = std::lround(static_cast<float>(from) + static_cast<float>(delta) * t);
        return static_cast<uint8_t>(std::clamp(v, 0L, 255L));
    };
    target_->setColor(Color3B(channel(start_.r, dr_), channel(start_.g, dg_), channel(start_.b, db_)));
}

// --- DelayTime / ActionFloat ---------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

ActionFloat* ActionFloat::create(float duration, float from, float to, Callback callback) {
    return createAutoreleased<ActionFloat>(duration, from, to, std::move(callback));
}

bool ActionFloat::init(float duration, float from, float to, Callback callback) {
    from_ = from;
    to_ = to;
    callback_ = std::move(callback);
    return initWithDuration(duration);
}

ActionFloat* ActionFloat::clone() const {
    return create(duration_, from_, to_, callback_);
}

// Uses no node: the callback gets the value alone, and exactly to_ at t = 1.
void ActionFloat::update(float t) {
    if (callback_) callback_(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

// --- Sequence ------------------------------------------------------------------------------------

Sequence* Sequence::createWithList(std::initializer_list<FiniteTimeAction*> actions) {
    return create(withoutNulls(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

// Fails when no action is left after dropping nulls. Nothing has been retained at that point and
// actions_ is empty, so the destructor has nothing to release.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) {
        if (a) actions_.push_back(a);
    }
    if (actions_.empty()) return false;
    retainAll(actions_);
    double total = 0.0;
    for (FiniteTimeAction* a : actions_) {
        // Each start is the sum of the durations before it: 1, 0 and 2 give starts 0, 1 and 1 and
        // a total of 3. An instant action thus shares its start with the one after it, and list
        // order decides which runs first.
        starts_.push_back(total);
        total += a->getDuration();
    }
    states_.assign(actions_.size(), 0);
    return initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() {
    releaseAll(actions_);
}

Sequence* Sequence::clone() const {
    return create(clones(actions_));
}

// Only resets the states. Inner actions start when their turn comes in update, so each records the
// node as the earlier ones left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(states_.begin(), states_.end(), 0);
}

// Only the running action needs stopping: waiting ones have not started and finished ones were
// stopped in update. The state changes before the call, so a nested stop does not stop the action
// twice.
void Sequence::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == 1) {
            states_[i] = 2;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// One call may finish several actions and start the next. With durations 1 and 2, t = 0.5 means
// now = 1.5: the first gets update(1) and stop, and the second starts and gets 0.5 / 2 = 0.25.
// Finished actions are skipped, so an ease that takes t back does not rewind them.
void Sequence::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == 2) continue;
        FiniteTimeAction* a = actions_[i];
        const double start = starts_[i];
        const double length = a->getDuration();
        // Not yet its turn. At t = 1 every action has had its turn.
        if (t < 1.0f && now + kActionTimeEpsilon < start) break;
        Node* target = target_;
        if (states_[i] == 0) {
            // Marked as running before the start, so that a stop arriving during it reaches this
            // action.
            states_[i] = 1;
            a->startWithTarget(target);
        }
        if (t >= 1.0f || now + kActionTimeEpsilon >= start + length) {
            // A finishing action gets exactly 1, however far the frame ran past its end, so it
            // lands on its exact end value.
            a->update(1.0f);
            if (!target_) return;  // the action stopped us (it removed the node, for example)
            states_[i] = 2;
            a->stop();
            continue;
        }
        a->update(length > 0.0 ? static_cast<float>((now - start) / length) : 1.0f);
        return;
    }
}

// --- Spawn ---------------------------------------------------------------------------------------

Spawn* Spawn::createWithList(std::initializer_list<FiniteTimeAction*> actions) {
    return create(withoutNulls(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    if (actions_.empty()) return false;
    // Retained only after the empty check, so each retain is matched by a release in the
    // destructor.
    retainAll(actions_);
    states_.assign(actions_.size(), 1);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    releaseAll(actions_);
}

Spawn* Spawn::clone() const {
    return create(clones(actions_));
}

// All inner actions start together, before any of them is updated, so they record the same initial
// node state. In a Sequence each records what the previous one left.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < actions_.size(); ++i) {
        states_[i] = 1;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] == 1) {
            states_[i] = 2;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// Shorter actions finish early while the rest go on. With durations 1 and 4, t = 0.5 means now =
// 2: the first gets 1 and is stopped, and the second gets 0.5.
void Spawn::update(float t) {
    const double now = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (states_[i] != 1) continue;
        FiniteTimeAction* a = actions_[i];
        const double length = a->getDuration();
        const bool finished = t >= 1.0f || now + kActionTimeEpsilon >= length;
        a->update(finished ? 1.0f : static_cast<float>(now / length));
        // An inner update can stop this spawn. stop() has then already dealt with the actions
        // still running, so the loop must not update them.
        if (!target_) return;
        if (finished) {
            states_[i] = 2;
            a->stop();
        }
    }
}

// --- Repeat / RepeatForever ----------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

// Zero times is accepted: the duration is then 0 and the inner action is neither started nor
// updated.
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() {
    // inner_ stays null when init refused a null action.
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

// count_ below times_ means a run is in progress. Raising it first ends the repeat, so a second
// stop leaves the inner action alone.
void Repeat::stop() {
    if (count_ < times_) {
        count_ = times_;
        inner_->stop();
    }
    ActionInterval::stop();
}

// With an inner length of 2 and 3 times, t = 0.75 means now = 4.5: the runs ending at 2 and 4 are
// completed, and the third gets 0.5 / 2 = 0.25. From t = 1 on, the remaining runs are completed in
// this one call, so a repeated instant action still happens the full number of times.
void Repeat::update(float t) {
    const double length = inner_->getDuration();
    const double now = static_cast<double>(t) * duration_;
    while (count_ < times_) {
        const double end = (count_ + 1) * length;
        if (t >= 1.0f || now + kActionTimeEpsilon >= end) {
            inner_->update(1.0f);
            if (!target_) return;
            inner_->stop();
            ++count_;
            // Starting again makes the inner action record the node afresh, so a repeated MoveBy
            // goes on from where the last run ended. After the last run it is left stopped.
            if (count_ < times_) inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(length > 0.0 ? static_cast<float>((now - count_ * length) / length) : 1.0f);
        return;
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

// Takes an interval action because step() needs its elapsed time. The duration is that of one run
// and does not end the action, as isDone() stays false.
bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Steps the inner action with real time instead of going through update(t), since an endless
// action has no end to normalise against.
void RepeatForever::step(float dt) {
    elapsed_ += dt;
    inner_->step(dt);
    // target_ is tested first because the inner step may have stopped this action, and restarting
    // would then use a null target.
    while (target_ && inner_->isDone()) {
        // Taken before the restart, which begins a new run. With runs of 1 and 1.5 over, the next
        // run takes the 1.5 and leaves 0.5 for the one after, so a long frame loses no time.
        const double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A run of no duration happens once per frame, not endlessly.
        if (inner_->getDuration() <= kActionTimeEpsilon || over <= kActionTimeEpsilon) break;
        inner_->step(static_cast<float>(over));
    }
}

}  // namespace eng
