// The document popup: its lazy build, the browser row and its actions, the page counter, the
// first-page hint, keys, and the text shown for a document that cannot be read.
#include "game/ui/meta/ui_doc_view_popup.h"

#include "framework/ui/fade_show_hide.h"

#include <cstdio>

#include "engine/menu/menu.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/text/label.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/text/string_resource.h"
#include "framework/doc/doc_view.h"
#include "framework/ui/label_frame.h"
#include "game/app/helper_locale.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_template.h"

namespace {

using StyleSet = ccx::DocCommon::Style::StyleSet;

constexpr const char* kMissingKey = "msg_doc_missing";
constexpr const char* kHintKey = "msg_doc_first_hint";
constexpr const char* kCheckKey = "doc_popup_check_loaded";
constexpr float kMissingFontSize = 24;
constexpr float kMissingSideMargin = 40;
const eng::Color3B kLinkColor{0, 0, 255};
const eng::Size kBrowserButtonSize{120, 110};

void playEffect(const char* path) {
    ccx::CCxAudioManager::ref()->playEffect(path);
}

}  // namespace

CxUiDocViewPopup* CxUiDocViewPopup::create() {
    return eng::createAutoreleased<CxUiDocViewPopup>();
}

CxUiDocViewPopup::CxUiDocViewPopup() {
    // The one setting that differs from a window popup's.
    windowStyle.basePos = ccx::NodeFactory::BasePos(ccx::NodeFactory::Center, ccx::NodeFactory::Center);
}

// The header only declares the view and label classes. Defining the destructor here, where both
// are complete types, lets the RefPtr members release them.
CxUiDocViewPopup::~CxUiDocViewPopup() = default;

bool CxUiDocViewPopup::init() {
    return CxUiWindowPopup::init();
}

// --- Documents -----------------------------------------------------------------------------------

bool CxUiDocViewPopup::setDocumentWithFile(const std::string& url, const eng::ValueMap* valueMap) {
    return setDocument(url, "", true, valueMap);
}

bool CxUiDocViewPopup::setDocumentWithString(const std::string& content, const eng::ValueMap* valueMap) {
    return setDocument("", content, false, valueMap);
}

bool CxUiDocViewPopup::setDocument(const std::string& url, const std::string& content, bool isFile,
                                   const eng::ValueMap* valueMap) {
    // The document is loaded before the frame is built, because its size becomes the window's.
    // Later calls take the same path, but createDocumentView and createPopupFrame then return at
    // once, so a new size is stored without rebuilding the window.
    createDocumentView();
    if (!docView_) return false;
    // The map has to be in place before the load below, so that the document is read with the new
    // values.
    if (valueMap) docView_->setValueMap(*valueMap);
    docView_->setSectionLevel(1);
    const bool read = docView_->setDocument(url, content, isFile);
    // The first document's viewport decides the window.
    windowStyle.size = docView_->getContentSize();
    createPopupFrame();
    if (eng::Node* content = getContentNode()) {
        // The view is added with the first document and stays; adding a node that already has a
        // parent is an error in the engine's scene graph.
        if (!docView_->getParent()) content->addChild(docView_.get(), kZView);
        // The page counter does not exist until createPopupFrame has run, so an update made during
        // the first load could not reach it; this call fills it in.
        updateAfterChangedDoc();
    }
    // This has to follow createPopupFrame, since showMissingDocument does nothing without a
    // content node.
    if (!read) showMissingDocument();
    return read;
}

void CxUiDocViewPopup::createDocumentView() {
    if (docView_) return;
    ccx::CCxDocView* view = ccx::CCxDocView::create();
    if (!view) return;
    // The popup's own reference keeps the new view alive while it has no parent, through the load
    // and the building of the frame.
    docView_ = view;
    // A successful load, however it was started, ends here: the missing text goes first, which
    // makes the view visible again, then the title, scroll view and counter are refreshed.
    docView_->documentChangedCallback = [this] {
        hideMissingDocument();
        onChangedDoc();
    };
    docView_->linkCallback = [this](const std::string& url) { return onTouchedLink(url); };
    docView_->setPosition(eng::Vec2::ZERO);
    docView_->setAnchorPoint(eng::Vec2::ZERO);
    // This is the starting size from the settings; setDocument reads it back after the load, when
    // the document may have changed it.
    docView_->setContentSize(windowStyle.size);
    // The pages of a book are the documents of the player's language.
    docView_->setBookFile(bookFile, "", true, [](std::string& page) {
        page = CxHelper::getLocalized(page);
        return true;
    });
    // The style set is taken by reference and edited before any document is loaded. The font goes
    // to all blocks first, then single blocks get their own colours and sizes.
    StyleSet& base = docView_->getStyle().getBaseStyleSet();
    for (ccx::DocCommon::Style::Block& block : base.blocks) block.text.font.set(kFont);
    base[StyleSet::kDiv].text.color.set(eng::Color3B::BLACK);
    base[StyleSet::kDiv].img.blendColor.set(kCxThemeColor);
    // The heading grows from its current size, for example from 30 to 36. This is relative, so it
    // must run once per view, which the early return at the top ensures.
    base[StyleSet::kH1].text.fontSize.set(*base[StyleSet::kH1].text.fontSize * 1.2f);
    base[StyleSet::kA].text.color.set(kLinkColor);
    schedule([this](float dt) { checkDocumentLoaded(dt); }, kCheckKey);
}

void CxUiDocViewPopup::createPopupFrame() {
    // The content node serves as the mark that the frame is built; it keeps later documents from
    // adding a second set of buttons, counter or hint.
    if (getContentNode()) return;
    // This fills menuStyle, so it has to come before buildNodes reads it. For the same reason
    // settings changed after the first document do not alter the buttons.
    if (browserMenu) setBrowserMenuStyle();
    buildNodes(&windowStyle, &menuStyle);
    eng::Node* front = getFrontNode();
    if (!getContentNode() || bookFile.empty() || !front) return;

    const eng::Rect& menuRect = getMenuRect();
    const float buttonHeight = getButtonSize().height;
    const float x = menuRect.origin.x + menuRect.size.width / 2 + 1;
    // Without the back button the middle place is empty and the counter sits in it: a button
    // height of 110 puts it 55 above the strip's lower edge.
    const float y = menuRect.origin.y + (backButton ? kPageLabelYWithBack : buttonHeight / 2);
    pageLabel_ = CxUiDesigner::createDocPageLabel(eng::Vec2(x, y));
    if (pageLabel_) front->addChild(pageLabel_, kZPageLabel);

    // With buttons 110 high the hint is centred at y = 146 in the front node, above the button
    // row.
    ccx::CCxLabelFrame* hint = CxUiDesigner::createPopLabel(eng::Vec2(x, buttonHeight + kHintAbove),
                                                            ccx::CCxGetStr(kHintKey), kHintFontSize);
    if (hint) {
        ccx::setTextKey(hint, kHintKey);
        front->addChild(hint, kZHint);
        // The hint runs for 1.0 + 1.0 + 2.5 + 1.0 = 5.5 s in all and then leaves its parent.
        hint->runAction(
            ccx::createActionFadeShowHide(kHintDelay, kHintFadeIn, kHintHold, kHintFadeOut, true));
        hintLabel_ = hint;
    }
}

void CxUiDocViewPopup::setMenuStyle(const MenuStyle& style) {
    menuStyle = style;
    // Clearing the flag keeps createPopupFrame from overwriting the opener's style, so this has to
    // be called before the first document.
    browserMenu = false;
}

void CxUiDocViewPopup::setBrowserMenuStyle() {
    const bool book = !bookFile.empty();
    // Assigning a fresh style drops items and callback set earlier, so the row is not appended to
    // old buttons.
    menuStyle = MenuStyle(kBrowserButtonSize, MenuStyle::kRow, MenuStyle::kCenter, -1);
    menuStyle.callback = [this](eng::Ref* sender) { onBrowserButton(sender); };

    ButtonStyle close(CxUiTag::kButton, kCxThemeColor, "gu_btn_icon_close.png", "", eng::Vec2::ZERO, false);
    close.image = book ? "gu_btn_back_s.png" : "gu_btn_back.png";
    menuStyle.items.push_back(close);
    if (book) {
        menuStyle.items.emplace_back(kTagPrev, kCxThemeColor, "gu_btn_icon_to_left.png", "", eng::Vec2::ZERO,
                                     true);
        if (backButton) {
            ButtonStyle back(kTagBack, kCxThemeColor, "", "doc_btn_back", eng::Vec2(0, -0.2f), true);
            back.image = "gu_btn_back_b.png";
            menuStyle.items.push_back(back);
        } else {
            // The empty item holds the middle place. A book's row thus has five places whatever
            // the settings, and the next button does not shift when the back button is left out.
            menuStyle.items.emplace_back(-1);
        }
        menuStyle.items.emplace_back(kTagNext, kCxThemeColor, "gu_btn_icon_to_right.png", "", eng::Vec2::ZERO,
                                     true);
    }
    if (!indexDocument.empty()) {
        ButtonStyle index(kTagIndex, kCxThemeColor, "gu_btn_icon_index.png", "", eng::Vec2::ZERO, true);
        index.image = "gu_btn_back_s.png";
        menuStyle.items.push_back(index);
    } else if (book) {
        // An empty fifth place balances the close button at the other end, so the centred row
        // keeps the paging buttons where they are with an index.
        menuStyle.items.emplace_back(-1);
    }
}

void CxUiDocViewPopup::onBrowserButton(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!docView_ || !node) return;
    switch (node->getTag()) {
        case CxUiTag::kButton:
            runHide();
            playEffect(kSoundBack);
            break;
        case kTagBack:
            // With no history left to return to, back closes the popup; the page sound plays in
            // both cases.
            if (!docView_->setDocumentToBack()) runHide();
            playEffect(kSoundPagePrev);
            break;
        case kTagIndex:
            // The current place is recorded before the load, which replaces it; recorded
            // afterwards, back would lead to the index itself.
            docView_->addHistory();
            // This goes to the view directly, not through the popup's setDocument, so the window
            // size setting stays as it is; the title and counter follow through the view's changed
            // callback.
            if (docView_->setDocument(indexDocument, "", true)) {
                playEffect(kSoundPageNext);
            } else {
                showMissingDocument();
            }
            break;
        case kTagPrev:
            // The current URL goes onto the history even on the first page.
            docView_->addHistory();
            // A false result just stays silent here. If a page was tried and could not be read,
            // checkDocumentLoaded notices the view without its scroll view and shows the missing
            // text.
            if (docView_->setDocumentToPrev()) playEffect(kSoundPagePrev);
            break;
        case kTagNext:
            docView_->addHistory();
            if (docView_->setDocumentToNext()) playEffect(kSoundPageNext);
            break;
        default:
            break;
    }
}

void CxUiDocViewPopup::updateAfterChangedDoc() {
    if (!docView_) return;
    // The scroll view is fetched anew after each change and can be absent after a failed load,
    // hence the check.
    if (eng::ui::ScrollView* scroll = docView_->getScrollView()) setCommonScrollView(scroll);
    setTitle(docView_->getTitle());
    updatePageLabel();
}

std::string CxUiDocViewPopup::getPageText() const {
    // The view counts pages from 0 and uses -1 for a place outside the book, so page 0 of 12 reads
    // "1/12".
    if (!docView_ || docView_->getCurrentPage() == -1) return "-/-";
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", docView_->getCurrentPage() + 1, docView_->getTotalPages());
    return text;
}

ccx::CCxLabelFrame* CxUiDocViewPopup::getHintLabel() const {
    // The reference outlives the hint's time on screen, so the parent is what tells whether it
    // still shows.
    return hintLabel_ && hintLabel_->getParent() ? hintLabel_.get() : nullptr;
}

void CxUiDocViewPopup::updatePageLabel() {
    if (pageLabel_) pageLabel_->setString(getPageText());
}

void CxUiDocViewPopup::onChangedDoc() {
    if (docView_) updateAfterChangedDoc();
}

bool CxUiDocViewPopup::onTouchedLink(const std::string& /*url*/) {
    // The sound plays before the view follows the link, so it is heard even if the target turns
    // out to be unreadable.
    playEffect(kSoundPageNext);
    return true;
}

eng::MenuItem* CxUiDocViewPopup::getKeyButton(eng::KeyCode key) {
    int tag = -1;
    switch (key) {
        case eng::KeyCode::kLeft:
        case eng::KeyCode::kPageUp:
            tag = kTagPrev;
            break;
        case eng::KeyCode::kRight:
        case eng::KeyCode::kPageDown:
            tag = kTagNext;
            break;
        case eng::KeyCode::kHome:
            tag = kTagIndex;
            break;
        default:
            return CxUiWindowPopup::getKeyButton(key);
    }
    // Looking the button up by tag lets the keys follow the row as built: without a book, or
    // without an index, no child has the tag and the result is null, so the key finds nothing to
    // press.
    return getMenu() ? dynamic_cast<eng::MenuItem*>(getMenu()->getChildByTag(tag)) : nullptr;
}

// --- A document that cannot be read --------------------------------------------------------------

void CxUiDocViewPopup::checkDocumentLoaded(float /*dt*/) {
    // A load that failed leaves the view without its scroll view; a successful one always has one.
    if (!docView_ || !docView_->getParent() || docView_->getScrollView() || missingLabel_) return;
    // The test above waits until the view is in the window, and stops once the label exists, so a
    // failure is handled one time and not again on each frame.
    showMissingDocument();
}

void CxUiDocViewPopup::showMissingDocument() {
    eng::Node* content = getContentNode();
    if (!docView_ || !content || missingLabel_) return;
    docView_->setVisible(false);
    // The view stays where the failed load left it: the counter shows that place.
    docView_->updateCurrentPageFromUrl();
    const eng::Size& size = getContentRect().size;
    // The text wraps at the content width less 40 on each side, so 600 leaves 520; height 0 lets
    // it grow by as many lines as it needs.
    missingLabel_ = eng::Label::createWithTTF(ccx::CCxGetStr(kMissingKey), kFont, kMissingFontSize,
                                              eng::Size(size.width - 2 * kMissingSideMargin, 0),
                                              eng::TextHAlignment::kCenter);
    if (missingLabel_) {
        ccx::setTextKey(missingLabel_, kMissingKey);
        missingLabel_->setColor(kCxThemeColor);
        missingLabel_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        missingLabel_->setPosition(size.width / 2, size.height / 2);
        content->addChild(missingLabel_, kZMissing);
    }
    // The title of the document shown before would otherwise stay above the missing text.
    setTitle("");
    updatePageLabel();
}

void CxUiDocViewPopup::hideMissingDocument() {
    // The view is shown again before the label is tested, because showMissingDocument hides it
    // first and the label may then fail to be created.
    if (docView_) docView_->setVisible(true);
    if (!missingLabel_) return;
    missingLabel_->removeFromParent();
    // The content node owned the label, so the pointer is void once it is removed. Null also lets
    // the next failure show the text again, since showMissingDocument returns early while it is
    // set.
    missingLabel_ = nullptr;
}
