// The tutorial guide of the match screen: pages of short texts on ribbons with pulsing arrows that
// point at the board, each closed with an OK button, in two chapters of a fixed page table.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/menu/menu_item.h"
#include "framework/ui/key_press.h"
#include "framework/ui/touchable_view.h"

namespace ccx {
class CCxMenuItemSprite;
}  // namespace ccx

/// A layer over the match screen that takes every touch while it is shown. The scene creates it for
/// a game whose player the progress names a chapter for, sets the chapter and the next callback,
/// and drives it from turn to turn: the first page of each part of a chapter waits until the
/// round's stock has shrunk to that page's limit; the pages after it follow one another as the
/// player presses OK.
///
/// Children while a page is shown: the pale backdrop (8001, z 0), the page (8000, z 1) with its
/// ribbons, arrows and the OK menu (12008, z 2) holding the OK button (12009), and the over
/// decoration (8002, z 3) in front of it all. The current page is -1 before the guide is opened and
/// above the last page once it is finished.
///
/// Touches and keys: while it is shown (the scene's shown mark, and visible) the guide takes every
/// touch and keeps every key from the screen beneath, Return, Space and Escape pressing the OK
/// button as a touch would; between the parts of a chapter, not shown, it lets them through.
class CxUiMahoGuide : public ccx::CCxTouchableView {
  public:
    enum Tag : int { kTagPage = 8000, kTagBack = 8001, kTagDecor = 8002 };
    enum Z : int { kZBack = 0, kZPage = 1, kZMenu = 2, kZDecor = 3, kZStar = -1 };

    static constexpr int kPageCount = 14;
    static constexpr int kLastPage = kPageCount - 1;
    static constexpr int kItemsPerPage = 6;
    /// The chapter of a page that continues the one before it, and its stock limit.
    static constexpr int kContinuation = -1;

    /// The colour of the ribbons, the arrows and the OK button.
    static constexpr eng::Color3B kGuideColor{170, 0, 80};
    /// The backdrop's pale colour and the opacity it fades to (in 0.5 s).
    static constexpr eng::Color3B kBackColor{247, 251, 255};
    static constexpr uint8_t kBackOpacity = 64;
    static constexpr float kBackFade = 0.5f;
    /// The over decoration settles to this opacity over 8 s while its frame sways.
    static constexpr uint8_t kDecorOpacity = 100;
    static constexpr float kDecorFade = 8.0f;
    /// A page slides in from the right, and out to the left, in this time; a finished guide goes
    /// this long after its backdrop.
    static constexpr float kSlide = 0.3f;
    /// An arrow travels this far along its direction and back, each way in this time.
    static constexpr float kArrowTravel = 30;
    static constexpr float kArrowHalfPeriod = 0.2f;

    static constexpr const char* kRibbonFrame = "gu_ribbon_frame9_2.png";
    static constexpr const char* kArrowImage = "gu_guide_arrow.png";
    static constexpr const char* kButtonImage = "gu_btn_back.png";
    static constexpr const char* kButtonIcon = "gu_btn_icon_ok.png";
    static constexpr const char* kButtonText = "guide_btn_ok";
    static constexpr const char* kButtonStar = "gu_btn_back_star_fx.png";
    static constexpr float kRibbonFontSize = 28;

    /// One thing on a page, placed at an offset from the centre of the active area (scaled with the
    /// screen as the board is) and turned by an angle (clockwise degrees).
    struct Item {
        enum Kind : int { kNone = 0, kText = 1, kSprite = 2, kArrow = 3 };
        int kind = kNone;
        /// The text key (kText) or the image (kSprite); nothing for an arrow.
        const char* name = "";
        eng::Vec2 offset;
        float angle = 0;
    };
    /// A page: its chapter and stock limit (both kContinuation for a page that follows the one
    /// before it), the OK button's side of the first text (-1: below it), and its items up to the
    /// first empty one.
    struct Page {
        int chapter = kContinuation;
        int stockLimit = kContinuation;
        float buttonDirection = -1;
        std::array<Item, kItemsPerPage> items{};
    };
    /// A help book shown before a chapter: the book file and its first document (a path the
    /// opener localises).
    struct Book {
        std::string bookFile;
        std::string document;
    };

    /// The fixed page table; `index` in 0..kLastPage.
    static const Page& getPage(int index);
    /// The book of an index (only 0 has one).
    static std::optional<Book> getBook(int index);

    static CxUiMahoGuide* create();
    bool init() override;

    // --- What the scene sets ---------------------------------------------------------------------
    /// The OK button's callback (the scene's next-page step), for the pages shown from now on.
    void setNextCallback(eng::MenuItem::Callback callback) { nextCallback_ = std::move(callback); }
    const eng::MenuItem::Callback& getNextCallback() const { return nextCallback_; }
    void setChapter(int chapter) { chapter_ = chapter; }
    int getChapter() const { return chapter_; }
    /// Whether the guide is on screen for the player (it takes touches and keys only then).
    void setShown(bool shown) { shown_ = shown; }
    bool isShown() const { return shown_; }
    int getCurrentPage() const { return currentPage_; }

    // --- Page navigation -------------------------------------------------------------------------
    /// Not opened yet (no page chosen).
    bool isPreOpen() const;
    /// Past the last page.
    bool isFinished() const;
    /// The first page of this guide's chapter.
    void seekFirstPage();
    /// From the current page on, the first page of this guide's chapter (past the end when none).
    void seekPageInChapter();
    /// Whether the current page may be shown with `stockCount` koma left: a page of the table
    /// whose stock limit is at least that (never a continuation page).
    bool isShowableNext(int stockCount) const;
    /// Whether the current page opens a part of a chapter (it has a stock limit).
    bool isChapterHead() const;
    /// The page after the current one: the next in the table, or past the end after the last;
    /// from a chapter page on, the next page of this guide's chapter.
    void setNextPage();

    // --- On screen -------------------------------------------------------------------------------
    /// Slides the current page in (after sending any shown page out); nothing once finished.
    void showPage();
    /// Sends the shown page out to the left (its OK button no longer answers) and forgets it.
    void hidePage();
    /// Lays the pale backdrop and the over decoration anew.
    void showBack();
    /// Takes the backdrop away; with `removeGuide` the guide leaves its parent 0.3 s later.
    void hideBack(bool removeGuide);

    /// The page shown now (tag 8000), its OK button, or none.
    eng::Node* getPageNode() const;
    ccx::CCxMenuItemSprite* getOkButton() const;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    bool onKeyPressed(eng::KeyCode key) override;
    bool onKeyReleased(eng::KeyCode key) override;

  private:
    /// Builds one item into the page; gives the item's node.
    eng::Node* addItem(eng::Node* page, const Item& item);

    eng::MenuItem::Callback nextCallback_;
    int chapter_ = 0;
    int currentPage_ = -1;
    bool shown_ = false;
    ccx::CCxKeyPress keyPress_;
};
