// The seat layout table.
#include "game/ui/match/table/ui_maho_seat_layout.h"

#include "framework/app/screen/screen_utils.h"

namespace {

// start, shown, playing, result, hand view, taken koma, sway, z.
const CxUiMahoSeatLayout kSeats[CxUiMahoSeatLayout::kSeatCount] = {
    {{0, -280}, {0, -280}, {50, -60}, {50, -150}, {0, -235}, {-280, -160}, 8, 22},
    {{-210, -90}, {-210, 220}, {-210, 260}, {-210, 180}, {0, -200}, {-60, 200}, 15, 10},
    {{0, -70}, {0, 260}, {0, 280}, {0, 200}, {0, -200}, {-60, 200}, 11, 11},
    {{210, -90}, {210, 220}, {210, 260}, {210, 180}, {0, -200}, {-60, 200}, 15, 12},
};

}  // namespace

// Clamps instead of failing: seat 7 reads row 3, so the index stays inside the table.
const CxUiMahoSeatLayout& CxUiMahoSeatLayout::get(uint32_t seat) {
    return kSeats[seat < kSeatCount ? seat : kSeatCount - 1];
}

eng::Vec2 CxUiMahoSeatLayout::toScreen(const eng::Vec2& scaled) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveScaledCX(scaled.x), screen->getActiveScaledCY(scaled.y));
}

// Only the column is mirrored: for seat 2, column 0 lands in cell column 2 and column 1 stays.
// Columns must be 0..2, since 3 would give -1.
CxMahoPos CxUiMahoSeatLayout::getDealCell(uint32_t seat, int row, int column) {
    return seat == 0 ? CxMahoPos(column, row) : CxMahoPos(2 - column, row);
}

// With 4 players, seat 2 at row 1, column 1 gets 2 + 4 * 4 = 18. Numbers stay unique while seat is
// below playerCount and column is 0..2.
unsigned CxUiMahoSeatLayout::getDealOrder(uint32_t seat, int row, int column, uint32_t playerCount) {
    return seat + playerCount * static_cast<unsigned>(3 * row + column);
}
