// The match scene's popups: the current one, the music under them, the help book, the trash, the
// declaration and leave queries, and the result with its help.
#include <string>

#include "framework/app/audio/audio_manager.h"
#include "framework/doc/doc_view.h"
#include "game/app/helper_locale.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/popup/ui_maho_result_popup.h"
#include "game/ui/match/popup/ui_maho_trash_popup.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "game/ui/meta/ui_doc_view_popup.h"
#include "game/ui/meta/ui_notification_layer.h"
#include "game/ui/meta/ui_query_popup.h"
#include "game/ui/meta/ui_template.h"
#include "platform/common/platform_access.h"

namespace {

// Used by both help popups, the one opened from the match and the one over the result.
const eng::Size kHelpSize(580, 720);
const eng::Size kDeclareQuerySize(560, 480);
const eng::Size kLeaveQuerySize(500, 330);
constexpr float kSlide = 0.3f;
// In from and out to the right; in from and out to the left.
constexpr ccx::CCxPopupView::ActionMode kFromRight{4};
constexpr ccx::CCxPopupView::ActionMode kFromLeft{327684};

}  // namespace

// Called when a popup opens. No count of open popups is kept: dimMusic and restoreMusic both pass
// a fixed volume, so a single restoreMusic is enough after several dims. Without current music it
// does nothing.
void CxUiMahoScene::dimMusic() {
    if (ccx::CCxAudio* music = ccx::CCxAudioManager::ref()->getMusic())
        music->setFadeVolume(kDimFade, kDimVolume, true);
}

void CxUiMahoScene::restoreMusic() {
    if (ccx::CCxAudio* music = ccx::CCxAudioManager::ref()->getMusic())
        music->setFadeVolume(kDimFade, 1.0f, true);
}

// Makes a popup the current one after hiding the one before it, so the scene tracks one popup at a
// time. The popup must already be a child of the scene, as the callers here see to. Passing null
// just hides the current popup.
void CxUiMahoScene::runShowPopup(CxUiWindowPopup* popup) {
    runHidePopup();
    if (!popup) return;
    popup->runShow();
    currentPopup_ = popup;
}

// currentPopup_ is cleared before runHide, because a popup's event handler may itself call
// runShowPopup. The help over the result does so when its hiding starts; were the old pointer
// still set, that popup would be hidden again or the new pointer overwritten.
void CxUiMahoScene::runHidePopup() {
    CxUiWindowPopup* popup = currentPopup_;
    if (!popup) return;
    currentPopup_ = nullptr;
    popup->runHide();
}

// Dims the music and attaches the popup, but does not show it. Callers set the button callbacks
// next and then call runShowPopup.
void CxUiMahoScene::addPopup(CxUiWindowPopup* popup, int z) {
    dimMusic();
    addChild(popup, z);
}

// Opens the help book at the given page. With remember set, the page on view when the popup has
// hidden is kept in helpPage_; the trash's how-to button passes false and so leaves helpPage_ as
// it was.
void CxUiMahoScene::showDocument(const std::string& path, bool remember) {
    dimMusic();
    playSound(kSoundForward);
    CxUiDocViewPopup* help = CxUiDocViewPopup::create();
    if (!help) return;
    help->windowStyle.size = kHelpSize;
    help->windowStyle.actionMode = kFromRight;
    help->bookFile = kHelpBook;
    help->indexDocument = CxHelper::getLocalized(kHelpIndex);
    help->setDocumentWithFile(path);
    help->setFrontActionMode(kFromRight, kSlide);
    help->setName("help");
    addChild(help, kZPopup);
    // The work waits for the hidden event, so it is done whether the popup was closed by its own
    // controls or by runHidePopup.
    help->setEventCallback([this, remember](ccx::CCxPopupView* sender, int code) {
        if (code != ccx::CCxPopupView::kEventHidden) return;
        auto* popup = static_cast<CxUiDocViewPopup*>(sender);
        // Another popup may have become current while this one was sliding out, so the pointer is
        // cleared just when it still refers to this one.
        if (currentPopup_ == popup) currentPopup_ = nullptr;
        restoreMusic();
        if (remember && popup->getDocView() && !popup->getDocView()->getCurrentUrl().empty())
            helpPage_ = popup->getDocView()->getCurrentUrl();
    });
    // Also hides the popup it was opened from, for example the trash.
    runShowPopup(help);
}

// Shows the trash built from the running game. Its buttons either close it, or replace it with the
// help book or the leave query through runShowPopup.
void CxUiMahoScene::showTrash() {
    CxUiMahoTrashPopup* trash = CxUiMahoTrashPopup::create();
    if (!trash) return;
    dimMusic();
    playSound(kSoundForward);
    trash->build(game_.get());
    trash->setName("trash");
    addChild(trash, kZPopup);
    trash->setButtonCallback(CxUiTag::kButton, [this](eng::Ref*) {
        runHidePopup();
        restoreMusic();
        playSound(kSoundBack);
    });
    // No hiding or music change is needed here: showDocument replaces the trash, and the music
    // comes back when the help has hidden.
    trash->setButtonCallback(CxUiMahoTrashPopup::kTagHowto, [this](eng::Ref*) {
        showDocument(CxHelper::getLocalized("doc/howto/doc_rule.html"), false);
    });
    // The leave query takes the trash's place; answering No there closes the query and restores
    // the music, without bringing the trash back.
    trash->setButtonCallback(CxUiMahoTrashPopup::kTagPause, [this](eng::Ref*) {
        queryGoTitle();
        playSound(kSoundForward);
    });
    trash->setFrontActionMode(kFromLeft, kSlide);
    runShowPopup(trash);
}

// Supplies the text, the node name and the action for Yes; queryDeclaration does the rest. Nothing
// is declared until the player confirms.
void CxUiMahoScene::queryEuphoria() {
    queryDeclaration("doc/ui/ui_query_euphoria_base.html", "query_euphoria", [this] { setEuphoria(); });
}

void CxUiMahoScene::queryClausa() {
    queryDeclaration("doc/ui/ui_query_clausa_base.html", "query_clausa", [this] { setClausa(); });
}

// Builds the yes/no popup shared by both declarations. The document path is localized here, so
// callers pass the plain one.
void CxUiMahoScene::queryDeclaration(const char* document, const char* name,
                                     const std::function<void()>& declare) {
    CxUiQueryPopup* query = CxUiQueryPopup::create();
    if (!query) return;
    query->windowStyle.actionMode = kFromLeft;
    query->makeView(CxUiQueryPopup::kModeYesNo, kDeclareQuerySize, CxHelper::getLocalized(document), nullptr,
                    nullptr);
    query->setScrollBarAutoHide(true);
    query->setFrontActionMode(kFromLeft, kSlide);
    query->setName(name);
    addPopup(query, kZPopup);
    // The capture copies the function object behind the reference. This is needed because the
    // button is pressed long after queryDeclaration has returned and the caller's temporary is
    // gone.
    query->setButtonCallback(CxUiTag::kYes, [this, declare](eng::Ref*) {
        declare();
        runHidePopup();
        playSound(kSoundForward);
        restoreMusic();
    });
    // Closes the query without calling declare, so the game goes on undeclared.
    query->setButtonCallback(CxUiTag::kNo, [this](eng::Ref*) {
        runHidePopup();
        playSound(kSoundBack);
        restoreMusic();
    });
    runShowPopup(query);
}

// Asks before the match is abandoned. Yes runs goTitle, which neither ends nor saves the game; No
// returns to the match.
void CxUiMahoScene::queryGoTitle() {
    CxUiQueryPopup* query = CxUiQueryPopup::create();
    if (!query) return;
    query->windowStyle.actionMode = kFromRight;
    query->makeView(CxUiQueryPopup::kModeYesNo, kLeaveQuerySize,
                    CxHelper::getLocalized("doc/ui/ui_query_go_title.html"), nullptr, nullptr);
    query->setFrontActionMode(kFromRight, kSlide);
    query->setName("query_go_title");
    query->setEventCallback([](ccx::CCxPopupView*, int) {});
    if (ccx::CCxDocView* view = query->getDocView()) {
        // Of the links in the text, just the store one is passed on to the platform; for any other
        // URL the callback does nothing but return false.
        view->linkCallback = [](const std::string& url) {
            if (url == "self://store") ccx::CCxPlatformAccess::ref()->showWeb(url);
            return false;
        };
    }
    addPopup(query, kZPopup);
    // Unlike No, this does not restore the music, since the scene is being left.
    query->setButtonCallback(CxUiTag::kYes, [this](eng::Ref*) {
        goTitle();
        runHidePopup();
        playSound(kSoundForward);
    });
    query->setButtonCallback(CxUiTag::kNo, [this](eng::Ref*) {
        runHidePopup();
        playSound(kSoundBack);
        restoreMusic();
    });
    runShowPopup(query);
}

// Shows the round's result and keeps it in resultPopup_ until Next, so that it can be hidden to
// look at the board or read the help and then shown again. Nothing is shown once the scene is
// being left.
void CxUiMahoScene::showResult() {
    if (leaving_) return;
    CxUiMahoResultPopup* result = CxUiMahoResultPopup::create();
    if (!result) return;
    // Hiding must not remove this popup, because resultPopup_ still points to it and it is shown
    // again later.
    result->removeWhenHidden = false;
    result->build(game_.get());
    resultPopup_ = result;
    result->setName("result");
    addChild(result, kZPopup, kTagResultPopup);
    // Hides the result but keeps it, and has the menu offer the way back to it. The check ignores
    // a press that arrives after Next has given the popup up.
    result->setButtonCallback(CxUiMahoResultPopup::kTagWatch, [this](eng::Ref*) {
        if (!resultPopup_) return;
        runHidePopup();
        if (menu_) menu_->runShowBackResult(true);
        playSound(kSoundBack);
    });
    result->setButtonCallback(CxUiMahoResultPopup::kTagHowto, [this](eng::Ref*) {
        showDocumentOnResult();
        playSound(kSoundForward);
    });
    result->setButtonCallback(CxUiMahoResultPopup::kTagNext, [this](eng::Ref*) {
        if (CxUiNotificationLayer* layer = CxUiNotificationLayer::ref()) layer->cancelReward();
        // In a game of 4 rounds, Next on round 4 goes to the award, while on round 3 it drops the
        // popup and starts another round.
        if (game_->getRoundNo() == game_->getRounds()) {
            goAward();
        } else {
            if (resultPopup_) {
                // Removal is switched on before the hide, so this time the popup goes for good.
                // resultPopup_ is cleared first too, which stops a closing help popup from showing
                // it again.
                resultPopup_->removeWhenHidden = true;
                resultPopup_ = nullptr;
                runHidePopup();
            }
            startRound();
        }
        playSound(kSoundForward);
    });
    runShowPopup(result);
}

// Opens the help in front of the result. runShowPopup hides the result as the current popup, and
// the callback set here shows it again when the help closes.
void CxUiMahoScene::showDocumentOnResult() {
    CxUiDocViewPopup* help = CxUiDocViewPopup::create();
    if (!help) return;
    help->windowStyle.size = kHelpSize;
    help->windowStyle.actionMode = kFromLeft;
    help->bookFile = kHelpBook;
    help->indexDocument = CxHelper::getLocalized(kHelpIndex);
    // The page anchor is appended after localizing, so getLocalized receives a plain file path.
    help->setDocumentWithFile(CxHelper::getLocalized("doc/howto/doc_opes.html") + "#page2");
    help->setFrontActionMode(kFromLeft, kSlide);
    help->setName("help_on_result");
    addChild(help, kZPopupOnResult);
    help->setEventCallback([this](ccx::CCxPopupView* sender, int code) {
        // Reacts to the start of the hiding, not its end, so the result slides back in while the
        // help slides out.
        if (code != ccx::CCxPopupView::kEventHideStarted) return;
        if (currentPopup_ == sender) currentPopup_ = nullptr;
        if (resultPopup_) runShowPopup(resultPopup_);
    });
    runShowPopup(help);
    if (resultPopup_) resultPopup_->setEventCallback([](ccx::CCxPopupView*, int) {});
}
