// The title and the save file: the load-error label and query, the restore from a backup, and the
// store-review question.
#include "engine/menu/menu.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_factory_frame.h"
#include "game/app/helper_locale.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_query_popup.h"
#include "game/ui/meta/ui_template.h"
#include "platform/common/platform_access.h"
#include "platform/common/platform_names.h"

namespace {

using ccx::NodeFactory::BasePos;
using Pos = ccx::NodeFactory::Pos;

const eng::Color3B kErrorColor(232, 32, 64);
constexpr const char* kErrorKey = "msg_write_protect";
const eng::Vec2 kErrorOkAt(170, -50);
constexpr const char* kResetQuery = "doc/ui/ui_query_reset.html";
const eng::Size kResetQuerySize(500, 380);
constexpr const char* kReviewQuery = "doc/ui/ui_query_review.html";
const eng::Size kReviewQuerySize(520, 340);

void playEffect(const char* path) {
    ccx::CCxAudioManager::ref()->playEffect(path);
}

void sendEvent(const char* name) {
    ccx::CCxPlatformAccess::ref()->sendAnalyticsEvent(name, "", 0);
}

}  // namespace

void CxUiTitleScene::showLoadError() {
    ccx::CCxNodeFactoryFrame f;
    // The anchor is the middle of the label's top edge and the base is the top of the active area,
    // so the label hangs 8 below that edge however tall its text makes it.
    f.typeLabelFrame("gu_label_frame9.png", CxUiFont::kText, 20)
        .cap_insets(eng::Rect(16, 16, 32, 32))
        .margin(ccx::CCxMargin(3, 3, 9, 10))
        .basepos(BasePos(Pos::Center, Pos::ActiveMax))
        .pos(0, -8)
        .anchor(0.5f, 1)
        .textres(kErrorKey)
        .subcolor(kErrorColor);
    eng::Node* label = f.build(this, kZLoadError, kTagLoadError);
    if (!label) return;
    ccx::CCxNodeFactory menuFactory;
    // The menu is a child of the label, so removing the label by its tag takes the OK button with
    // it.
    eng::Node* menu = menuFactory.typeMenu().build(label, 0, CxUiTag::kMenu);
    ccx::CCxMenuItemSprite* ok =
        CxUiDesigner::createButton(0, kErrorOkAt, "gu_btn_back.png", kErrorColor, "gu_btn_icon_ok.png", "",
                                   eng::Color3B::WHITE, eng::Vec2::ZERO, false);
    // Without its button the label still stays up as a plain notice.
    if (!menu || !ok) return;
    ok->setCallback([this](eng::Ref*) { showLoadErrorQuery(); });
    menu->addChild(ok, 0, CxUiTag::kButton);
}

void CxUiTitleScene::showLoadErrorQuery() {
    CxUiQueryPopup* popup = CxUiQueryPopup::create();
    if (!popup) return;
    addChild(popup, kZPopup);
    popup->makeView(CxUiQueryPopup::kModeYesNo, kResetQuerySize, CxHelper::getLocalized(kResetQuery), nullptr,
                    nullptr);
    // Set as soon as the question is on its way, before any answer, so a "no" also counts as
    // having been offered. The label's OK button calls this method without looking at the flag, so
    // the player can still ask again.
    CxGameEntity::ref()->loadErrorQueryShown = true;
    // The data is restored before `finishRestart`, because the new title that it opens must be
    // built from the restored progress.
    popup->setButtonCallback(CxUiTag::kYes, [this, popup](eng::Ref*) {
        restoreData();
        removeChildByTag(kTagLoadError);
        playEffect(kSoundForward);
        popup->runHide();
        finishRestart();
    });
    popup->setButtonCallback(CxUiTag::kNo, [popup](eng::Ref*) {
        playEffect(kSoundBack);
        popup->runHide();
    });
    showPopup(popup, kSlideLeft);
}

void CxUiTitleScene::restoreData() {
    CxGameEntity* progress = CxGameEntity::ref();
    // A slot counts only if it exists and also loads. If slot 1 exists but fails to load, slot 3
    // is tried; if that is missing or fails as well, the last branch resets everything. The reset
    // comes last because it gives up the player's progress.
    if (progress->isExistStore(1) && progress->loadBackup(1)) {
        sendEvent(ccx::CCxEventRestoreFromAuto);
    } else if (progress->isExistStore(3) && progress->loadBackup(3)) {
        sendEvent(ccx::CCxEventRestoreFromVerNew);
    } else {
        progress->resetAllDataAndUnProtect();
        sendEvent(ccx::CCxEventResetStore);
    }
}

// The unused float is there to fit the scheduler's callback.
void CxUiTitleScene::showReviewQuery(float) {
    // Never over another dialog: the question waits for a later title.
    if (hasPopup()) return;
    CxUiQueryPopup* popup = CxUiQueryPopup::create();
    if (!popup) return;
    addChild(popup, kZPopup);
    // This mode has a third answer. "Yes" records the review as shown and "never" records it as
    // denied, while "no" records nothing and leaves the review state as it was.
    popup->makeView(CxUiQueryPopup::kModeNever, kReviewQuerySize, CxHelper::getLocalized(kReviewQuery),
                    nullptr, nullptr);
    popup->setButtonCallback(CxUiTag::kYes, [this, popup](eng::Ref*) {
        // Recorded before the page is opened, so the answer counts even where `openWeb` can only
        // show its notice.
        CxGameEntity::ref()->setShownReview();
        openWeb(ccx::CCxSelfReview);
        playEffect(kSoundForward);
        popup->runHide();
    });
    popup->setButtonCallback(CxUiTag::kNo, [popup](eng::Ref*) {
        playEffect(kSoundBack);
        popup->runHide();
    });
    popup->setButtonCallback(CxUiQueryPopup::kTagNever, [popup](eng::Ref*) {
        CxGameEntity::ref()->setDeniedReview();
        playEffect(kSoundBack);
        popup->runHide();
    });
    showPopup(popup, kSlideLeft);
}
