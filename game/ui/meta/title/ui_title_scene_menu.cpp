// The title's menu: records, the help book, settings, the about box, the ranking and quitting.
#include "engine/menu/menu.h"
#include "engine/scene/director.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/ui/key_press.h"
#include "game/app/helper_locale.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/title/ui_title_about_popup.h"
#include "game/ui/meta/title/ui_title_menu_layer.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "game/ui/meta/ui_config_popup.h"
#include "game/ui/meta/ui_doc_view_popup.h"
#include "game/ui/meta/ui_query_popup.h"
#include "game/ui/meta/ui_record_popup.h"
#include "game/ui/meta/ui_template.h"
#include "platform/common/platform_access.h"
#include "platform/common/platform_names.h"
#include "platform/game/helper_platform.h"

namespace {

constexpr const char* kHelpBook = "doc/howto/doc.book";
constexpr const char* kHelpIndex = "doc/howto/doc_index.html";
constexpr const char* kHelpHome = "doc/howto/doc_home.html";
const eng::Size kHelpSize(580, 720);
constexpr const char* kQuitQuery = "doc/ui/ui_query_finish.html";
const eng::Size kQuitQuerySize(500, 280);

void playEffect(const char* path) {
    ccx::CCxAudioManager::ref()->playEffect(path);
}

}  // namespace

void CxUiTitleScene::createMenuLayer() {
    // The layer is made once; a second call returns here, so its buttons and the Escape key are
    // not wired twice.
    if (menuLayer_) return;
    menuLayer_ = CxUiTitleMenuLayer::create();
    if (!menuLayer_) return;
    addChild(menuLayer_, kZMenu, kTagMenuLayer);
    menuLayer_->setButtonCallback(CxUiTitleMenuLayer::kTagRecord, [this](eng::Ref*) {
        showRecord(0);
        playEffect(kSoundForward);
    });
    menuLayer_->setButtonCallback(CxUiTitleMenuLayer::kTagHowto, [this](eng::Ref*) {
        showHelp();
        playEffect(kSoundForward);
    });
    menuLayer_->setButtonCallback(CxUiTitleMenuLayer::kTagConfig, [this](eng::Ref*) {
        showConfig();
        playEffect(kSoundForward);
    });
    menuLayer_->setButtonCallback(CxUiTitleMenuLayer::kTagAbout, [this](eng::Ref*) {
        showAbout();
        playEffect(kSoundForward);
    });
    menuLayer_->setButtonCallback(CxUiTitleMenuLayer::kTagRanking, [this](eng::Ref*) {
        showRanking();
        playEffect(kSoundForward);
    });
    menuLayer_->setButtonCallback(CxUiTitleMenuLayer::kTagQuit, [this](eng::Ref*) {
        showQuitQuery();
        playEffect(kSoundForward);
    });
    // Escape presses the quit button, heard behind every popup and cover of the scene.
    if (eng::Menu* menu = menuLayer_->getMenu()) {
        // If the layer has no menu, or no menu item under this tag, the Escape key is simply not
        // attached and the rest of the menu still works.
        if (auto* quit = dynamic_cast<eng::MenuItem*>(menu->getChildByTag(CxUiTitleMenuLayer::kTagQuit))) {
            ccx::CCxBackKey::attach(this, quit);
        }
    }
}

// Serves three callers: the record button and the ranking fallback pass 0 and no `onClose`, while
// a room popup passes its room and an `onClose` that brings the room back.
void CxUiTitleScene::showRecord(int32_t roomId, std::function<void(ccx::CCxPopupView*)> onClose) {
    CxUiRecordPopup* popup = CxUiRecordPopup::create();
    if (!popup) return;
    addChild(popup, kZPopup);
    popup->build(roomId);
    // Set after `build`, so this action takes the place of the close button's own. The lambda
    // keeps its own copy of `onClose`, because the parameter is gone by the time the button is
    // pressed.
    if (onClose) {
        popup->setButtonCallback(CxUiTag::kButton, [popup, onClose](eng::Ref*) { onClose(popup); });
    }
    showPopup(popup, kSlideLeft);
}

// Calls `runShow` itself instead of going through `showPopup`, so the help window gets no slide
// mode from the scene.
void CxUiTitleScene::showHelp() {
    CxUiDocViewPopup* popup = CxUiDocViewPopup::create();
    if (!popup) return;
    // The window size and the documents are set before the popup joins the scene and is shown. The
    // index and home pages go through `getLocalized`; the book path is handed over as it stands.
    popup->windowStyle.size = kHelpSize;
    popup->bookFile = kHelpBook;
    popup->indexDocument = CxHelper::getLocalized(kHelpIndex);
    popup->setDocumentWithFile(CxHelper::getLocalized(kHelpHome));
    addChild(popup, kZPopup);
    popup->runShow();
}

void CxUiTitleScene::showConfig() {
    CxUiConfigPopup* popup = CxUiConfigPopup::create();
    if (!popup) return;
    addChild(popup, kZPopup);
    popup->build();
    showPopup(popup, kSlideLeft);
}

// Unlike the other popups here, this one is not added to the scene first: `showPopup` sees that it
// has no parent and adds it at `kZPopup`.
void CxUiTitleScene::showAbout() {
    CxUiTitleAboutPopup* popup = CxUiTitleAboutPopup::create();
    if (!popup) return;
    // The order of the arguments matters: application version, then the rules version, then the
    // version of the loaded game data.
    const std::string text = CxUiTitleAboutPopup::getVersionText(
        ccx::CCxPlatformAccess::ref()->getAppVersion(), kCoreVersion, CxGameEntity::ref()->getDataVersion());
    popup->build(text);
    popup->linkCallback = [this](const std::string& url) { onAboutLink(url); };
    showPopup(popup, kSlideLeft);
}

void CxUiTitleScene::onAboutLink(const std::string& url) {
    // One link value is handled inside the game and leads to the ranking; every other address goes
    // to `openWeb`. The sound follows in both cases.
    if (url == ccx::CCxSelfRanking) {
        showRanking();
    } else {
        openWeb(url);
    }
    playEffect(kSoundForward);
}

void CxUiTitleScene::showRanking() {
    // A platform without leaderboards (the desktop) gets the player's own records instead.
    if (!CxHelper::showRanking()) showRecord(0);
}

void CxUiTitleScene::openWeb(const std::string& url) {
    // A false result means that no page was opened, so the player gets a notice at the active
    // centre (offset 0) instead of a button that seems dead.
    if (!CxHelper::openWeb(url)) showPopLabel(CxHelper::kNoStoreKey, 0);
}

void CxUiTitleScene::showQuitQuery() {
    CxUiQueryPopup* popup = CxUiQueryPopup::create();
    if (!popup) return;
    addChild(popup, kZPopup);
    popup->makeView(CxUiQueryPopup::kModeYesNo, kQuitQuerySize, CxHelper::getLocalized(kQuitQuery), nullptr,
                    nullptr);
    // The cover and the gate come first, so the title can't be used while it ends. The save is
    // requested before `finishApplication`, because nothing after that call may get to run. The
    // popup is not hidden here; it stays under the cover.
    popup->setButtonCallback(CxUiTag::kYes, [this](eng::Ref*) {
        playEffect(kSoundBack);
        finishRestart();
        CxGameEntity::ref()->save(0);
        ccx::CCxPlatformAccess::ref()->finishApplication();
    });
    popup->setButtonCallback(CxUiTag::kNo, [popup](eng::Ref*) {
        playEffect(kSoundBack);
        popup->runHide();
    });
    // Slides from the right, while the records, settings and about popups use the left.
    showPopup(popup, kSlideRight);
}
