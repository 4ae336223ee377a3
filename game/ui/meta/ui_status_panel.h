// The status panel: the area's name, the player's coins, tickets, btally, level and experience,
// and the animation of a reward flying into it.
#pragma once

#include <cstdint>

#include "engine/sprite/sprite.h"
#include "game/match/maho_reward.h"

/// A sprite "cu_panel_status.png" with its counters. The amounts shown follow the progress but
/// lag behind it while a reward plays: `setCurrentStatus(reward)` shows the amounts before the
/// reward, and `runReward` raises them as the reward's items land.
class CxUiStatusPanel : public eng::Sprite {
  public:
    /// Children, all at the places and in the looks of the house's panel.
    enum Tag : int {
        kAreaName = 11000,
        kCoinIcon = 11001,
        kCoinLabel = 11002,
        kTicketIcon = 11003,
        kTicketLabel = 11004,
        kBtallyIcon = 11005,
        kBtallyLabel = 11006,
        kLevelLabel = 11007,
        kNextLabel = 11008,
        kBarTrack = 11009,
        kBarInner = 11010,
    };
    /// Seconds each animated kind of a reward takes.
    static constexpr float kItemTime = 3.5f;

    /// None when the panel's frame is not loaded.
    static CxUiStatusPanel* create();
    using eng::Sprite::init;
    bool init() override;

    /// Each amount shown = the progress's amount less the reward's (the state before the reward
    /// was gained), then every counter and the area name are updated.
    void setCurrentStatus(const CxMahoReward& reward);
    void setCurrentStatus() { setCurrentStatus(CxMahoReward()); }

    void setCoin(uint32_t n);
    void setTicket(uint32_t n);
    void setBtally(uint32_t n);
    void setExperience(uint32_t n);
    uint32_t getCoin() const { return coin_; }
    uint32_t getTicket() const { return ticket_; }
    uint32_t getBtally() const { return btally_; }
    uint32_t getExperience() const { return experience_; }

    void updateCoin();
    void updateTicket();
    void updateBtally();
    /// The level, the experience still needed and the bar's filled part.
    void updateExperience();
    /// The current area's name, when the current area id names one.
    void updateAreaName();

    /// Shows the amounts before the reward, then after the wait time plays, in order, tickets,
    /// coins, btally and experience (3.5 s each kind that is not 0). The wait time grows by the
    /// time the reward takes. Nothing without a wait time.
    void runReward(const CxMahoReward& reward, float* wait);
    /// Slides the panel in from the right of the active area after the wait time, plays the
    /// reward, slides it out and removes it. The wait time grows by the reward's time plus 1 s.
    void runRewardAndRemove(const CxMahoReward& reward, float* wait);

  private:
    void runItemReward(const char* image, int labelTag, uint32_t from, uint32_t n,
                       void (CxUiStatusPanel::*setter)(uint32_t));
    void runTicketReward(uint32_t n);
    void runCoinReward(uint32_t n);
    void runBtallyReward(uint32_t n);
    void runExperienceReward(uint32_t n);
    /// The active area's centre in the panel's space.
    eng::Vec2 activeCentreInPanel() const;
    void lineUp(int iconTag, int labelTag, const eng::Vec2& centre);

    uint32_t coin_ = 0;
    uint32_t ticket_ = 0;
    uint32_t btally_ = 0;
    uint32_t experience_ = 0;
};
