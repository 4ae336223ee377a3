// The match scene's tutorial guide: made for the game's chapter, its book at the first human turn
// of a round, its pages as the stock shrinks and as the player presses OK.
#include "game/app/helper_locale.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/guide/ui_maho_guide.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "game/ui/meta/ui_doc_view_popup.h"

namespace {

const eng::Size kBookSize(580, 720);
constexpr float kSlide = 0.3f;
// In from and out to the left.
constexpr ccx::CCxPopupView::ActionMode kFromLeft{327684};

}  // namespace

// Gives back the existing guide, with its page kept, when there is one. startRound does not clear
// it, so a guide lasts over rounds until onGuideNext finishes it; after that a new call asks the
// progress for a chapter again.
CxUiMahoGuide* CxUiMahoScene::createGuide() {
    if (guide_) return guide_;
    const int chapter = CxGameEntity::ref()->getGuideChapterOnGame(game_->getRoomId());
    if (chapter < 0) return nullptr;
    guide_ = CxUiMahoGuide::create();
    if (!guide_) return nullptr;
    guide_->setName("guide");
    guide_->setChapter(chapter);
    addChild(guide_, kZGuide);
    return guide_;
}

void CxUiMahoScene::showGuideOrHowto() {
    const CxMahoGameRound* round = game_->getRound();
    if (!round) return;
    // Counts the human player's turns including the one now starting: nothing dropped yet gives 0
    // + 1 = 1 and opens the book, two dropped koma give 3 and go straight to the guide.
    const size_t n = round->getPlayer(0).dropped.size() + (round->getTurn() == 0 ? 1 : 0);
    if (n == 1) {
        createGuide();
        showGuideBook();
    } else {
        showGuide();
    }
}

void CxUiMahoScene::showGuideBook() {
    const std::optional<CxUiMahoGuide::Book> book =
        CxUiMahoGuide::getBook(CxGameEntity::ref()->getGuideBookIndexOnGame());
    // No book for the present index and a popup that cannot be made both end in null, and the
    // guide is then shown without waiting.
    CxUiDocViewPopup* popup = book ? CxUiDocViewPopup::create() : nullptr;
    if (!popup) {
        showGuide();
        return;
    }
    dimMusic();
    popup->windowStyle.size = kBookSize;
    popup->windowStyle.actionMode = kFromLeft;
    popup->backButton = false;
    popup->bookFile = book->bookFile;
    popup->setDocumentWithFile(CxHelper::getLocalized(book->document));
    popup->setFrontActionMode(kFromLeft, kSlide);
    popup->setName("guide_book");
    addChild(popup, kZGuideBook);
    popup->setEventCallback([this](ccx::CCxPopupView* sender, int code) {
        // The popup reports other events as well; the guide has to wait until the book is fully
        // hidden.
        if (code != ccx::CCxPopupView::kEventHidden) return;
        // Another popup may have become the current one meanwhile, and that one must not be
        // forgotten.
        if (currentPopup_ == sender) currentPopup_ = nullptr;
        showGuide();
        restoreMusic();
    });
    // Comes after the callback is set, so the hidden event that leads on to showGuide and restores
    // the music is not missed.
    runShowPopup(popup);
}

void CxUiMahoScene::showGuide() {
    if (!guide_ || leaving_) return;
    const CxMahoGameRound* round = game_->getRound();
    if (!round) return;
    // The first call sets the guide up; later calls keep the page reached so far.
    if (guide_->isPreOpen()) {
        guide_->setNextCallback([this](eng::Ref*) { onGuideNext(); });
        guide_->seekFirstPage();
    }
    // The stock's size decides whether the page is due. Until then the guide stays hidden and is
    // asked again at the next human turn.
    if (guide_->isShowableNext(static_cast<int>(round->getStock().size()))) {
        guide_->setShown(true);
        guide_->setVisible(true);
        guide_->showPage();
        guide_->showBack();
    } else {
        guide_->setShown(false);
        guide_->setVisible(false);
    }
}

void CxUiMahoScene::onGuideNext() {
    // A local copy, because the finished branch clears guide_ before the guide is hidden.
    CxUiMahoGuide* guide = guide_;
    if (!guide) return;
    playSound(kSoundForward);
    guide->setNextPage();
    if (guide->isFinished()) {
        // From here showGuide finds no guide and returns at once, while the old one plays its way
        // out.
        guide_ = nullptr;
        guide->setShown(false);
        guide->hidePage();
        guide->hideBack(true);
    } else if (guide->isChapterHead()) {
        // The chapter's next part waits for a later turn.
        guide->setShown(false);
        guide->hidePage();
        guide->hideBack(false);
    } else {
        guide->showPage();
    }
}
