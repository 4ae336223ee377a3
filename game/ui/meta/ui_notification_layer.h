// The layer drawn above every scene, through which any screen shows a reward in a status panel.
#pragma once

#include "engine/scene/scene.h"
#include "game/match/maho_reward.h"

/// Installed once as the director's notification node. Its status panel (child tag 0) slides in
/// from the right, plays a reward and leaves again; a new reward replaces a running one at once.
class CxUiNotificationLayer : public eng::Layer {
  public:
    /// The tag of the reward panel among the layer's children.
    static constexpr int kPanelTag = 0;

    static CxUiNotificationLayer* create();
    /// The director's notification node when it is one of these, else none.
    static CxUiNotificationLayer* ref();

    /// Replaces any running reward by a new panel playing this one after the wait time (which
    /// grows by the panel's whole time). Without a wait time no panel is shown.
    void showReward(const CxMahoReward& reward, float* wait);
    /// Removes the running reward panel, if any.
    void cancelReward();
};
