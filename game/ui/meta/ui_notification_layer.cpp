// The notification layer and its reward panel.
#include "game/ui/meta/ui_notification_layer.h"

#include "engine/core/ref.h"
#include "engine/scene/director.h"
#include "game/ui/meta/ui_status_panel.h"

CxUiNotificationLayer* CxUiNotificationLayer::create() {
    return eng::createAutoreleased<CxUiNotificationLayer>();
}

CxUiNotificationLayer* CxUiNotificationLayer::ref() {
    return dynamic_cast<CxUiNotificationLayer*>(eng::Director::getInstance()->getNotificationNode());
}

void CxUiNotificationLayer::showReward(const CxMahoReward& reward, float* wait) {
    cancelReward();
    // A panel without its slide would stay in the corner for good: none without a wait time.
    if (!wait) return;
    CxUiStatusPanel* panel = CxUiStatusPanel::create();
    if (!panel) return;
    panel->runRewardAndRemove(reward, wait);
    addChild(panel, 0, kPanelTag);
}

void CxUiNotificationLayer::cancelReward() {
    while (getChildByTag(kPanelTag)) removeChildByTag(kPanelTag, true);
}
