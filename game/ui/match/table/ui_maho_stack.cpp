// The stock pile: throwing it onto the table, dealing from it, standing it up and taking from it.
#include "game/ui/match/table/ui_maho_stack.h"

#include "engine/base/random.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "framework/app/screen/screen_utils.h"
#include "game/app/helper_audio.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/table/ui_maho_koma.h"

namespace {

// The columns of a row of the flat pile (view centres) and the distance between rows.
constexpr float kColumns[] = {-248, -124, 0, 124, 248};
constexpr float kRowStep = 104;
constexpr float kRowTop = 104;
// Views are anchored at their lower left corner; this centres them on their column.
constexpr float kHalfKoma = 60;
// Thrown from below the middle of the window, large and turned, in one high hop.
constexpr float kThrowY = -150;
constexpr float kThrowScale = 3.0f;
constexpr float kThrowRotation = 30;
constexpr float kThrowRotationJitter = 5;
constexpr float kThrowHeight = 800;
constexpr float kThrowTiltFrom = 70;
constexpr float kThrowTiltJitter = 20;
constexpr float kThrowTiltTo = 190;
constexpr float kStandHeight = 350;
// A recycled top view slides off a little before it reappears under the pile.
const eng::Vec2 kRecycleSlide(20, 30);

}  // namespace

CxUiMahoStack* CxUiMahoStack::create() {
    return eng::createAutoreleased<CxUiMahoStack>();
}

bool CxUiMahoStack::init() {
    if (!eng::Node::init()) return false;
    const float factor = CxGameEntity::ref()->enabled_fast_game ? kFastFactor : 1.0f;
    komaDelay_ = kKomaDelay * factor;
    verticalDelay_ = kVerticalDelay * factor;
    flightTime_ = kFlightTime * factor;
    container_ = eng::Node::create();
    addChild(container_, kZContainer);
    return true;
}

float CxUiMahoStack::createKomas(unsigned steps, const eng::Vec2& offset, int roomId) {
    for (unsigned s = 0; s < steps; ++s) addKomasStep(static_cast<int>(s), offset, roomId);
    const float duration = 0.3f * flightTime_ + komaDelay_ * kViewsPerStep * static_cast<float>(steps);
    CxHelper::playEffectDelay(this, 0.4f * flightTime_, duration, kStackSound, false, kSoundVolume);
    return duration;
}

void CxUiMahoStack::addKomasStep(int step, const eng::Vec2& offset, int roomId) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const eng::Vec2 thrownFrom =
        container_->convertToNodeSpace(eng::Vec2(screen->getWinWidth() / 2, kThrowY));
    const float flight = 0.5f * flightTime_;
    int z = kViewsPerStep * step;
    for (int row = 0; row < 3; ++row) {
        for (float column : kColumns) {
            CxUiMahoKoma* view = CxUiMahoKoma::create(CxMahoKoma(), static_cast<uint32_t>(roomId));
            if (!view) continue;
            view->addSide();
            view->addShine();
            view->setVisible(false);
            view->setPosition(thrownFrom);
            view->setScale(kThrowScale);
            view->setRotation(kThrowRotation + kThrowRotationJitter * eng::random(-1.0f, 1.0f));
            container_->addChild(view, z);

            const eng::Vec2 place(column + offset.x - kHalfKoma,
                                  offset.y + kRowTop - kRowStep * static_cast<float>(row) + kStepRise * step);
            const float tiltFrom = kThrowTiltFrom + kThrowTiltJitter * eng::random(-1.0f, 1.0f);
            view->runAction(eng::Sequence::create(
                eng::DelayTime::create(komaDelay_ * static_cast<float>(z)), eng::Show::create(),
                eng::Spawn::create(eng::JumpTo::create(flight, place, kThrowHeight, 1),
                                   eng::ScaleTo::create(flight, 1.0f), eng::RotateTo::create(flight, 0),
                                   eng::ActionFloat::create(flight, tiltFrom, kThrowTiltTo,
                                                            [view](float a) { view->setRotateAxisX(a); }))));
            komas_.push_back(view);
            ++z;
        }
    }
}

CxUiMahoKoma* CxUiMahoStack::getKomaFromTop(unsigned k) const {
    if (k >= komas_.size()) return nullptr;
    return komas_[komas_.size() - 1 - k];
}

void CxUiMahoStack::takeKomaOnFlat() {
    if (komas_.empty()) return;
    CxUiMahoKoma* top = komas_.back();
    komas_.pop_back();
    top->removeFromParent();
}

float CxUiMahoStack::transformVertical(unsigned count, const eng::Vec2& position) {
    const eng::Vec2 p = container_->convertToNodeSpace(position);
    const int m = static_cast<int>(komas_.size());
    const int n = static_cast<int>(count);
    std::deque<CxUiMahoKoma*> next;
    for (int c = 0; c < m; ++c) {
        CxUiMahoKoma* view = komas_[static_cast<size_t>(m - 1 - c)];
        const int k = c + n - m;
        const eng::Vec2 to = k >= 0 ? p + eng::Vec2(0, kVerticalRise * static_cast<float>(k)) : p;
        const float wait = verticalDelay_ * static_cast<float>(c);
        view->runAction(eng::Sequence::create(
            eng::DelayTime::create(wait),
            eng::Spawn::create(
                eng::JumpTo::create(0.3f * flightTime_, to, kStandHeight, 1),
                eng::Sequence::create(eng::DelayTime::create(0.2f * flightTime_),
                                      eng::CallFunc::create([view, k] { view->setLocalZOrder(k); })))));
        if (k < 0) {
            // Gone once it has reached the pile (its own wait, then most of a flight).
            view->runAction(eng::Sequence::create(eng::DelayTime::create(wait + 0.8f * flightTime_),
                                                  eng::RemoveSelf::create()));
        } else {
            view->setChildrenOpacityEnabled(true);
            next.push_back(view);
        }
    }
    // Ranks grow from the old top down, so the new queue is bottom (rank 0) first.
    komas_ = std::move(next);
    const float duration = 0.3f * flightTime_ + verticalDelay_ * static_cast<float>(m);
    CxHelper::playEffectDelay(this, 0.15f * flightTime_, duration, kStandSound, false, kSoundVolume);
    return duration;
}

void CxUiMahoStack::takeKomaOnVertical(unsigned remaining, float duration) {
    if (komas_.empty()) return;
    CxUiMahoKoma* bottom = komas_.front();
    bottom->stopActionByTag(kFadeActionTag);
    bottom->setOpacity(255);
    CxUiMahoKoma* top = komas_.back();
    if (remaining < komas_.size()) {
        komas_.pop_back();
        top->removeFromParent();
        return;
    }
    if (komas_.size() == 1) return;  // a single view is its own bottom: nothing to go round

    // The pile rises by a view while its top slides off and comes back in under the bottom.
    eng::Action* rise = eng::MoveBy::create(duration, eng::Vec2(0, kVerticalRise));
    container_->stopActionByTag(kMoveActionTag);
    rise->setTag(kMoveActionTag);
    container_->runAction(rise);

    const eng::Vec2 under = bottom->getPosition() - eng::Vec2(0, kVerticalRise);
    const int underZ = bottom->getLocalZOrder() - 1;
    top->stopActionByTag(kMoveActionTag);
    top->stopActionByTag(kFadeActionTag);
    eng::Action* round =
        eng::Sequence::create(eng::MoveBy::create(0.2f * duration, kRecycleSlide), eng::Place::create(under),
                              eng::CallFunc::create([top, underZ] { top->setLocalZOrder(underZ); }));
    round->setTag(kMoveActionTag);
    top->runAction(round);
    eng::Action* fade = eng::Sequence::create(eng::DelayTime::create(0.2f * duration),
                                              eng::CallFunc::create([top] { top->setOpacity(0); }),
                                              eng::FadeIn::create(0.8f * duration));
    fade->setTag(kFadeActionTag);
    top->runAction(fade);
    komas_.pop_back();
    komas_.push_front(top);
}
