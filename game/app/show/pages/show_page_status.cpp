// Gallery pages of the status panel: "status" (at rest, where the title stands it), "status_reward"
// (playing a reward over and over) and "notification" (the notification layer's reward above the
// page).
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "game/app/show/pages/show_page_scene.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_reward.h"
#include "game/progress/game_entity.h"
#include "game/progress/game_entity_base.h"
#include "game/ui/meta/ui_notification_layer.h"
#include "game/ui/meta/ui_status_panel.h"

namespace {

// Where the title stands the panel: on the bottom of the active area, centred.
CxUiStatusPanel* addPanel(CxShowPageScene* page) {
    CxUiStatusPanel* panel = CxUiStatusPanel::create();
    if (!panel) return nullptr;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    panel->setAnchorPoint(eng::Vec2(0.5f, 0));
    panel->setPosition(screen->getActiveCenterX(), screen->getActiveBottom());
    panel->setName("status_panel");
    page->addChild(panel, 5);
    return panel;
}

// A reward of every kind whose experience carries the shown level over one boundary: before it
// the player stood 1 000 short of the present level.
CxMahoReward demoReward() {
    CxMahoReward reward;
    reward.ticket = 2;
    reward.coin = 12;
    reward.btally = 1;
    const uint32_t own = static_cast<uint32_t>(CxGameEntity::ref()->getItemOwn(kGameItemExperience));
    const uint32_t level = CxGameEntityBase::getLevel(own);
    uint32_t start = own;
    while (start > 0 && CxGameEntityBase::getLevel(start - 1) == level) --start;
    reward.experience = static_cast<int32_t>(own - (start > 1000 ? start - 1000 : 0));
    return reward;
}

std::string describe(const CxMahoReward& reward) {
    return "reward: " + std::to_string(reward.ticket) + " tickets, " + std::to_string(reward.coin) +
           " coins, " + std::to_string(reward.btally) + " btally, " + std::to_string(reward.experience) +
           " experience";
}

eng::Scene* buildStatusPage() {
    CxShowPageScene* page = CxShowPageScene::create("status panel");
    if (!page) return nullptr;
    addPanel(page);
    page->addNote("the player's area, coins, btally, tickets, level and experience still needed",
                  eng::Vec2(ccx::CCxScreenUtils::ref()->getActiveCenterX(), page->getCaptionY() - 40),
                  {0.5f, 0.5f}, 16);
    return page;
}

// Starts at 0.5 s, takes 3.5 s per kind, and starts again 3 s after it ended.
constexpr float kRewardStart = 0.5f;
constexpr float kPause = 3.0f;

void playReward(CxUiStatusPanel* panel, const CxMahoReward& reward) {
    float wait = kRewardStart;
    panel->runReward(reward, &wait);
    panel->runAction(
        eng::Sequence::create(eng::DelayTime::create(wait + kPause),
                              eng::CallFunc::create([panel, reward] { playReward(panel, reward); })));
}

eng::Scene* buildStatusRewardPage() {
    CxShowPageScene* page = CxShowPageScene::create("status panel: a reward");
    if (!page) return nullptr;
    CxUiStatusPanel* panel = addPanel(page);
    if (!panel) return page;
    const CxMahoReward reward = demoReward();
    playReward(panel, reward);
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    page->addNote(describe(reward), eng::Vec2(screen->getActiveCenterX(), page->getCaptionY() - 40),
                  {0.5f, 0.5f}, 16);
    page->addNote("from 0.5 s: tickets, coins, btally, experience, 3.5 s each; again 3 s after",
                  eng::Vec2(screen->getActiveCenterX(), page->getCaptionY() - 66), {0.5f, 0.5f}, 16);
    return page;
}

// The notification layer shows the reward above whatever scene runs; this page only starts it,
// again each time the panel has left, and stops it when the page goes.
class CxShowNotificationPage : public CxShowPageScene {
  public:
    static CxShowNotificationPage* create() { return eng::createAutoreleased<CxShowNotificationPage>(); }
    using CxShowPageScene::init;
    bool init() override {
        if (!CxShowPageScene::init("notification layer: a reward")) return false;
        reward_ = demoReward();
        addNote(describe(reward_),
                eng::Vec2(ccx::CCxScreenUtils::ref()->getActiveCenterX(), getCaptionY() - 40), {0.5f, 0.5f},
                16);
        addNote("the panel slides in from the right, plays the reward and leaves; again 2 s after",
                eng::Vec2(ccx::CCxScreenUtils::ref()->getActiveCenterX(), getCaptionY() - 66), {0.5f, 0.5f},
                16);
        return true;
    }
    void onEnter() override {
        CxShowPageScene::onEnter();
        play();
    }
    void onExit() override {
        stopAllActions();
        if (CxUiNotificationLayer* layer = CxUiNotificationLayer::ref()) layer->cancelReward();
        CxShowPageScene::onExit();
    }

  private:
    void play() {
        CxUiNotificationLayer* layer = CxUiNotificationLayer::ref();
        if (!layer) return;
        float wait = 0.0f;
        layer->showReward(reward_, &wait);
        runAction(eng::Sequence::create(eng::DelayTime::create(wait + 2.0f),
                                        eng::CallFunc::create([this] { play(); })));
    }

    CxMahoReward reward_;
};

const CxShowPageRegistration kStatusPage{
    {"status", "the status panel at rest, standing on the bottom of the active area", buildStatusPage}};
const CxShowPageRegistration kStatusRewardPage{
    {"status_reward", "the status panel playing a reward of every kind, over and over",
     buildStatusRewardPage}};
const CxShowPageRegistration kNotificationPage{
    {"notification", "the notification layer's reward: a panel sliding in above the page",
     [] { return static_cast<eng::Scene*>(CxShowNotificationPage::create()); }}};

}  // namespace
