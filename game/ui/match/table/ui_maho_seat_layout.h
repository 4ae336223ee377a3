// Where each seat of the table stands in every phase of a round.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "game/match/maho_koma.h"

/// The places of the four seats (design units). "Scaled" places are offsets from the active
/// centre through `CCxScreenUtils::getActiveScaledCX/CY`; the hand view and the taken koma are
/// points inside the seat's box node.
struct CxUiMahoSeatLayout {
    static constexpr uint32_t kSeatCount = 4;

    /// Where the box node is created (scaled).
    eng::Vec2 start;
    /// Where a computer player's node moves when the players are introduced (scaled).
    eng::Vec2 shown;
    /// Where every node moves when the round starts (scaled).
    eng::Vec2 playing;
    /// Where every node moves at the end of the round (scaled); also the offset from the screen
    /// centre in screen-shot mode.
    eng::Vec2 result;
    /// The hand view inside the box node.
    eng::Vec2 handView;
    /// Where the taken koma stands inside the box.
    eng::Vec2 takenKoma;
    /// The base distance of the idle sway.
    float sway = 0;
    /// The node's drawing order in the board layer.
    int z = 0;

    /// The row of a seat (0 the human at the bottom, 1 left, 2 top, 3 right); seats past the table
    /// give the last row.
    static const CxUiMahoSeatLayout& get(uint32_t seat);
    /// A scaled offset as a point of the screen.
    static eng::Vec2 toScreen(const eng::Vec2& scaled);

    /// The cell of a seat's box that the deal's koma of `row` and `column` lands on: (column,
    /// row) in the human player's box, (2 - column, row) in a computer player's, which is seen
    /// from across the table.
    static CxMahoPos getDealCell(uint32_t seat, int row, int column);
    /// Which koma of the stock, counted from the top before the deal, that is: every seat gets
    /// one koma at a time in turn around the table.
    static unsigned getDealOrder(uint32_t seat, int row, int column, uint32_t playerCount);
};
