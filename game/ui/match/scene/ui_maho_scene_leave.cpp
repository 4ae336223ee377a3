// Leaving the match scene for the award or the title, and sharing a round's result.
#include "engine/scene/director.h"
#include "engine/scene/transition.h"
#include "framework/ui/touchable_view.h"
#include "game/app/share/helper_sns.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/record/game_record_writer.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "game/ui/match/table/ui_maho_dish.h"
#include "game/ui/meta/award/ui_award_scene.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "platform/common/platform_access.h"

namespace {

// Length in seconds of the fade that leaveTo gives to the scene change.
constexpr float kFade = 0.3f;
// The share's notice: a ribbon from the left, below the board's middle, for a while.
constexpr float kNoticeFontSize = 28;
constexpr float kNoticeOffset = -300;
constexpr float kNoticeTime = 5.0f;

}  // namespace

// Shared last step of goAward and goTitle. The scene is switched off and covered before the
// replacement starts, because it stays on screen while the fade runs and a tap or key could
// otherwise still reach the game.
void CxUiMahoScene::leaveTo(eng::Scene* next) {
    setEnabled(false);
    ccx::CCxTouchableView* cover = ccx::CCxTouchableView::create();
    if (cover) {
        cover->setName("leave_cover");
        cover->setBlockKeys(true);
        cover->setTouchListener(true);
        addChild(cover, kZCover);
    }
    if (next) eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFade, next));
}

// Ends the game if that has not happened yet, saves, then hands over to the award scene. The order
// matters: endGame comes before the recorder and the save, so both work on the finished game.
void CxUiMahoScene::goAward() {
    // leaving_ is shared with goTitle and showResult: the first exit taken wins, and a later call
    // of either exit or a late result popup does nothing.
    if (leaving_) return;
    leaving_ = true;
    // gameEnded_ keeps endGame and the recorder's closing call from running a second time for the
    // same game.
    if (!gameEnded_) {
        gameEnded_ = true;
        game_->endGame();
        if (CxGameRecordWriter* writer = getRecorder()) writer->onGameEnded(*game_, *CxGameEntity::ref());
    }
    CxGameEntity::ref()->save(0);
    if (const CxMahoRoom::Room* room = CxMahoRoom::getWithId(game_->getRoomId()))
        ccx::CCxPlatformAccess::ref()->sendAnalyticsEvent("room_award", "room", room->key);
    CxUiAwardScene* award = CxUiAwardScene::create();
    if (award) award->showAward(game_.get());
    leaveTo(award);
}

// Takes the same leaving_ guard as goAward, so pressing Yes twice in the leave query starts one
// transition.
void CxUiMahoScene::goTitle() {
    if (leaving_) return;
    leaving_ = true;
    // The game is abandoned here: no ranking, no further save.
    CxUiTitleScene* title = CxUiTitleScene::create();
    if (title) title->showGateSplash(1, 1);
    leaveTo(title);
}

// Strips the screen down to the round's result, shares it, then puts the pieces back. The hiding
// has to surround the share call, and the notice is added last so that it is not on screen during
// that call.
void CxUiMahoScene::sendMsgOnRoundResult(const std::string& key) {
    if (board_) board_->setScreenShotMode(true);
    if (menu_) menu_->setScreenShotMode(true);
    if (dish_) dish_->setVisible(false);
    if (overDecor_) overDecor_->setVisible(false);
    eng::Node* notification = eng::Director::getInstance()->getNotificationNode();
    // Remembered because the notification node may already be hidden; it gets its former state
    // back instead of being forced visible.
    const bool notificationShown = notification && notification->isVisible();
    if (notification) notification->setVisible(false);
    const CxHelperSns::Result result = CxHelperSns::sendMsgOnRoundResult(key, *game_);
    if (board_) board_->setScreenShotMode(false);
    if (menu_) menu_->setScreenShotMode(false);
    if (dish_) dish_->setVisible(true);
    if (overDecor_) overDecor_->setVisible(true);
    if (notification) notification->setVisible(notificationShown);
    const std::string notice = result.getNoticeText();
    // An empty text means there is nothing to tell the player, so no ribbon appears.
    if (!notice.empty())
        showMessage(notice, true, kNoticeFontSize, ccx::CCxMargin(), kNoticeOffset, 0.2f, kNoticeTime,
                    kZMessage);
}
