// The board's keys: the highlight's moves and the key presses on the human player's koma.
#include "game/ui/match/board/ui_maho_board_keys.h"

#include "engine/scene/action_interval.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/sprite/sprite.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"

namespace {

// The highlight breathes between these opacities, so that it is seen on any koma.
constexpr float kBreathTime = 0.6f;
constexpr uint8_t kBreathLow = 200;

// The cells' indices lie below kFocusTaken, so this is false for the taken koma and for a value
// such as -1. Check it before CxMahoPos::fromIndex.
bool isCell(int focus) {
    return focus >= 0 && focus < CxUiMahoBoardKeys::kFocusTaken;
}

}  // namespace

CxUiMahoBoardKeys::CxUiMahoBoardKeys(CxUiMahoLayer* layer) : layer_(layer) {}

// The listener's callbacks hold `this`, so it must be gone before the object is. The dispatcher is
// reached through the listener's own node, without touching layer_.
CxUiMahoBoardKeys::~CxUiMahoBoardKeys() {
    if (listener_ && listener_->isRegistered()) {
        if (eng::Node* node = listener_->getAssociatedNode())
            if (eng::EventDispatcher* dispatcher = node->getEventDispatcher())
                dispatcher->removeEventListener(listener_.get());
    }
}

// Works from its arguments alone and stops at the edges instead of wrapping. From cell (1, 1),
// Left gives (0, 1); Left again stores row 1 and gives the taken koma; Right then returns to (0,
// 1).
int CxUiMahoBoardKeys::moveFocus(int focus, eng::KeyCode key, int* rememberedRow) {
    if (focus == kFocusTaken) {
        // The taken koma stands left of the bottom row: Right goes back into the box.
        if (key != eng::KeyCode::kRight) return focus;
        // With no row remembered, or one outside 0..2, the way back leads to the bottom row.
        const int row = rememberedRow ? *rememberedRow : 2;
        return CxMahoPos(0, row >= 0 && row <= 2 ? row : 2).getIndex();
    }
    // A focus that is neither a cell nor the taken koma starts over, whichever key came.
    if (!isCell(focus)) return kFocusStart;
    const CxMahoPos pos = CxMahoPos::fromIndex(focus);
    switch (key) {
        case eng::KeyCode::kUp:  // the rows count from the top
            return pos.y > 0 ? CxMahoPos(pos.x, pos.y - 1).getIndex() : focus;
        case eng::KeyCode::kDown:
            return pos.y < 2 ? CxMahoPos(pos.x, pos.y + 1).getIndex() : focus;
        case eng::KeyCode::kRight:
            return pos.x < 2 ? CxMahoPos(pos.x + 1, pos.y).getIndex() : focus;
        // Left leaves the box from any row of the first column, so the row is stored here for the
        // way back.
        case eng::KeyCode::kLeft:
            if (pos.x > 0) return CxMahoPos(pos.x - 1, pos.y).getIndex();
            if (rememberedRow) *rememberedRow = pos.y;
            return kFocusTaken;
        default:
            return focus;
    }
}

// Gives -1 for a key that is no digit. The subtraction needs the codes of each digit block to be
// consecutive. For 7, x = 6 % 3 = 0 and y = 2 - 6 / 3 = 0, the top left cell; for 3, x = 2 and y =
// 2, the bottom right.
int CxUiMahoBoardKeys::focusOfDigit(eng::KeyCode key) {
    int digit = -1;
    const int code = static_cast<int>(key);
    if (code >= static_cast<int>(eng::KeyCode::k0) && code <= static_cast<int>(eng::KeyCode::k9))
        digit = code - static_cast<int>(eng::KeyCode::k0);
    if (code >= static_cast<int>(eng::KeyCode::kKp0) && code <= static_cast<int>(eng::KeyCode::kKp9))
        digit = code - static_cast<int>(eng::KeyCode::kKp0);
    if (digit < 0) return -1;
    // Zero must leave before the formula below, which would give it the column -1.
    if (digit == 0) return kFocusTaken;
    // 7 8 9 over 4 5 6 over 1 2 3, as the keys lie: the top row of the box is y = 0.
    return CxMahoPos((digit - 1) % 3, 2 - (digit - 1) / 3).getIndex();
}

// Works once: a second call finds seat_ set and returns, so there is never a second listener
// answering the same key.
void CxUiMahoBoardKeys::attach(CxUiBoxNode* humanSeat) {
    if (!humanSeat || seat_) return;
    seat_ = humanSeat;
    highlight_ = eng::Sprite::createWithSpriteFrameName(kHighlightFrame);
    // The keys work without the highlight too, so a missing sprite is passed over here and in
    // place() and refresh().
    if (highlight_) {
        highlight_->setName("key_focus");
        highlight_->setVisible(false);
        seat_->addChild(highlight_, kZHighlight);
    }
    listener_ = eng::EventListenerKeyboard::create();
    // Only a key the board has used is stopped; others go on to the listeners behind it.
    listener_->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) {
        if (onPressed(key)) event->stopPropagation();
    };
    listener_->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        if (onReleased(key)) event->stopPropagation();
    };
    layer_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), layer_);
    place();
}

// Null before attach() and for a focus outside the box and the taken koma.
CxUiMahoKomaMenuItem* CxUiMahoBoardKeys::itemOf(int focus) const {
    if (!seat_) return nullptr;
    const CxUiMahoBox* box = seat_->getBox();
    if (focus == kFocusTaken) return box->getTaken();
    return isCell(focus) ? box->getCell(CxMahoPos::fromIndex(focus)) : nullptr;
}

void CxUiMahoBoardKeys::place() {
    if (!highlight_) return;
    // Both positions are in the seat's own coordinates, as the highlight is its child; layout 0 is
    // the human seat's.
    highlight_->setPosition(focus_ == kFocusTaken
                                ? CxUiMahoSeatLayout::get(0).takenKoma
                                : CxUiMahoBox::getKomaPosition(CxMahoPos::fromIndex(focus_)));
}

void CxUiMahoBoardKeys::refresh() {
    const bool open = layer_->isHumanTurnOpen();
    // Stands before the early return, so that a press under way is dropped even when there is no
    // highlight to hide.
    if (!open) press_.cancel();
    // Nothing to do while the visibility already fits, so repeated calls do not restart the
    // breathing.
    if (!highlight_ || highlight_->isVisible() == open) return;
    highlight_->setVisible(open);
    highlight_->stopActionByTag(kBreathActionTag);
    highlight_->setOpacity(255);
    if (open) {
        place();
        // Starts from the full opacity set above and returns to it, so the loop has no jump: 255
        // to 200 and back in 1.2 s.
        eng::Action* breath = eng::RepeatForever::create(eng::Sequence::create(
            eng::FadeTo::create(kBreathTime, kBreathLow), eng::FadeTo::create(kBreathTime, 255)));
        breath->setTag(kBreathActionTag);
        highlight_->runAction(breath);
    }
}

// True means the key is used up. Outside the human's open turn every press is left to others.
bool CxUiMahoBoardKeys::onPressed(eng::KeyCode key) {
    if (!layer_->isHumanTurnOpen()) return false;
    switch (key) {
        case eng::KeyCode::kUp:
        case eng::KeyCode::kDown:
        case eng::KeyCode::kLeft:
        case eng::KeyCode::kRight:
            // A press still held is given up before the highlight moves, so that its release does
            // not act on a koma the highlight has left.
            press_.cancel();
            focus_ = moveFocus(focus_, key, &row_);
            place();
            return true;
        case eng::KeyCode::kEnter:
        case eng::KeyCode::kSpace:
            // This only begins the press; onReleased() completes it.
            press_.press(key, itemOf(focus_));
            return true;
        default:
            break;
    }
    const int picked = focusOfDigit(key);
    if (picked < 0) return false;
    // Zero names no row, so the last one stays: after 8 (row 0) and then 0, Right goes to cell (0,
    // 0).
    if (picked != kFocusTaken) row_ = CxMahoPos::fromIndex(picked).y;
    focus_ = picked;
    place();
    // A digit both moves the highlight and presses the koma there, with no Return needed.
    press_.press(key, itemOf(focus_));
    return true;
}

bool CxUiMahoBoardKeys::onReleased(eng::KeyCode key) {
    // The item's own rules decide at the release whether it still fires (the turn may have closed).
    return press_.release(key);
}
