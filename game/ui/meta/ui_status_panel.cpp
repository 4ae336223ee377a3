// The status panel's children, counters and reward animations.
#include "game/ui/meta/ui_status_panel.h"

#include <algorithm>
#include <string>

#include "engine/base/random.h"
#include "engine/core/ref.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_factory_frame.h"
#include "framework/ui/node_lineup.h"
#include "game/match/maho_area.h"
#include "game/match/maho_item_bill.h"
#include "game/progress/game_entity.h"
#include "game/progress/game_entity_base.h"
#include "game/ui/meta/ui_fonts.h"

using ccx::CCxNodeFactory;
using ccx::CCxNodeFactoryFrame;

namespace {

constexpr float kEaseRate = 2.0f;
// Where the items fly to (panel space).
const eng::Vec2 kLanding(150, 50);
const eng::Rect kBarInsets(12, 12, 40, 5);

// The amount held before a reward that is already part of `own`: 500 held with a reward of 30
// gives 470. The subtraction is done in 64 bits so it cannot overflow, and a result below zero
// becomes 0.
uint32_t shownAmount(int32_t own, int32_t reward) {
    const int64_t before = static_cast<int64_t>(own) - reward;
    return before > 0 ? static_cast<uint32_t>(before) : 0;
}

// A missing child or one that is not a label is passed over, so the updates work with whatever
// children were built.
void setLabel(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) label->setString(text);
}

}  // namespace

CxUiStatusPanel* CxUiStatusPanel::create() {
    return eng::createAutoreleased<CxUiStatusPanel>();
}

// Builds the children once and gives each a tag; the update methods find them again by that tag
// and no pointers are kept. The positions and "0" texts of the counters are provisional, since the
// first status update sets the texts and lines up the rows.
bool CxUiStatusPanel::init() {
    eng::SpriteFrame* frame =
        eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("cu_panel_status.png");
    // Not initWithSpriteFrame: it runs init() again, which is this one.
    if (!frame || !eng::Sprite::init()) return false;
    setSpriteFrame(frame);
    CCxNodeFactory f;
    f.typeLabelBMF(CxUiFont::kCaption)
        .text("STATUS")
        .pos(157, 152)
        .scale(0.8f)
        .color(eng::Color3B(160, 160, 160));
    // "STATUS" stays on show until `updateAreaName` finds a current area.
    f.build(this, 2, kAreaName);
    f.typeSprite("gu_coin_32.png").pos(110, 110).anchor(1, 0.5f).build(this, 2, kCoinIcon);
    f.typeLabelBMF(CxUiFont::kNumber)
        .text("0")
        .pos(120, 110)
        .anchor(0, 0.5f)
        .scale(0.78f)
        .build(this, 2, kCoinLabel);
    f.typeSprite("gu_ticket_20.png").pos(110, 70).anchor(1, 0.5f).build(this, 2, kTicketIcon);
    f.typeLabelBMF(CxUiFont::kCaption).text("0").pos(120, 70).anchor(0, 0.5f).build(this, 2, kTicketLabel);
    f.typeSprite("gu_btally_20.png").pos(10, 70).anchor(1, 0.5f).build(this, 2, kBtallyIcon);
    f.typeLabelBMF(CxUiFont::kCaption).text("0").pos(20, 70).anchor(0, 0.5f).build(this, 2, kBtallyLabel);
    CCxNodeFactoryFrame nine;
    // Track and inner bar share a position and a left-middle anchor, so changing the inner width
    // makes the bar grow to the right from a fixed left end. The inner bar lies above the track,
    // and the level and next labels above both.
    nine.typeScale9("cu_bar_base.png", kBarInsets, eng::Size(220, 30)).pos(50, 30).anchor(0, 0.5f);
    nine.build(this, 0, kBarTrack);
    nine.typeScale9("cu_bar_inner.png", kBarInsets, eng::Size(110, 30)).pos(50, 30).anchor(0, 0.5f);
    nine.build(this, 1, kBarInner);
    f.typeLabelBMF(CxUiFont::kCaption).pos(160, 30).align(2).build(this, 3, kLevelLabel);
    f.typeLabelBMF(CxUiFont::kCaption)
        .pos(280, 55)
        .anchor(1, 0.5f)
        .scale(0.8f)
        .color(eng::Color3B::BLACK)
        .align(2);
    f.build(this, 4, kNextLabel);
    // Must come after the children are built, since the updates look them up by tag.
    setCurrentStatus();
    return true;
}

// Shows the holdings as they were before the reward, so that the animations can count up to the
// present amounts. This relies on the reward having been added to the progress already.
void CxUiStatusPanel::setCurrentStatus(const CxMahoReward& reward) {
    const CxGameEntity* progress = CxGameEntity::ref();
    coin_ = shownAmount(progress->getItemOwn(kGameItemCoin), reward.coin);
    ticket_ = shownAmount(progress->getItemOwn(kGameItemTicket), reward.ticket);
    btally_ = shownAmount(progress->getItemOwn(kGameItemBtally), reward.btally);
    experience_ = shownAmount(progress->getItemOwn(kGameItemExperience), reward.experience);
    updateCoin();
    updateTicket();
    updateBtally();
    updateExperience();
    updateAreaName();
}

void CxUiStatusPanel::setCoin(uint32_t n) {
    coin_ = n;
    updateCoin();
}

// Like the btally setter, this is also passed to `runItemReward` as the step that shows the new
// amount.
void CxUiStatusPanel::setTicket(uint32_t n) {
    ticket_ = n;
    updateTicket();
}

void CxUiStatusPanel::setBtally(uint32_t n) {
    btally_ = n;
    updateBtally();
}

void CxUiStatusPanel::setExperience(uint32_t n) {
    experience_ = n;
    updateExperience();
}

// Centres the icon and its number as one group, 10 apart. It has to run after each change of text
// because the number's width changes with its digits.
void CxUiStatusPanel::lineUp(int iconTag, int labelTag, const eng::Vec2& centre) {
    ccx::CCxNodeLineup row;
    row.add(getChildByTag(iconTag), 0, 0.5f);
    row.add(getChildByTag(labelTag), 10, 0.5f);
    row.arrange(centre, eng::Vec2(0.5f, 0.5f));
}

void CxUiStatusPanel::updateCoin() {
    setLabel(getChildByTag(kCoinLabel), std::to_string(coin_));
    lineUp(kCoinIcon, kCoinLabel, eng::Vec2(158, 112));
}

void CxUiStatusPanel::updateTicket() {
    setLabel(getChildByTag(kTicketLabel), std::to_string(ticket_));
    lineUp(kTicketIcon, kTicketLabel, eng::Vec2(198, 78));
}

void CxUiStatusPanel::updateBtally() {
    setLabel(getChildByTag(kBtallyLabel), std::to_string(btally_));
    lineUp(kBtallyIcon, kBtallyLabel, eng::Vec2(118, 78));
}

void CxUiStatusPanel::updateExperience() {
    uint32_t next = 0;
    float progress = 0;
    // One call gives the level, the amount shown in the next label and the share of the bar to
    // fill.
    const uint32_t level = CxGameEntityBase::getLevel(experience_, &next, &progress);
    setLabel(getChildByTag(kLevelLabel), "LV." + std::to_string(level));
    setLabel(getChildByTag(kNextLabel), std::to_string(next));
    eng::Node* track = getChildByTag(kBarTrack);
    eng::Node* inner = getChildByTag(kBarInner);
    if (track && inner) {
        // The share is held within 0 to 1 so that the inner bar never outgrows the track: 0.25 of
        // a track 220 wide gives 55.
        const float part = std::clamp(progress, 0.0f, 1.0f);
        inner->setContentSize(
            eng::Size(track->getContentSize().width * part, inner->getContentSize().height));
    }
}

void CxUiStatusPanel::updateAreaName() {
    // A negative id means no area to look up. In that case, or for an unknown id, the label keeps
    // its text.
    const int32_t areaId = CxGameEntity::ref()->current_area_id;
    const CxMahoArea::Area* area =
        areaId >= 0 ? CxMahoArea::getWithId(static_cast<uint32_t>(areaId)) : nullptr;
    if (!area) return;
    eng::Node* label = getChildByTag(kAreaName);
    setLabel(label, ccx::CCxGetStr(area->getName()));
    ccx::setTextKey(label, area->getName());
}

// The result depends on where the panel is at the moment of the call. The reward steps therefore
// ask for it when they start and not when they are scheduled.
eng::Vec2 CxUiStatusPanel::activeCentreInPanel() const {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return convertToNodeSpace(eng::Vec2(screen->getActiveCenterX(), screen->getActiveCenterY()));
}

// Plays the gains one after another once `*wait` has passed, then adds their time to `*wait` so
// the caller can queue what follows. With tickets and coins gained, `*wait` grows by twice
// `kItemTime`.
void CxUiStatusPanel::runReward(const CxMahoReward& reward, float* wait) {
    if (!wait) return;
    // Sets the counters back before anything is scheduled, because the item steps count up from
    // these values.
    setCurrentStatus(reward);
    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(eng::DelayTime::create(*wait));
    int animated = 0;
    // Only gains fly in; a kind with nothing gained takes no time.
    const struct {
        // The order of this table is the order in which the kinds are played.
        int32_t amount;
        void (CxUiStatusPanel::*run)(uint32_t);
    } kinds[] = {{reward.ticket, &CxUiStatusPanel::runTicketReward},
                 {reward.coin, &CxUiStatusPanel::runCoinReward},
                 {reward.btally, &CxUiStatusPanel::runBtallyReward},
                 {reward.experience, &CxUiStatusPanel::runExperienceReward}};
    for (const auto& kind : kinds) {
        if (kind.amount <= 0) continue;
        const auto n = static_cast<uint32_t>(kind.amount);
        const auto run = kind.run;
        // The method and amount are captured by value because the loop's variables are gone when
        // the step runs. The sequence runs on this panel, the same object the step calls.
        steps.push_back(eng::CallFunc::create([this, run, n] { (this->*run)(n); }));
        steps.push_back(eng::DelayTime::create(kItemTime));
        ++animated;
    }
    runAction(eng::Sequence::create(steps));
    *wait += kItemTime * static_cast<float>(animated);
}

// The item waits 1.5 seconds at the screen's centre and flies for 1.5 to the landing point. The
// counter changes at 3.0, as the item arrives: from 4 with a gain of 2 it jumps straight to 6.
void CxUiStatusPanel::runItemReward(const char* image, int labelTag, uint32_t from, uint32_t n,
                                    void (CxUiStatusPanel::*setter)(uint32_t)) {
    CCxNodeFactory f;
    eng::Node* item = f.typeSprite(image).pos(activeCentreInPanel()).build(this, 5);
    if (item) {
        item->runAction(
            eng::Sequence::create(eng::DelayTime::create(1.5f),
                                  eng::EaseInOut::create(eng::MoveTo::create(1.5f, kLanding), kEaseRate),
                                  eng::RemoveSelf::create()));
        // A child of the item, drawn behind it, so the endless pulse below ends when the item
        // removes itself.
        eng::Node* halo =
            f.typeSprite("gu_fx_halo01.png").pos(40, 40).color(eng::Color3B(255, 200, 64)).build(item, -1);
        if (halo) {
            // One pulse lasts a second: 0.4 growing to 0.8, then 0.6 growing to 1.8 while fading
            // out.
            halo->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::ScaleTo::create(0.4f, 0.8f),
                eng::Spawn::create(eng::ScaleTo::create(0.6f, 1.8f), eng::FadeTo::create(0.6f, 0)),
                eng::CallFuncN::create([](eng::Node* node) {
                    // The fade leaves the halo invisible; without this reset the next pulses would
                    // not be seen.
                    node->setOpacity(255);
                    node->setScale(0);
                }))));
        }
    }
    // The change of the number runs on the label and not on the item, so the amount is still
    // updated when the item's sprite could not be built.
    if (eng::Node* label = getChildByTag(labelTag)) {
        const uint32_t to = from + n;
        label->runAction(
            eng::Sequence::create(eng::DelayTime::create(3.0f),
                                  eng::CallFunc::create([this, setter, to] { (this->*setter)(to); })));
    }
}

void CxUiStatusPanel::runTicketReward(uint32_t n) {
    // The starting amount is read when this step begins, not when the reward was scheduled.
    runItemReward("gu_ticket_80.png", kTicketLabel, ticket_, n, &CxUiStatusPanel::setTicket);
}

void CxUiStatusPanel::runBtallyReward(uint32_t n) {
    runItemReward("gu_btally_80.png", kBtallyLabel, btally_, n, &CxUiStatusPanel::setBtally);
}

void CxUiStatusPanel::runCoinReward(uint32_t n) {
    // Also keeps the division below from having a zero divisor.
    if (n == 0) return;
    // Coins start 0.2 seconds apart, or closer when there are many, so that all start within 2.5
    // seconds. 5 coins start 0.2 apart and the last lands at 1.8; 100 coins start 0.025 apart and
    // the last lands at about 3.48.
    const float step = std::min(2.5f / static_cast<float>(n), 0.2f);
    const eng::Vec2 centre = activeCentreInPanel();
    eng::Node* label = getChildByTag(kCoinLabel);
    CCxNodeFactory f;
    for (uint32_t i = 0; i < n; ++i) {
        // Four separate random values from -1 to 1: two scatter the start up to 100 around the
        // centre, two scatter the landing up to 32 around the landing point.
        const float r1 = eng::rand_minus1_1(), r2 = eng::rand_minus1_1();
        const float r3 = eng::rand_minus1_1(), r4 = eng::rand_minus1_1();
        const float start = static_cast<float>(i) * step;
        // Built hidden at once and shown at its own start time, so waiting coins do not pile up in
        // view.
        eng::Node* coin = f.typeSprite("gu_coin_64.png")
                              .pos(centre + eng::Vec2(100 * r1, 100 * r2))
                              .visible(false)
                              .build(this, 5);
        if (coin) {
            const eng::Vec2 target(kLanding.x + 32 * r3, kLanding.y + 32 * r4);
            coin->runAction(
                eng::Sequence::create(eng::DelayTime::create(start), eng::Show::create(),
                                      eng::EaseInOut::create(eng::MoveTo::create(1.0f, target), kEaseRate),
                                      eng::RemoveSelf::create()));
        }
        if (label) {
            // Each coin adds one as it lands, 1 second after its start. The step runs on the
            // label, so the count rises by the full n even if a coin's sprite is missing.
            label->runAction(
                eng::Sequence::create(eng::DelayTime::create(start + 1.0f), eng::CallFunc::create([this] {
                                          ++coin_;
                                          updateCoin();
                                      })));
        }
    }
}

// The amount opens as a framed label, rests and flies to the landing point, and then the bar and
// level count up. The two parts run on different nodes and are matched only by their times.
void CxUiStatusPanel::runExperienceReward(uint32_t n) {
    CCxNodeFactoryFrame f;
    f.typeLabelFrame("gu_label_frame9_edge.png", CxUiFont::kNumber, 0)
        .cap_insets(eng::Rect(16, 16, 32, 32))
        .margin(ccx::CCxMargin(2, 2, 20, 20))
        .subcolor(eng::Color3B(160, 0, 120))
        .text(std::to_string(n))
        .pos(activeCentreInPanel())
        .scale_y(0);
    auto* label = f.buildT<ccx::CCxLabelFrame>(this, 5);
    if (label) {
        CCxNodeFactory g;
        label->setIcon(g.typeLabelBMF(CxUiFont::kCaption).text("exp.").build(), 0);
        // The label starts with no height and springs open in 0.3 seconds, rests for 1.0 and flies
        // for 0.7. That makes 2.0, the delay before the bar moves below; change them together.
        label->runAction(eng::Sequence::create(
            eng::EaseBounceOut::create(eng::ScaleTo::create(0.3f, 1.0f)), eng::DelayTime::create(1.0f),
            eng::EaseInOut::create(eng::MoveTo::create(0.7f, kLanding), kEaseRate),
            eng::RemoveSelf::create()));
    }
    if (eng::Node* track = getChildByTag(kBarTrack)) {
        // Both ends are fixed now because `setExperience` overwrites the member at each step.
        // Going from 100 to 150, the halfway step shows 125, and the level and bar are worked out
        // anew from it.
        const uint32_t from = experience_;
        const uint32_t to = experience_ + n;
        track->runAction(eng::Sequence::create(
            eng::DelayTime::create(2.0f),
            eng::ActionFloat::create(1.0f, static_cast<float>(from), static_cast<float>(to),
                                     [this](float value) { setExperience(static_cast<uint32_t>(value)); }),
            // The float steps may round a large total: end on the exact amount.
            eng::CallFunc::create([this, to] { setExperience(to); })));
    }
}

// Slides in, plays the reward and slides out. If the wait is 1 and the gains take d, it enters
// from 1 to 1.5, plays until 1.5 + d, leaves in another 0.5 and is removed; `*wait` ends as 2 + d.
void CxUiStatusPanel::runRewardAndRemove(const CxMahoReward& reward, float* wait) {
    if (!wait) return;
    const float start = *wait;
    // The reward gets its own clock, half a second later, so that its first item starts when the
    // panel has come to rest. The items' start points are converted to panel space then and would
    // be off during the slide.
    float own = start + 0.5f;
    runReward(reward, &own);
    // What `runReward` added to its clock is the time the panel has to stay; it is 0 when nothing
    // was gained.
    const float d = own - (start + 0.5f);
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    setAnchorPoint(eng::Vec2(1, 0.5f));
    const float w = getContentSize().width;
    const float y = screen->getActiveCenterY() + 200;
    // With the anchor on the right side, the panel's width and 20 more put it wholly outside: 300
    // wide at an active right of 1000, it spans 1020 to 1320. At rest its right side is 50 inside
    // that edge.
    const eng::Vec2 outside(screen->getActiveRight() + w + 20, y);
    setPosition(outside);
    // Runs beside the reward's own sequence on the same panel. Removal comes last, after the stay
    // of d has given the reward its time.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(start),
        eng::EaseInOut::create(eng::MoveTo::create(0.5f, eng::Vec2(screen->getActiveRight() - 50, y)),
                               kEaseRate),
        eng::DelayTime::create(d), eng::EaseInOut::create(eng::MoveTo::create(0.5f, outside), kEaseRate),
        eng::RemoveSelf::create()));
    *wait += d + 1.0f;
}
