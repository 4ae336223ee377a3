// The 3x3 box and its analysis records.
#include "game/match/maho_box.h"

#include <cstring>

void CxMahoBox::clear() {
    for (CxMahoKoma& cell : cells) cell.clear();
}

// Returns the lowest matching cell, or -1 when none matches.
int CxMahoBox::findKoma(const CxMahoKoma& pattern, int mode) const {
    for (int i = 0; i < kCellCount; ++i)
        if (cells[i].isNearEqual(pattern, mode)) return i;
    return -1;
}

void CxMahoBox::rotate(int n) {
    // New cell i holds old cell kTurns[n mod 4][i].
    static constexpr int kTurns[4][kCellCount] = {{0, 1, 2, 3, 4, 5, 6, 7, 8},
                                                  {2, 5, 8, 1, 4, 7, 0, 3, 6},
                                                  {8, 7, 6, 5, 4, 3, 2, 1, 0},
                                                  {6, 3, 0, 7, 4, 1, 8, 5, 2}};
    // Brings any n into 0 to 3, negative ones included: -1 gives 3 and 5 gives 1. Turn 1 makes the
    // old cells 2, 5, 8 the new first row.
    const int turn = ((n % 4) + 4) % 4;
    // The copy is needed because the loop overwrites cells that later steps still have to read.
    const CxMahoBox old = *this;
    for (int i = 0; i < kCellCount; ++i) cells[i] = old.cells[kTurns[turn][i]];
}

void CxMahoBox::mirror() {
    // Here row is the index of a row's first cell (0, 3, 6); the middle column stays, and
    // mirroring twice restores the box.
    for (int row = 0; row < 9; row += 3) std::swap(cells[row], cells[row + 2]);
}

int CxMahoBox::getMaxGradeIndex() const {
    uint8_t best = cells[0].grade;
    int index = 0;
    int count = 1;
    for (int i = 1; i < kCellCount; ++i) {
        if (cells[i].grade > best) {
            best = cells[i].grade;
            index = i;
            // A higher grade cancels earlier ties: grades 2, 2, 3 followed by zeros give index 2,
            // while 3, 3 followed by zeros give -1.
            count = 1;
        } else if (cells[i].grade == best) {
            ++count;
        }
    }
    return count == 1 ? index : -1;
}

bool CxMahoBox::isMatchVocation(const uint8_t (&vocations)[kCellCount]) const {
    for (int i = 0; i < kCellCount; ++i)
        if (cells[i].vocation != vocations[i]) return false;
    return true;
}

uint8_t CxMahoBox::getMinGrade(const bool (&flags)[kCellCount]) const {
    // Also the result when no cell is flagged or every flagged grade is 8 or more; getMaxGrade
    // gives 0 when none is flagged.
    uint8_t lowest = 8;
    for (int i = 0; i < kCellCount; ++i)
        if (flags[i] && cells[i].grade < lowest) lowest = cells[i].grade;
    return lowest;
}

uint8_t CxMahoBox::getMaxGrade(const bool (&flags)[kCellCount]) const {
    uint8_t highest = 0;
    for (int i = 0; i < kCellCount; ++i)
        if (flags[i] && cells[i].grade > highest) highest = cells[i].grade;
    return highest;
}

bool CxMahoBox::isFull() const {
    for (const CxMahoKoma& cell : cells)
        if (!cell.isCorrect()) return false;
    return true;
}

// Zeroes the raw bytes, so the struct must stay plain data: a std::string member or a virtual
// function would be corrupted by this.
void CxMahoMatchState::clear() { std::memset(this, 0, sizeof *this); }

void CxMahoBoxState::clear() {
    box.clear();
    for (CxMahoMatchState& state : states) state.clear();
}
