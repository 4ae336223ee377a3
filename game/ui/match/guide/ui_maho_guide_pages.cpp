// The guide's fixed page table and its help book.
#include "game/ui/match/guide/ui_maho_guide.h"

namespace {

using Guide = CxUiMahoGuide;
using Item = CxUiMahoGuide::Item;
using Page = CxUiMahoGuide::Page;

constexpr int kCont = Guide::kContinuation;

Item text(const char* key, float x, float y) {
    return Item{Item::kText, key, eng::Vec2(x, y), 0};
}
Item arrow(float x, float y, float angle) {
    return Item{Item::kArrow, "", eng::Vec2(x, y), angle};
}

// Arrows: up at 0 degrees, turned clockwise; 90 points right, 180 down.
const std::array<Page, Guide::kPageCount>& table() {
    static const std::array<Page, Guide::kPageCount> pages = {{
        // Chapter 0: a new player's first game.
        {0, 144, -1, {text("guide_taken_koma", 60, -25), arrow(-230, -60, 180)}},
        {kCont,
         kCont,
         -1,
         {text("guide_change_koma", 40, 200), arrow(-220, 80, 90), arrow(-220, -50, 90),
          arrow(-220, -180, 90)}},
        {0, 139, -1, {text("guide_arrange_koma", 0, 0)}},
        {kCont, kCont, -1, {text("guide_arrange", 0, 0)}},
        {0, 135, -1, {text("guide_hand_score_here", 0, 0), arrow(-120, -380, 90)}},
        {kCont,
         kCont,
         -1,
         {text("guide_players", 0, 0), arrow(-210, 300, 0), arrow(0, 320, 0), arrow(210, 300, 0)}},
        {0, 131, -1, {text("guide_drop_koma", 60, 0), arrow(-230, -60, 180)}},
        {0, 127, -1, {text("guide_hand_book", 0, 0), arrow(270, -280, 180)}},
        {kCont, kCont, -1, {text("guide_completed", 0, 0)}},
        // Chapter 1: the game after the first round ever played.
        {1, 136, -1, {text("guide_first_easy", 0, 0)}},
        {kCont, kCont, -1, {text("guide_try_stack", 0, 0)}},
        {1, 124, -1, {text("guide_double_line", 0, 0)}},
        {kCont, kCont, -1, {text("guide_many_line", 0, 0)}},
        {1, 112, -1, {text("guide_whole_same", 0, 0)}},
    }};
    return pages;
}

}  // namespace

const CxUiMahoGuide::Page& CxUiMahoGuide::getPage(int index) {
    // Outside the table: a page of no chapter, never shown.
    static const Page kNoPage{};
    if (index < 0 || index > kLastPage) return kNoPage;
    return table()[static_cast<size_t>(index)];
}

std::optional<CxUiMahoGuide::Book> CxUiMahoGuide::getBook(int index) {
    if (index != 0) return std::nullopt;
    return Book{"doc/howto/doc_first.book", "doc/howto/doc_rule.html"};
}
