// The koma (one playing piece), a cell position, and the ordered koma list used as stock and discards.
#pragma once

#include <cstdint>
#include <vector>

/// One koma: tribe 0..4, vocation 0..3, grade 0..8 (shown as 1..9). 255 in a field is none; a koma
/// with all three fields 255 is the empty koma (an empty cell, or a face the viewer may not see).
struct CxMahoKoma {
    static constexpr uint8_t kNone = 255;
    static constexpr int kTribeCount = 5;
    static constexpr int kVocationCount = 4;
    static constexpr int kGradeCount = 9;
    static constexpr int kFullSetSize = kTribeCount * kVocationCount * kGradeCount;

    /// How `isNearEqual` compares grades.
    enum GradeMode : int { kGradeBelow = 0, kGradeEqual = 1, kGradeAtLeast = 2, kGradeAny = 3 };

    uint8_t tribe = kNone;
    uint8_t vocation = kNone;
    uint8_t grade = kNone;

    constexpr CxMahoKoma() = default;
    constexpr CxMahoKoma(uint8_t t, uint8_t v, uint8_t g) : tribe(t), vocation(v), grade(g) {}

    /// Sets the empty koma.
    void clear() { *this = CxMahoKoma(); }
    bool isEmpty() const { return tribe == kNone && vocation == kNone && grade == kNone; }
    /// True when every field is in range (255 is never correct).
    bool isCorrect() const { return tribe <= 4 && vocation <= 3 && grade <= 8; }
    /// Tests against a pattern whose fields may be 255 (wildcards); `mode` says how grades compare.
    bool isNearEqual(const CxMahoKoma& pattern, int mode) const;

    bool operator==(const CxMahoKoma&) const = default;

    /// The system's word for a tribe ("green", "red", "purple", "yellow", "cyan"), or "" when out of range.
    static const char* getTribeWord(int tribe);
    /// The system's word for a vocation ("general", "warrior", "marchant", "farmer"), or "".
    static const char* getVocationWord(int vocation);
};
static_assert(sizeof(CxMahoKoma) == 3);

/// A cell position: column x and row y in 0..2 (y 0 is the top row on screen).
struct CxMahoPos {
    int32_t x = 0;
    int32_t y = 0;

    constexpr CxMahoPos() = default;
    constexpr CxMahoPos(int32_t px, int32_t py) : x(px), y(py) {}
    /// The position of a cell index (x + 3y).
    static constexpr CxMahoPos fromIndex(int index) { return CxMahoPos(index % 3, index / 3); }
    constexpr int getIndex() const { return x + 3 * y; }
    bool operator==(const CxMahoPos&) const = default;
};

/// An ordered, growable koma list. As the stock, its end is the top: koma are taken from the end.
class CxMahoKomaList : public std::vector<CxMahoKoma> {
public:
    using std::vector<CxMahoKoma>::vector;
    CxMahoKomaList() = default;
    CxMahoKomaList(const CxMahoKomaList&) = default;
    CxMahoKomaList& operator=(const CxMahoKomaList&) = default;
    virtual ~CxMahoKomaList() = default;

    /// Empties the list and appends the full set of 180 koma: tribe, then vocation, then grade.
    void rearrange();
    /// Permutes in place with one pass of exactly size() draws, each position exchanged with a
    /// position drawn from the whole list.
    void shuffle();
    /// The lowest index whose koma is near-equal to the pattern, or -1.
    int findKoma(const CxMahoKoma& pattern, int mode) const;
    /// Removes and returns the koma at a valid index; later elements move down by one.
    CxMahoKoma extract(int index);
};
