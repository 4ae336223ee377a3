// The document popup: a window popup whose content is a document view, for single documents and
// for books of help pages with page buttons, a page counter, an index and a history.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "game/ui/meta/ui_window_popup.h"

namespace ccx {
class CCxDocView;
class CCxLabelFrame;
}  // namespace ccx

namespace eng {
class Label;
}  // namespace eng

/// Nothing is built until the first document is set: then the view, the window frame, the
/// buttons, the page counter and the first-page hint come into being, in that order. Later
/// documents only refresh the title, the scroll view and the counter.
///
/// The public fields are settings the opener fills in before the first document. With a book the
/// browser row is close (12009), previous (12015), back through the history (12013, or an empty
/// place without the back button), next (12016) and index (12014, or an empty place without an
/// index document); without a book it is the close button alone, or close and index.
///
/// A document that cannot be read (a missing file, a link or a book page naming one, a broken
/// file) shows the text of "msg_doc_missing" in the window instead of an empty page; the viewer
/// keeps its place, so previous, next and back go on from there.
///
/// Keys: Escape presses the close button; Left and Page Up the previous page, Right and Page Down
/// the next one, Home the index, as their buttons do (press effect, sound, history).
class CxUiDocViewPopup : public CxUiWindowPopup {
  public:
    /// The browser buttons (12009 closes, as in every window).
    static constexpr int kTagBack = 12013;
    static constexpr int kTagIndex = 12014;
    static constexpr int kTagPrev = 12015;
    static constexpr int kTagNext = 12016;
    /// Local z of the view in the content node, of the missing-document text over it, and of the
    /// page counter and the hint in the front node.
    static constexpr int kZView = 10;
    static constexpr int kZMissing = 11;
    static constexpr int kZPageLabel = 20;
    static constexpr int kZHint = 20;
    /// The page counter's y above the menu strip with the back button (its caption is below it).
    static constexpr float kPageLabelYWithBack = 84;
    static constexpr float kHintFontSize = 18;
    static constexpr float kHintAbove = 36;
    /// The hint: shown after 1.0 s, faded in over 1.0 s, kept 2.5 s, faded out over 1.0 s.
    static constexpr float kHintDelay = 1.0f;
    static constexpr float kHintFadeIn = 1.0f;
    static constexpr float kHintHold = 2.5f;
    static constexpr float kHintFadeOut = 1.0f;
    /// Sounds.
    static constexpr const char* kSoundBack = "sounds/se_btn_back_00.mp3";
    static constexpr const char* kSoundPagePrev = "sounds/se_page_prev.mp3";
    static constexpr const char* kSoundPageNext = "sounds/se_page_next.mp3";
    static constexpr const char* kFont = "fonts/mplus-1p-medium.ttf";

    static CxUiDocViewPopup* create();
    bool init() override;
    CxUiDocViewPopup();
    ~CxUiDocViewPopup() override;

    // --- Settings (before the first document) ----------------------------------------------------
    /// The window; its size is also the view's, and a document's viewport changes both.
    WindowStyle windowStyle;
    /// The buttons, unless the browser menu replaces them.
    MenuStyle menuStyle;
    /// The book's path; empty: no book, no counter, no paging buttons.
    std::string bookFile;
    /// The URL of the book's index page; empty: no index button.
    std::string indexDocument;
    /// Build the browser row when the frame is built; `setMenuStyle` clears it.
    bool browserMenu = true;
    /// A history back button in the middle of the browser row.
    bool backButton = true;

    // --- Documents -------------------------------------------------------------------------------
    /// `setDocument(url, "", true, valueMap)`.
    bool setDocumentWithFile(const std::string& url, const eng::ValueMap* valueMap = nullptr);
    /// `setDocument("", content, false, valueMap)`.
    bool setDocumentWithString(const std::string& content, const eng::ValueMap* valueMap = nullptr);
    /// Shows a document (building the popup the first time). The value map, when given, replaces
    /// the view's. True when the document was read; otherwise the missing text is shown.
    virtual bool setDocument(const std::string& url, const std::string& content, bool isFile,
                             const eng::ValueMap* valueMap);
    /// Buttons of the opener's own instead of the browser row.
    void setMenuStyle(const MenuStyle& style);
    /// The browser row of the settings (see the class comment).
    virtual void setBrowserMenuStyle();
    /// The scroll rules, the title and the counter of the document shown.
    virtual void updateAfterChangedDoc();
    /// The browser buttons' actions.
    virtual void onBrowserButton(eng::Ref* sender);

    ccx::CCxDocView* getDocView() const { return docView_.get(); }
    ccx::CCxLabelFrame* getPageLabel() const { return pageLabel_; }
    /// The first-page hint while it shows (it removes itself at the end), or none.
    ccx::CCxLabelFrame* getHintLabel() const;
    /// The text shown in place of a document that could not be read, or none while none is missing.
    eng::Label* getMissingLabel() const { return missingLabel_; }
    /// The counter's text for the view's place: "-/-" outside the book, else "page/pages".
    std::string getPageText() const;

  protected:
    virtual void createPopupFrame();
    virtual void createDocumentView();
    /// After every successful document load.
    virtual void onChangedDoc();
    /// A link of the document was touched; true lets the view follow it (relative to the current
    /// document, with history). Here: the forward page sound, and true.
    virtual bool onTouchedLink(const std::string& url);
    eng::MenuItem* getKeyButton(eng::KeyCode key) override;

    /// Shows the missing text in place of the view (nothing when it shows already).
    void showMissingDocument();

  private:
    void hideMissingDocument();
    void updatePageLabel();
    /// Once a frame: a load started from a link, a page button or the history that failed has
    /// left the view without content.
    void checkDocumentLoaded(float dt);

    // Held from its creation: the view joins the content node only once the frame exists.
    eng::RefPtr<ccx::CCxDocView> docView_;
    ccx::CCxLabelFrame* pageLabel_ = nullptr;  // a child of the front node
    // A child of the front node until its action removes it.
    eng::RefPtr<ccx::CCxLabelFrame> hintLabel_;
    eng::Label* missingLabel_ = nullptr;  // a child of the content node while shown
};
