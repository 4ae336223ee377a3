// The koma, positions and the koma list.
#include "game/match/maho_koma.h"

#include <cstddef>
#include <utility>

#include "game/match/maho_random.h"

// Matches koma against patterns, supplies the words for tribes and vocations, and builds,
// permutes, searches and draws from koma lists. The fixed order left by rearrange is what shuffle
// starts from, so equal draws from CxMahoRandom give equal stocks. findKoma tests with
// isNearEqual, and its result may go to extract only once -1 is ruled out.
bool CxMahoKoma::isNearEqual(const CxMahoKoma& pattern, int mode) const {
    if (pattern.tribe != kNone && pattern.tribe != tribe) return false;
    if (pattern.vocation != kNone && pattern.vocation != vocation) return false;
    if (pattern.grade == kNone) return true;
    // Below is strict: a pattern grade of 5 accepts 0 to 4. A koma whose own grade is 255 passes
    // kGradeAtLeast.
    switch (mode) {
        case kGradeBelow: return grade < pattern.grade;
        case kGradeEqual: return grade == pattern.grade;
        case kGradeAtLeast: return grade >= pattern.grade;
        default: return true;
    }
}

const char* CxMahoKoma::getTribeWord(int tribe) {
    static const char* const kWords[] = {"green", "red", "purple", "yellow", "cyan"};
    return tribe >= 0 && tribe < kTribeCount ? kWords[tribe] : "";
}

const char* CxMahoKoma::getVocationWord(int vocation) {
    static const char* const kWords[] = {"general", "warrior", "marchant", "farmer"};
    return vocation >= 0 && vocation < kVocationCount ? kWords[vocation] : "";
}

void CxMahoKomaList::rearrange() {
    clear();
    reserve(CxMahoKoma::kFullSetSize);
    // Koma (t, v, g) lands at index 36t + 9v + g, so (1, 2, 3) is at 57.
    for (uint8_t t = 0; t < CxMahoKoma::kTribeCount; ++t)
        for (uint8_t v = 0; v < CxMahoKoma::kVocationCount; ++v)
            for (uint8_t g = 0; g < CxMahoKoma::kGradeCount; ++g) emplace_back(t, v, g);
}

void CxMahoKomaList::shuffle() {
    // With an empty list the loop body never runs, so the modulo never divides by zero.
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) {
        // j ranges over the whole list on every step, not over i..n-1: this is the game's own
        // shuffle, and its exact draws decide which stock a seed gives.
        const size_t j = static_cast<unsigned long>(CxMahoRandom::next()) % n;
        if (j != i) std::swap((*this)[i], (*this)[j]);
    }
}

int CxMahoKomaList::findKoma(const CxMahoKoma& pattern, int mode) const {
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i].isNearEqual(pattern, mode)) return static_cast<int>(i);
    return -1;
}

CxMahoKoma CxMahoKomaList::extract(int index) {
    // Copied before the erase, which moves later koma down over this slot.
    CxMahoKoma koma = (*this)[index];
    erase(begin() + index);
    return koma;
}
