// The box view of one seat: a touch menu of nine koma items and the koma taken this turn, with the
// animations of the deal, the take, the put and the discards.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/menu/menu.h"
#include "game/match/maho_box.h"
#include "game/match/maho_koma.h"

class CxUiMahoKomaMenuItem;

/// Cell (x, y) stands at (130 x - 130, 130 (2 - y) - 130) in the box's space, the top row in
/// front of the rows below it (z 13 - y). An open box shows the faces of its koma (the human
/// player's box, and every box at the end of a round); a closed one shows the room's rear.
///
/// Items are children of the box; the box keeps plain pointers to find them again, and forgets an
/// item before the animation that removes it starts.
class CxUiMahoBox : public eng::Menu {
  public:
    using Callback = eng::MenuItem::Callback;
    static constexpr float BoardW = 390;
    static constexpr float BoardH = 390;
    static constexpr float KomaW = 130;
    static constexpr float KomaH = 130;
    /// Z orders of the items: a cell at kZCellBase - y; the taken koma of an open box, and of a
    /// closed one; a koma being put.
    enum Z : int { kZCellBase = 13, kZTakenOpen = 11, kZTakenClosed = 29, kZPutting = 20 };

    static CxUiMahoBox* create();
    bool init() override;

    /// The board's size: (390, 390).
    static eng::Size getBoardSize() { return eng::Size(BoardW, BoardH); }
    /// The centre of a cell in the box's space.
    static eng::Vec2 getKomaPosition(const CxMahoPos& pos);

    /// Removes every item and forgets the cells and the taken koma, then builds the nine cells of
    /// `box` row by row (face down when the box is not open).
    void createBoxKomas(const CxMahoBox& box);
    /// One cell item: side, shine and hollow, at its place, with the koma touch callback (an item
    /// of a box without one keeps its colours when disabled), at z 13 - y. Replaces the cell.
    void createBoxKoma(const CxMahoPos& pos, const CxMahoKoma& koma);
    /// Removes every child and forgets every item.
    void removeAllKomaNodes();
    /// Clears the callback of the cell's item (the item stays until its discard removes it).
    void removeBoxKoma(const CxMahoPos& pos);
    /// The taken koma (face down when the box is not open) standing at `position`, touched
    /// through `callback`; z 11 when open, 29 otherwise. An earlier taken item is removed.
    void createTakenKoma(const CxMahoKoma& koma, const eng::Vec2& position, Callback callback);
    /// Disables the taken item and clears its callback.
    void removeTakenKoma();
    /// The taken item becomes the cell's item (showing `face` when one is given), touched through
    /// the koma touch callback; no taken koma is left. A koma still in the cell is removed.
    void putTakenKomaToBox(const CxMahoPos& pos, const CxMahoKoma* face);

    /// The menu's switch, passed to every item, so that the human player's box shows the items'
    /// disabled colour while it is disabled (the computer boxes' items keep theirs).
    void setEnabled(bool enabled);

    // --- Animations (points of the world unless said; d the duration in seconds) --------------
    /// Deals the cell's koma from `from` after `delay` over d (the item is hidden until it leaves).
    void runActionOfDealKoma(const CxMahoPos& pos, const eng::Vec2& from, float delay, float d);
    /// The taken koma flies from `from` to the taken position over d.
    void runActionOfTakeKoma(const eng::Vec2& from, float d);
    /// The cell's (new) koma hops onto its cell and settles over d.
    void runActionOfPutKoma(const CxMahoPos& pos, float d);
    /// The taken koma flies off to `to` over d, turning over, and is removed; no taken koma is left.
    void runActionOfDropTakenKomaSelf(const eng::Vec2& to, float d);
    /// The cell's koma dips off to `to` over d, turning over, and removes itself; the cell is
    /// forgotten.
    void runActionOfDropBoxKomaSelf(const CxMahoPos& pos, const eng::Vec2& to, float d);
    /// A new item showing `koma` at `from` (a point of `parent`), half size, added to `parent` at
    /// z: it grows to 0.75, waits, hops to `to` (of `parent`) and removes itself, over d.
    void runActionOfDropKomaOpponent(eng::Node* parent, int z, const eng::Vec2& from, const eng::Vec2& to,
                                     const CxMahoKoma& koma, float d);
    /// The same from the cell's place; the face-down cell item is removed at once and forgotten.
    void runActionOfDropBoxKomaOpponent(eng::Node* parent, int z, const CxMahoPos& pos, const eng::Vec2& to,
                                        const CxMahoKoma& koma, float d);
    /// The same from the taken koma's place; the taken item is removed at once, none is left.
    void runActionOfDropTakenKomaOpponent(eng::Node* parent, int z, const eng::Vec2& to,
                                          const CxMahoKoma& koma, float d);

    /// The item of a cell (x + 3y), or none.
    CxUiMahoKomaMenuItem* getCell(const CxMahoPos& pos) const;
    CxUiMahoKomaMenuItem* getTaken() const { return taken_; }

    /// The callback given to every cell item (bound by the board for seat 0).
    void setKomaTouchCallback(Callback callback) { komaTouchCallback_ = std::move(callback); }
    const Callback& getKomaTouchCallback() const { return komaTouchCallback_; }
    const eng::Vec2& getTakenPosition() const { return takenPosition_; }
    void setRoomId(uint32_t roomId) { roomId_ = roomId; }
    uint32_t getRoomId() const { return roomId_; }
    void setOpen(bool open) { open_ = open; }
    bool isOpen() const { return open_; }

  private:
    static bool isCell(const CxMahoPos& pos);
    /// A new item with its side, shine and hollow.
    CxUiMahoKomaMenuItem* createItem(const CxMahoKoma& koma) const;

    CxUiMahoKomaMenuItem* cells_[CxMahoBox::kCellCount] = {};
    CxUiMahoKomaMenuItem* taken_ = nullptr;
    Callback komaTouchCallback_;
    eng::Vec2 takenPosition_;
    uint32_t roomId_ = static_cast<uint32_t>(-1);
    bool open_ = true;
};
