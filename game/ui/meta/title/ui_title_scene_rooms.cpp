// The title's rooms: the room popups and their buttons, unlocking, starting a game, the bonus coin.
#include "engine/core/log.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/director.h"
#include "engine/scene/transition.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/ui/node_factory_layer.h"
#include "framework/ui/touchable_view.h"
#include "game/match/maho_reward.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/meta/title/ui_room_popup.h"
#include "game/ui/meta/title/ui_title_map_layer.h"
#include "game/ui/meta/title/ui_title_menu_layer.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_pop_label.h"
#include "game/ui/meta/ui_status_panel.h"
#include "game/ui/meta/ui_template.h"
#include "platform/common/platform_access.h"
#include "platform/common/platform_names.h"

namespace {

// The seats of every game the title starts.
constexpr uint32_t kPlayerCount = 4;

void playEffect(const char* path) {
    ccx::CCxAudioManager::ref()->playEffect(path);
}

// What the player reads about a room that cannot start, by `getRoomStartableState`; none for 0.
const char* startMessage(int state) {
    // The null result is the signal `goGame` relies on to let a start go ahead. Any state not
    // named here falls to the general message, so an added state blocks the start until it gets
    // its own case.
    switch (state) {
        case CxMahoGame::kStartable:
            return nullptr;
        case CxMahoGame::kLackCoin:
            return "msg_lack_coin";
        case CxMahoGame::kLackTicket:
            return "msg_lack_ticket";
        case CxMahoGame::kLackBtally:
            return "msg_lack_btally";
        default:
            return "msg_dont_start";
    }
}

}  // namespace

// The common last step of the sliding popups. A caller may add the popup itself, when it wants it
// in the scene before building it, or leave that to this method; the parent check keeps it from
// being added twice.
void CxUiTitleScene::showPopup(ccx::CCxPopupView* popup, uint32_t slide) {
    if (!popup) return;
    if (!popup->getParent()) addChild(popup, kZPopup);
    // The slide must be chosen before `runShow`, which starts the show.
    popup->setFrontActionMode(slide, kSlideTime);
    popup->runShow();
}

// Looks at the scene's direct children and matches any class derived from `CCxPopupView`. A popup
// that is still sliding out counts for as long as it remains a child.
bool CxUiTitleScene::hasPopup() const {
    for (eng::Node* child : getChildren()) {
        if (dynamic_cast<ccx::CCxPopupView*>(child)) return true;
    }
    return false;
}

// --- Room popups -----------------------------------------------------------------------------------

void CxUiTitleScene::showRoom(uint32_t roomId) {
    CxUiRoomPopup* popup = CxUiRoomPopup::create();
    if (!popup) return;
    addChild(popup, kZPopup);
    popup->build(roomId);
    // The first guide needs both conditions: the guide's own room, and progress that is still at
    // the title part of the guide.
    if (roomId == CxUiTitleMapLayer::kGuideRoomId && CxGameEntity::ref()->isGuideOnTitle())
        popup->showFirstGuide();
    popup->setButtonCallback(CxUiTag::kButton, [popup](eng::Ref*) {
        popup->runHide();
        playEffect(kSoundBack);
    });
    popup->setButtonCallback(CxUiRoomPopup::kTagStart, [this, popup, roomId](eng::Ref*) {
        // Hides only when the room could start. On a refusal the popup stays open, and the message
        // appears over it, since the pop label's z 8 is above the popups' 7.
        if (goGame(roomId)) popup->runHide();
        playEffect(kSoundForward);
    });
    popup->setButtonCallback(CxUiRoomPopup::kTagRecord, [this, popup, roomId](eng::Ref*) {
        // Closing the records builds a new room popup rather than bringing this one back, because
        // this one is hidden below. That is why the inner lambda captures `roomId` and not
        // `popup`.
        showRecord(static_cast<int32_t>(roomId), [this, roomId](ccx::CCxPopupView* record) {
            showRoom(roomId);
            record->runHide();
            playEffect(kSoundBack);
        });
        playEffect(kSoundForward);
        popup->runHide();
    });
    showPopup(popup, kSlideRight);
}

void CxUiTitleScene::showRoomLocked(uint32_t roomId) {
    CxUiRoomLockedPopup* popup = CxUiRoomLockedPopup::create();
    if (!popup) return;
    addChild(popup, kZPopup);
    popup->build(roomId);
    popup->setButtonCallback(CxUiTag::kButton, [popup](eng::Ref*) {
        popup->runHide();
        playEffect(kSoundBack);
    });
    // The unlock action is attached only when the progress says that this room can be unlocked
    // now; otherwise the popup offers just its close button's action.
    if (CxGameEntity::ref()->isRoomLockedUnlockable(roomId)) {
        popup->setButtonCallback(CxUiRoomLockedPopup::kTagUnlock, [this, popup, roomId](eng::Ref*) {
            // When the unlock fails nothing changes: the popup stays open and no banner or rebuilt
            // map appears. Everything below may therefore count on the room being open.
            if (!CxGameEntity::ref()->unlockRoom(roomId)) return;
            showRoom(roomId);
            popup->runHide();
            if (eng::Node* banner = CxHelperFx::createRoomUnlocked(roomId)) addChild(banner, kZRoomUnlocked);
            // The same area again: the map is rebuilt in place with the room open.
            if (mapLayer_) createMapLayer(mapLayer_->getAreaId());
        });
    }
    showPopup(popup, kSlideLeft);
}

// --- Games -----------------------------------------------------------------------------------------

bool CxUiTitleScene::goGame(uint32_t roomId) {
    const int state = CxMahoGame::getRoomStartableState(kPlayerCount, roomId);
    if (const char* key = startMessage(state)) {
        // Drops the label left by an earlier press, so repeated presses don't pile messages on
        // each other.
        removeChildByTag(kTagPopLabel);
        showPopLabel(key, kGameMessageOffset);
        return false;
    }
    openMatchScene(roomId);
    return true;
}

// The factory both starts the game and makes the scene, so it is called before anything in the
// title changes. Both false returns leave the map, the menu and `leavingForGame_` untouched, and
// the title remains usable.
bool CxUiTitleScene::openMatchScene(uint32_t roomId) {
    const MatchSceneFactory& factory = matchSceneFactory();
    if (!factory) {
        // A program that links the title without the match screen (a test of the title alone):
        // nothing to open, so the title stays as it is.
        eng::log(eng::LogLevel::kWarning, "title: no match scene is installed; room %u stays closed", roomId);
        return false;
    }
    eng::Scene* scene = factory(roomId);
    if (!scene) return false;
    // The title stays on screen during the 0.3 s fade, which is why its controls are shut off
    // right after this call.
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kGameFadeTime, scene));
    leavingForGame_ = true;
    if (mapLayer_) mapLayer_->setEnabled(false);
    if (menuLayer_) menuLayer_->setEnabled(false);
    ccx::CCxNodeFactoryLayer f;
    // Disabling the map and the menu does not reach an open popup. The blocker at z 9 lies above
    // the popups (7) and the pop label (8) and takes touches and keys, so no second start can be
    // pressed during the fade.
    if (auto* blocker = f.typeTouchable().buildT<ccx::CCxTouchableView>(this, kZBlocker)) {
        blocker->setBlockKeys(true);
        blocker->setTouchListener(true);
    }
    return true;
}

// --- The bonus coin --------------------------------------------------------------------------------

void CxUiTitleScene::onBonusCoin(eng::Ref* sender) {
    // The result is the number of coins gained. Zero means there was nothing to collect, and then
    // the reward, the message and the event are all skipped.
    const int32_t coins = CxGameEntity::ref()->obtainBonusCoin();
    if (coins > 0) {
        CxMahoReward reward;
        reward.coin = coins;
        // `runReward` wants a place for a time, but nothing here waits for it: the message is
        // shown at once.
        float wait = 0;
        if (statusPanel_) statusPanel_->runReward(reward, &wait);
        showPopLabel("msg_found_coin", kBonusMessageOffset, true);
        ccx::CCxPlatformAccess::ref()->sendAnalyticsEvent(ccx::CCxEventGainBonusCoin, "", 0);
    }
    playEffect(kSoundForward);
    // The button goes away even when no coin was gained, so it can't be pressed again. A null
    // sender, or one that is not a node, makes the cast null and is skipped.
    if (auto* button = dynamic_cast<eng::Node*>(sender)) button->setVisible(false);
}
