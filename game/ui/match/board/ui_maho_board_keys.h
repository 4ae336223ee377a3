// The human player's keys on the board: a highlight moved over the box and the taken koma by the
// arrows, Return or Space to touch the highlighted koma, the digits to touch a cell directly.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/touch.h"
#include "framework/ui/key_press.h"
#include "game/match/maho_koma.h"

class CxUiBoxNode;
class CxUiMahoLayer;
class CxUiMahoKomaMenuItem;

namespace eng {
class EventListenerKeyboard;
class Sprite;
}  // namespace eng

/// Owned by the board. Keys do only what a touch could do at that moment: nothing unless the
/// human player's turn is open (`CxUiMahoLayer::isHumanTurnOpen`), and a key "touches" a koma by
/// pressing its menu item (press effect on the key going down, the item's own callback on its
/// release), so the board's touch handlers do the move. Keys it does not use go on to the nodes
/// behind (Escape to the scene's back key).
///
/// The layout follows what the player sees: the cells' rows from the top (y = 0) down, and the
/// taken koma at the lower left of the box. On the keypad and on the digit row alike 7 8 9 are
/// the top row, 4 5 6 the middle, 1 2 3 the bottom, and 0 the taken koma.
class CxUiMahoBoardKeys {
  public:
    /// The focus indexes: cells 0..8 (x + 3y), then the taken koma.
    static constexpr int kFocusTaken = 9;
    static constexpr int kFocusStart = 4;
    static constexpr const char* kHighlightFrame = "gu_koma_focus.png";
    /// Above everything of the seat (box 1 .. crown 5).
    static constexpr int kZHighlight = 6;
    static constexpr int kBreathActionTag = 0x464F4353;

    explicit CxUiMahoBoardKeys(CxUiMahoLayer* layer);
    ~CxUiMahoBoardKeys();
    CxUiMahoBoardKeys(const CxUiMahoBoardKeys&) = delete;
    CxUiMahoBoardKeys& operator=(const CxUiMahoBoardKeys&) = delete;

    /// Puts the highlight into the human player's seat and starts listening (at the layer's
    /// place in the drawing order, so popups in front take keys first).
    void attach(CxUiBoxNode* humanSeat);
    /// Shows the highlight while the human player's turn is open, hides it otherwise (and lets go
    /// of a key held on a koma).
    void refresh();

    int getFocus() const { return focus_; }
    eng::Sprite* getHighlight() const { return highlight_; }

    /// The focus an arrow key moves to from `focus` (the same for other keys).
    static int moveFocus(int focus, eng::KeyCode key, int* rememberedRow = nullptr);
    /// The focus a digit key picks (keypad or digit row), or -1 for other keys.
    static int focusOfDigit(eng::KeyCode key);

  private:
    bool onPressed(eng::KeyCode key);
    bool onReleased(eng::KeyCode key);
    CxUiMahoKomaMenuItem* itemOf(int focus) const;
    void place();

    CxUiMahoLayer* layer_;              // the owner
    CxUiBoxNode* seat_ = nullptr;       // a child of the layer
    eng::Sprite* highlight_ = nullptr;  // a child of the seat
    eng::RefPtr<eng::EventListenerKeyboard> listener_;
    ccx::CCxKeyPress press_;
    int focus_ = kFocusStart;
    int row_ = 2;  ///< the row the taken koma was reached from (Right goes back to it)
};
