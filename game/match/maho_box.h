// The 3x3 box of koma that each seat holds, and the analysis records of its triples and of the whole box.
#pragma once

#include <cstdint>

#include "game/match/maho_koma.h"

/// Nine cells, indexed row by row (x + 3y): 0 1 2 is the top row, 6 7 8 the bottom row.
struct CxMahoBox {
    static constexpr int kCellCount = 9;
    CxMahoKoma cells[kCellCount];

    /// Empties every cell.
    void clear();
    /// The first cell whose koma is near-equal to the pattern, or -1.
    int findKoma(const CxMahoKoma& pattern, int mode) const;
    /// Turns the box by (n mod 4) quarter turns counter-clockwise as seen on screen.
    void rotate(int n);
    /// Exchanges the left and right columns.
    void mirror();
    /// The cell of the single highest grade, or -1 when the highest grade occurs more than once.
    int getMaxGradeIndex() const;
    /// True when cell i has exactly the i-th vocation (255 matches only 255).
    bool isMatchVocation(const uint8_t (&vocations)[kCellCount]) const;
    /// The lowest grade over the flagged cells (8 when none is flagged).
    uint8_t getMinGrade(const bool (&flags)[kCellCount]) const;
    /// The highest grade over the flagged cells (0 when none is flagged).
    uint8_t getMaxGrade(const bool (&flags)[kCellCount]) const;
    /// True when all nine cells hold correct koma.
    bool isFull() const;

    bool operator==(const CxMahoBox&) const = default;
};
static_assert(sizeof(CxMahoBox) == 27);

/// The analysis of three cells, or the merge of several triples: 32 one-byte fields (aligned as
/// four 64-bit words, which is how the analysis adds them up).
struct alignas(8) CxMahoMatchState {
    uint8_t isMagicSum;
    uint8_t isSameVocation;
    uint8_t isSameTribe;
    uint8_t isSameGrade;
    uint8_t isAnySame;
    uint8_t vocationCounts[CxMahoKoma::kVocationCount];
    uint8_t tribeCounts[CxMahoKoma::kTribeCount];
    uint8_t gradeCounts[CxMahoKoma::kGradeCount];
    uint8_t mainVocation;
    uint8_t mainTribe;
    uint8_t mainGrade;
    // Counters of the triples of each kind (one triple increases at most one of them).
    uint8_t vocationLines;
    uint8_t tribeLines;
    uint8_t gradeLines;
    uint8_t tribeVocationLines;
    uint8_t tribeGradeLines;
    uint8_t vocationGradeLines;

    CxMahoMatchState() { clear(); }
    /// Zeroes every field.
    void clear();
};
static_assert(sizeof(CxMahoMatchState) == 32);

/// A copy of an analysed box and the states of its fourteen shapes.
struct CxMahoBoxState {
    /// Entries of `states`: rows, columns, diagonals, corners, then the two merged totals.
    enum Entry : int {
        kRowTop = 0, kRowMiddle, kRowBottom,
        kColumnLeft, kColumnMiddle, kColumnRight,
        kDiagonalFromTopLeft, kDiagonalFromTopRight,
        kCornerTopLeft, kCornerTopRight, kCornerBottomLeft, kCornerBottomRight,
        kRowsTotal, kColumnsTotal,
        kEntryCount
    };
    /// The cells of entries 0..11, listed first, second, third.
    static constexpr int kTriples[12][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8},
                                            {0, 4, 8}, {2, 4, 6}, {0, 1, 3}, {1, 2, 5}, {3, 6, 7}, {5, 7, 8}};

    CxMahoBox box;
    CxMahoMatchState states[kEntryCount];

    /// Empties the box and zeroes every state.
    void clear();
};
