// The computer's box builder: lays out a box for a planned hand (or pair of hands) from a copy of
// the stock, with the layout, grid and vocation-map tables.
#include <cstdint>
#include <utility>

#include "game/match/maho_hand.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"

namespace {

using Koma = CxMahoKoma;
// Marks a field left open in a search pattern and, in the vocation maps, a class with no vocation.
constexpr uint8_t N = Koma::kNone;

// Gives 0 to range - 1, so the range must not be 0. A call advances the shared random sequence, so
// adding, dropping or reordering draws changes the boxes a given seed produces.
unsigned draw(unsigned range) { return static_cast<unsigned long>(CxMahoRandom::next()) % range; }

// ---- Line hands ----

// Which fields the koma of one line share.
enum Property : uint8_t { kTribe = 1, kVocation = 2, kGrade = 4 };

// A layout is a list of groups; the first cell of a group is its anchor. -1 ends a group or the list.
struct Layout {
    // A group that uses all eight entries has no room for the closing -1, so readers must also
    // stop at index 8.
    int8_t groups[3][8];
};

// Entries 0 to 14 serve the one-kind line hands, 15 to 19 demos, 20 and 21 mega polis and
// congress; the index ranges drawn below depend on this order. A cell that comes up again in a
// later group is there only as its anchor, because filling it a second time would overwrite a koma
// already taken out of the copy.
constexpr Layout kLayouts[22] = {
    {{{0, 1, 2, -1}, {-1}, {-1}}},
    {{{3, 4, 5, -1}, {-1}, {-1}}},
    {{{0, 1, 2, -1}, {3, 4, 5, -1}, {-1}}},
    {{{0, 1, 2, -1}, {6, 7, 8, -1}, {-1}}},
    {{{0, 1, 2, 3, 6, -1}, {-1}, {-1}}},
    {{{0, 1, 2, 4, 7, -1}, {-1}, {-1}}},
    {{{1, 3, 4, 5, 7, -1}, {-1}, {-1}}},
    {{{0, 1, 2, -1}, {3, 4, 5, -1}, {6, 7, 8, -1}}},
    {{{0, 1, 2, 3, 6, 4, 7, -1}, {-1}, {-1}}},
    {{{0, 1, 2, 3, 6, 5, 8, -1}, {-1}, {-1}}},
    {{{0, 1, 2, 3, 4, 5, 7, -1}, {-1}, {-1}}},
    {{{0, 1, 2, 4, 6, 7, 8, -1}, {-1}, {-1}}},
    {{{0, 1, 2, 3, 4, 5, 6, 7}, {-1}, {-1}}},
    {{{0, 1, 2, 3, 4, 5, 6, 8}, {-1}, {-1}}},
    {{{0, 1, 2, 3, 5, 6, 7, 8}, {-1}, {-1}}},
    {{{0, 1, 2, -1}, {3, 4, 5, -1}, {6, 7, 8, -1}}},
    {{{0, 1, 2, -1}, {0, 3, 6, -1}, {1, 4, 7, -1}}},
    {{{0, 1, 2, -1}, {0, 3, 6, -1}, {2, 5, 8, -1}}},
    {{{0, 1, 2, -1}, {1, 4, 7, -1}, {4, 3, 5, -1}}},
    {{{0, 1, 2, -1}, {1, 4, 7, -1}, {7, 6, 8, -1}}},
    {{{0, 1, 2, 3, 6, -1}, {3, 4, 5, -1}, {6, 7, 8, -1}}},
    {{{0, 1, 2, 4, 7, -1}, {4, 3, 5, -1}, {7, 6, 8, -1}}},
};

// Works on the builder's copy of the stock: takes the first matching koma into a cell.
struct Builder {
    // Koma leave this list as they are placed, so one koma can't fill two cells.
    CxMahoKomaList work;
    CxMahoBox box;

    // On a miss the cell and the copy stay as they were. The return value lets a line group stop,
    // while the pattern builder ignores it and goes on to the next cell.
    bool take(int cell, const Koma& pattern, int mode) {
        const int index = work.findKoma(pattern, mode);
        if (index < 0) return false;
        box.cells[cell] = work.extract(index);
        return true;
    }

    // The anchor gets the first koma of the copy (unless an earlier group filled it); each further
    // cell the first koma equal to the anchor in the property set. A group stops at its first miss.
    void fillGroup(const int8_t* group, uint8_t properties) {
        const int anchorCell = group[0];
        // An anchor shared with an earlier group keeps its koma, which is what makes crossing
        // lines agree. In layout 16 the second group starts from cell 0 of the first. If the
        // earlier group stopped before reaching the cell, a new koma is taken here instead.
        if (!box.cells[anchorCell].isCorrect()) {
            if (work.empty()) return;
            box.cells[anchorCell] = work.extract(0);
        }
        const Koma& anchor = box.cells[anchorCell];
        // Fields outside the property set stay N and so put no condition on the koma. For tribe
        // and vocation, an anchor of tribe 2, vocation 1, grade 5 gives the pattern 2, 1, N.
        const Koma pattern((properties & kTribe) ? anchor.tribe : N,
                           (properties & kVocation) ? anchor.vocation : N,
                           (properties & kGrade) ? anchor.grade : N);
        for (int i = 1; i < 8 && group[i] >= 0; ++i)
            if (!take(group[i], pattern, Koma::kGradeEqual)) return;
    }
};

// Hands 1 to 12 share one field and 13 to 22 share two. Hand 14, for example, asks for equal
// vocation and grade and leaves the tribe free.
uint8_t linePropertiesOf(int hand) {
    switch (hand) {
        case 1: case 4: case 7: case 10: return kVocation;
        case 2: case 5: case 8: case 11: return kTribe;
        case 3: case 6: case 9: case 12: return kGrade;
        case 13: case 16: case 19: case 22: return kTribe | kVocation;
        case 14: case 17: case 20: return kVocation | kGrade;
        default: return kTribe | kGrade;  // 15, 18, 21
    }
}

// The choice sets how many cells agree: layouts 0 and 1 hold one line of three, 2 to 6 two such
// lines or a group of five, 7 three rows, 8 to 14 groups of seven or eight.
int lineLayoutOf(int hand) {
    switch (hand) {
        case 1: case 2: case 3: case 13: case 14: case 15: return static_cast<int>(draw(2));
        case 4: case 5: case 6: case 16: case 17: return 2 + static_cast<int>(draw(5));
        // Only the two-line layouts 2 and 3 are drawn. Hand 18 fixes tribe and grade, so a group
        // of five would need five koma that differ in nothing but vocation, and there are four
        // vocations.
        case 18: return 2 + static_cast<int>(draw(2));
        case 7: case 8: case 9: case 19: case 20: case 21: return 7;
        default: return 8 + static_cast<int>(draw(7));  // 10, 11, 12, 22
    }
}

// The groups share the same kind of property but not its value, since each separate group starts
// from its own anchor: two lines of hand 5 may show two different tribes.
void buildLines(Builder& builder, int hand) {
    const uint8_t properties = linePropertiesOf(hand);
    const Layout& layout = kLayouts[lineLayoutOf(hand)];
    for (const auto& group : layout.groups)
        if (group[0] >= 0) builder.fillGroup(group, properties);
}

// Demos, mega polis and congress: one group per kind of two-property line, in a turning phase.
void buildCombinedLines(Builder& builder, int hand) {
    // The order matters, as mega polis starts at entry 0 and congress at entry 2, and later groups
    // step on cyclically.
    static constexpr uint8_t kPhaseProperties[3] = {kTribe | kVocation, kTribe | kGrade, kVocation | kGrade};
    long phase = 0;
    int layoutIndex = 0;
    if (hand == kHandDemos) {
        layoutIndex = 15 + static_cast<int>(draw(5));
        phase = CxMahoRandom::next();
    } else {
        layoutIndex = 20 + static_cast<int>(draw(2));
        // The starting phase decides what the first group of five cells shares: tribe and vocation
        // for mega polis, vocation and grade for congress. Congress then runs through phases 2, 3
        // and 4, which select entries 2, 0 and 1.
        phase = hand == kHandMegaPolis ? 0 : 2;
    }
    for (const auto& group : kLayouts[layoutIndex].groups) {
        if (group[0] < 0) continue;
        builder.fillGroup(group, kPhaseProperties[phase % 3]);
        ++phase;
    }
}

// ---- Pattern hands ----

// Grid cells: a class 0..8, or one of these.
constexpr int8_t o = -1;  // any
// Drawn anew for each cell, so two such cells may get different vocations.
constexpr int8_t R = -2;  // a random vocation other than general
// With a threshold of 4 this admits grades 0 to 3, and the next constant grades 4 and up.
constexpr int8_t L = -3;  // grade below the threshold
constexpr int8_t G = -4;  // grade at least the threshold

// Cells run row by row with 4 as the centre. Numbers are classes rather than final values: equal
// classes must match, and which tribe, vocation or grade a class means is settled in
// `buildPattern`. The three arrays are read separately, so a pair of hands can mix arrays from
// different grids.
struct Grid {
    int8_t tribe[9];
    int8_t vocation[9];
    int8_t grade[9];
};

#define ANY {o, o, o, o, o, o, o, o, o}
#define ALL0 {0, 0, 0, 0, 0, 0, 0, 0, 0}
#define CROSS_BELOW {L, L, L, L, G, L, L, L, L}
#define FOUR_VOCATIONS {0, 1, 2, 3, o, o, o, o, o}
#define NINE_GRADES {0, 1, 2, 3, 4, 5, 6, 7, 8}

// Settings refer to these by position, and some draw from a run: 12 to 15 for revolt, 18 to 21 for
// volvo. Keep the runs together when adding entries.
constexpr Grid kGrids[30] = {
    /* 0 */ {{0, 1, 0, 2, 0, 3, 0, 4, 0}, ANY, ANY},
    /* 1 */ {{0, 0, 1, 0, 1, 2, 1, 2, 2}, ANY, ANY},
    /* 2 */ {{0, 0, 1, 0, 1, 0, 1, 0, 0}, ANY, ANY},
    /* 3 */ {{0, 1, 0, 1, 0, 1, 0, 1, 0}, ANY, ANY},
    /* 4 */ {{0, 0, 1, 3, 4, 1, 3, 2, 2}, ANY, ANY},
    /* 5 */ {ANY, {0, 1, 0, 1, 0, 1, 0, 1, 0}, ANY},
    /* 6 */ {ANY, {1, 1, 1, 1, 0, 1, 1, 1, 1}, CROSS_BELOW},
    /* 7 */ {ANY, {2, 1, 2, 1, 0, 1, 2, 1, 2}, CROSS_BELOW},
    /* 8 */ {{0, 1, 0, 2, 0, 3, 0, 4, 0}, {R, 0, R, 0, 0, 0, R, 0, R}, CROSS_BELOW},
    /* 9 */ {{1, 0, 0, 2, 1, 0, 2, 2, 1}, {R, R, 0, R, 0, R, 0, R, R}, {L, L, G, L, G, L, G, L, L}},
    /* 10 */ {ANY, ANY, {0, 1, 2, 3, 8, 4, 5, 6, 7}},
    /* 11 */ {ANY, ANY, {7, 0, 5, 2, 4, 6, 3, 8, 1}},
    /* 12 */ {{0, 0, 1, 1, 2, 2, 3, 3, 4}, FOUR_VOCATIONS, NINE_GRADES},
    /* 13 */ {{0, 0, 0, 1, 1, 2, 2, 3, 4}, FOUR_VOCATIONS, NINE_GRADES},
    /* 14 */ {{0, 0, 0, 1, 1, 1, 2, 3, 4}, FOUR_VOCATIONS, NINE_GRADES},
    /* 15 */ {{0, 0, 0, 0, 1, 1, 2, 3, 4}, FOUR_VOCATIONS, NINE_GRADES},
    /* 16 */ {{0, 0, 1, 3, 4, 1, 3, 2, 2}, FOUR_VOCATIONS, NINE_GRADES},
    /* 17 */ {{0, 1, 0, 1, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 1, 0, 1, 0}, ANY},
    /* 18 */ {ANY, ANY, {0, 1, 2, 7, 8, 3, 6, 5, 4}},
    /* 19 */ {ANY, ANY, {7, 0, 1, 6, 8, 2, 5, 4, 3}},
    /* 20 */ {ANY, ANY, {2, 1, 0, 3, 8, 7, 4, 5, 6}},
    /* 21 */ {ANY, ANY, {1, 0, 7, 2, 8, 6, 3, 4, 5}},
    /* 22 */ {{0, 0, 1, 0, 1, 0, 1, 0, 0}, {R, 0, R, 0, R, 0, R, 0, R}, ANY},
    /* 23 */ {ALL0, {2, 1, 2, 1, 0, 1, 2, 1, 2}, CROSS_BELOW},
    /* 24 */ {ANY, {1, 1, 1, 1, 0, 1, 1, 1, 1}, {0, 1, 2, 7, 8, 3, 6, 5, 4}},
    /* 25 */ {ALL0, ANY, ANY},
    /* 26 */ {ANY, ALL0, ANY},
    /* 27 */ {ANY, ANY, ALL0},
    /* 28 */ {ALL0, ALL0, ANY},
    /* 29 */ {ALL0, ALL0, {7, 0, 5, 2, 4, 6, 3, 8, 1}},
};

#undef ANY
#undef ALL0
#undef CROSS_BELOW
#undef FOUR_VOCATIONS
#undef NINE_GRADES

// Vocation classes 0..3 to vocations; N where a map has no such class.
constexpr uint8_t kVocationMaps[9][4] = {
    {0, 1, 2, 3},  // general, warrior, marchant, farmer
    {2, 3, N, N},  // marchant, farmer
    {3, 2, N, N},  // farmer, marchant
    {0, 1, N, N},  // general, warrior
    {0, 1, 3, N},  // general, warrior, farmer
    {0, 3, 1, N},  // general, farmer, warrior
    {0, N, N, N},  {0, N, N, N}, {0, N, N, N},  // general
};

// The choices made by the base hand and then altered by its partner, complete before the first
// koma is taken.
struct PatternSettings {
    int tribeGrid = 0;
    int vocationGrid = 0;
    int gradeGrid = 0;
    int vocationMap = 0;
    bool shuffleTribes = false;
    bool shuffleVocations = false;
    bool shuffleGrades = false;
    bool distinctPairs = false;
    bool shuffleBox = false;
    int threshold = 0;
};

// The settings of a pattern hand; false for a hand that has none.
bool settingsOf(int hand, int defaultThreshold, PatternSettings& s) {
    int grid = 0;
    s.threshold = defaultThreshold;
    switch (hand) {
        case kHandHisto: grid = 26; s.shuffleVocations = true; break;
        case kHandNation: grid = 25; s.shuffleTribes = true; break;
        case kHandSocial: grid = 27; s.shuffleGrades = true; break;
        case kHandUtopia: grid = 28; s.shuffleTribes = s.shuffleVocations = true; break;
        case kHandFederal: grid = 4; s.shuffleTribes = true; break;
        case kHandTriskele: grid = 1; s.shuffleTribes = true; break;
        case kHandCorridor: grid = 2; s.shuffleTribes = true; break;
        case kHandConquest: grid = 0; s.shuffleTribes = true; break;
        case kHandEnclave: grid = 3; s.shuffleTribes = true; break;
        // Maps 1 and 2 hold the same two vocations in opposite order, so the draw decides which
        // one gets the corners and centre.
        case kHandCapital: grid = 5; s.vocationMap = 1 + static_cast<int>(draw(2)); break;
        case kHandMonarch: grid = 7; s.vocationMap = 4 + static_cast<int>(draw(2)); break;
        case kHandCrusade: grid = 6; s.vocationMap = 3; break;
        case kHandFeudal: grid = 10; s.shuffleGrades = true; break;
        case kHandVolvo: grid = 18 + static_cast<int>(draw(4)); break;
        // In this grid each row, column and diagonal adds up to 12, for example 7 + 0 + 5 and 7 +
        // 4 + 1.
        case kHandMagicSquare: grid = 11; break;
        case kHandRevolt:
            // The four grids differ in how many cells each tribe gets: 2-2-2-2-1, 3-2-2-1-1,
            // 3-3-1-1-1 or 4-2-1-1-1.
            grid = 12 + static_cast<int>(draw(4));
            s.shuffleTribes = s.shuffleVocations = s.shuffleGrades = s.distinctPairs = s.shuffleBox = true;
            break;
        case kHandRuin:
            // The tribes lie as in federal's grid 4, so the position of a cell counts and the box
            // is not shuffled afterwards, unlike revolt.
            grid = 16;
            s.shuffleTribes = s.shuffleVocations = s.shuffleGrades = s.distinctPairs = true;
            break;
        case kHandMareNostrum: grid = 22; s.vocationMap = 8; s.shuffleTribes = true; break;
        case kHandEmpire: grid = 8; s.vocationMap = 6; s.shuffleTribes = true; break;
        case kHandProvince:
            grid = 17;
            s.vocationMap = 1 + static_cast<int>(draw(2));
            s.shuffleTribes = true;
            break;
        case kHandTrium:
            grid = 9;
            s.vocationMap = 7;
            s.shuffleTribes = true;
            s.threshold = 4 + static_cast<int>(draw(4));
            break;
        case kHandAlba:
            grid = 23;
            s.vocationMap = 4 + static_cast<int>(draw(2));
            s.shuffleTribes = true;
            // One tribe fills the box, with four edge cells of one vocation and four corners of
            // another, all below the threshold. A threshold of 6 to 8 leaves at least grades 0 to
            // 5 for each set of four.
            s.threshold = 6 + static_cast<int>(draw(3));
            break;
        case kHandColosseum: grid = 24; s.vocationMap = 3; break;
        case kHandQivAge: grid = 29; s.shuffleTribes = s.shuffleVocations = true; break;
        default: return false;
    }
    // All three start from the base hand's grid; the partner then replaces single ones. Triskele
    // with monarch ends with tribe grid 1 and grids 7 for vocation and grade.
    s.tribeGrid = s.vocationGrid = s.gradeGrid = grid;
    return true;
}

// What a second hand adds to the layout of the first.
void applyPartner(int base, int partner, PatternSettings& s) {
    switch (partner) {
        case kHandHisto: s.shuffleVocations = true; s.vocationGrid = 26; break;
        case kHandNation: s.shuffleTribes = true; s.tribeGrid = 25; break;
        case kHandSocial: s.shuffleGrades = true; s.gradeGrid = 27; break;
        case kHandFederal: s.shuffleTribes = true; s.tribeGrid = 4; break;
        case kHandTriskele: s.shuffleTribes = true; s.tribeGrid = 1; break;
        case kHandCorridor: s.shuffleTribes = true; s.tribeGrid = 2; break;
        case kHandConquest: s.shuffleTribes = true; s.tribeGrid = 0; break;
        case kHandEnclave: s.shuffleTribes = true; s.tribeGrid = 3; break;
        case kHandCapital: s.vocationGrid = 5; s.vocationMap = 1 + static_cast<int>(draw(2)); break;
        case kHandMonarch:
            s.vocationGrid = 7;
            s.gradeGrid = 7;
            s.vocationMap = 4 + static_cast<int>(draw(2));
            break;
        case kHandCrusade:
            s.vocationGrid = 6;
            s.gradeGrid = 6;
            s.vocationMap = 3;
            // The threshold must leave enough low grades for the warriors around the centre.
            // Nation puts eight of one tribe there, and 8 admits exactly grades 0 to 7. Corridor
            // has six of one tribe, so it needs at least 6; conquest and enclave have four. Other
            // bases keep the default of 4 to 8.
            if (base == kHandConquest || base == kHandEnclave) s.threshold = 5 + static_cast<int>(draw(4));
            else if (base == kHandCorridor) s.threshold = 6 + static_cast<int>(draw(3));
            else if (base == kHandNation) s.threshold = 8;
            break;
        case kHandFeudal: s.shuffleGrades = true; s.gradeGrid = 10; break;
        case kHandVolvo: s.gradeGrid = 18 + static_cast<int>(draw(4)); break;
        case kHandMagicSquare: s.gradeGrid = 11; break;
        default: break;
    }
}

template <size_t Size>
void shuffleEntries(uint8_t (&entries)[Size]) {
    // Takes one draw per entry, whatever the contents.
    for (size_t i = 0; i < Size; ++i) std::swap(entries[i], entries[draw(Size)]);
}

void buildPattern(Builder& builder, int base, int partner) {
    // Drawn first, even for hands that never read the threshold, so the rest of the sequence
    // starts at the same point for each pattern hand.
    const int defaultThreshold = 4 + static_cast<int>(draw(5));
    PatternSettings s;
    // A hand without settings leaves the box empty.
    if (!settingsOf(base, defaultThreshold, s)) return;
    applyPartner(base, partner, s);

    uint8_t tribes[5] = {0, 1, 2, 3, 4};
    if (s.shuffleTribes) shuffleEntries(tribes);
    uint8_t vocations[4];
    // Copied so that the shuffle can't touch the constant table.
    for (int i = 0; i < 4; ++i) vocations[i] = kVocationMaps[s.vocationMap][i];
    if (s.shuffleVocations) shuffleEntries(vocations);
    uint8_t grades[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    if (s.shuffleGrades) shuffleEntries(grades);
    if ((partner == kHandFeudal || partner == kHandVolvo) && (base == kHandMonarch || base == kHandCrusade)) {
        // The centre of those grids is grade class 8: make it the highest grade.
        int largest = 0;
        for (int i = 1; i < 9; ++i)
            if (grades[i] > grades[largest]) largest = i;
        // If the shuffle left grade 8 at class 1 and grade 5 at class 8, they change places. Volvo
        // doesn't shuffle grades, so there the swap changes nothing.
        std::swap(grades[largest], grades[8]);
    }

    const Grid& tribeGrid = kGrids[s.tribeGrid];
    const Grid& vocationGrid = kGrids[s.vocationGrid];
    const Grid& gradeGrid = kGrids[s.gradeGrid];
    // Cells are filled in order without going back: a loosely described early cell may take a koma
    // that a later one needs, and the later one then stays empty.
    for (int cell = 0; cell < CxMahoBox::kCellCount; ++cell) {
        Koma pattern;
        int mode = Koma::kGradeAny;
        const int8_t t = tribeGrid.tribe[cell];
        if (t >= 0) pattern.tribe = tribes[t];
        const int8_t v = vocationGrid.vocation[cell];
        if (v >= 0) pattern.vocation = v < 4 ? vocations[v] : N;
        else if (v == R) pattern.vocation = static_cast<uint8_t>(1 + draw(3));  // warrior, marchant or farmer
        const int8_t g = gradeGrid.grade[cell];
        if (g >= 0) {
            pattern.grade = s.shuffleGrades ? grades[g] : static_cast<uint8_t>(g);
            mode = Koma::kGradeEqual;
        } else if (g == G || g == L) {
            // Here the grade is a limit rather than a value to match, so the mode has to change
            // with it.
            pattern.grade = static_cast<uint8_t>(s.threshold);
            mode = g == G ? Koma::kGradeAtLeast : Koma::kGradeBelow;
        }

        if (!s.distinctPairs) {
            builder.take(cell, pattern, mode);
            continue;
        }
        // Koma whose tribe and vocation are already in the box are passed over (and left out).
        for (int attempt = 0; attempt < Koma::kFullSetSize; ++attempt) {
            // Equality is enough here because the grids of revolt and ruin give a grade class for
            // each cell. A rejected koma has left the copy, so the next search moves on to another
            // one.
            const int index = builder.work.findKoma(pattern, Koma::kGradeEqual);
            if (index < 0) break;
            const Koma found = builder.work.extract(index);
            bool pairTaken = false;
            for (const Koma& placed : builder.box.cells)
                pairTaken |= placed.tribe == found.tribe && placed.vocation == found.vocation;
            if (!pairTaken) {
                builder.box.cells[cell] = found;
                break;
            }
        }
    }

    // Safe for the hand only because revolt depends on what the box contains and not on where it
    // lies. Empty cells move along with the rest.
    if (s.shuffleBox)
        for (int i = 0; i < CxMahoBox::kCellCount; ++i)
            std::swap(builder.box.cells[i], builder.box.cells[draw(9)]);
}

}  // namespace

// The first id is the base and the second the partner; further ids are ignored, and an empty list
// means base 0. The partner affects pattern hands only, as both line builders work from the base
// alone.
CxMahoBox CxMahoPlayerAi::selectHand_Base(const CxMahoKomaList& stock, const std::vector<int>& ids) {
    const int base = ids.empty() ? 0 : ids[0];
    const int partner = ids.size() > 1 ? ids[1] : 0;
    if (base == kHandInvalid) return CxMahoBox();
    Builder builder{stock, CxMahoBox()};
    // Hands are told apart by id range, so the line hands must keep consecutive ids; what falls
    // outside both ranges goes to the pattern builder.
    if (base >= kHandGuild1 && base <= kHandPolis4) buildLines(builder, base);
    else if (base >= kHandDemos && base <= kHandCongress) buildCombinedLines(builder, base);
    else buildPattern(builder, base, partner);
    return builder.box;
}
