// The match scene's keys: each presses the button a player would touch, only when it could be
// touched.
#include "engine/menu/menu.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_helpers.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "game/ui/match/table/ui_maho_dish.h"

namespace {

eng::MenuItem* itemIn(eng::Node* node, int tag) {
    return node ? ccx::Node_getChild<eng::MenuItem>(node, tag, ccx::CCxUi::Mode_Deep) : nullptr;
}

}  // namespace

void CxUiMahoScene::attachKeys() {
    keys_ = eng::EventListenerKeyboard::create();
    keys_->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) {
        if (onKeyPressed(key)) event->stopPropagation();
    };
    keys_->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        if (onKeyReleased(key)) event->stopPropagation();
    };
    // At the scene's own place in the drawing order: every child in front (the board's keys,
    // popups, covers) hears a key first.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys_.get(), this);
}

bool CxUiMahoScene::onKeyPressed(eng::KeyCode key) {
    if (leaving_) return false;
    eng::MenuItem* item = nullptr;
    switch (key) {
        case eng::KeyCode::kE:
            item = menu_ ? itemIn(menu_->getDeclarePanel(), CxUiMahoMenu::kTagEuphoria) : nullptr;
            break;
        case eng::KeyCode::kC:
            item = menu_ ? itemIn(menu_->getDeclarePanel(), CxUiMahoMenu::kTagClausa) : nullptr;
            break;
        case eng::KeyCode::kH:
            item = menu_ ? itemIn(menu_->getDeclarePanel(), CxUiMahoMenu::kTagHowto) : nullptr;
            break;
        case eng::KeyCode::kD:
            item = itemIn(dish_, CxUiMahoDish::kTagTrash);
            break;
        case eng::KeyCode::kEnter:
        case eng::KeyCode::kSpace:
            // Looking at the board after a result: back to it.
            item = menu_ && resultPopup_ ? itemIn(menu_->getBackResult(), CxUiMahoMenu::kTagBackToResult)
                                         : nullptr;
            break;
        case eng::KeyCode::kBack: {
            // The leave query, where a touch could reach it: the trash popup's pause button is
            // offered while the dish works and the stock holds koma.
            const CxMahoGameRound* round = game_->getRound();
            escapeHeld_ = ccx::CCxIsItemPressable(itemIn(dish_, CxUiMahoDish::kTagTrash)) && round &&
                          !round->getStock().empty() && !currentPopup_;
            return escapeHeld_;
        }
        default:
            return false;
    }
    return keyPress_.press(key, item);
}

bool CxUiMahoScene::onKeyReleased(eng::KeyCode key) {
    if (key == eng::KeyCode::kBack) {
        if (!escapeHeld_) return false;
        escapeHeld_ = false;
        if (leaving_ || currentPopup_) return true;
        queryGoTitle();
        playSound(kSoundForward);
        return true;
    }
    return keyPress_.release(key);
}
