// Hand analysis: triple states, box states, hand detection, hand lists and the box measures.
#include "game/match/maho_hand_analyst.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "framework/app/text/string_resource.h"

namespace {

// Finds which hands a box holds and what its hands and koma are worth. getBoxState adds up
// precomputed byte rows into the states of twelve triples and merges the rows and the columns into
// two totals; getHand runs its detection steps over those states, and getHandList turns the result
// into ids that index the score table. The steps share one CxMahoHand and depend on their order,
// because later ones read, clear or combine what earlier ones wrote. The analysis needs nine
// correct koma, since tribe, vocation and grade are used as array indexes without a check.
struct HandRow {
    int id;
    const char* word;
    int level;  // 0: the hand has no level
    const char* tagWord;
    int score;
};

// Row i must carry id i: scores_ is filled by id, while table_ and rebuildNames go by position.
// The word builds the string resource key, so both "guild" rows share one text and differ only by
// their level.
constexpr HandRow kHandTable[kHandCount] = {
    {0, "invalid", 0, "cruda", 0},           {1, "guild", 1, "persona", 40},
    {2, "rural", 1, "tribes", 50},           {3, "comit", 1, "comitia", 90},
    {4, "guild", 2, "persona", 100},         {5, "rural", 2, "tribes", 120},
    {6, "comit", 2, "comitia", 240},         {7, "guild", 3, "persona", 200},
    {8, "rural", 3, "tribes", 280},          {9, "comit", 3, "comitia", 460},
    {10, "guild", 4, "persona", 320},        {11, "rural", 4, "tribes", 440},
    {12, "comit", 4, "comitia", 680},        {13, "polis", 1, "polis", 160},
    {14, "council", 1, "civilis", 220},      {15, "lineage", 1, "forum", 260},
    {16, "polis", 2, "polis", 480},          {17, "council", 2, "civilis", 720},
    {18, "lineage", 2, "forum", 880},        {19, "polis", 3, "polis", 1100},
    {20, "council", 3, "civilis", 1500},     {21, "lineage", 3, "forum", 1700},
    {22, "polis", 4, "polis", 2000},         {23, "histo", 0, "monopolium", 600},
    {24, "nation", 0, "populus", 700},       {25, "social", 0, "populares", 1000},
    {26, "utopia", 0, "imperium", 2500},     {27, "demos", 0, "respublica", 1400},
    {28, "mega_polis", 0, "metro_polis", 2100}, {29, "congress", 0, "congressus", 2200},
    {30, "federal", 0, "foederatus", 400},   {31, "triskele", 0, "triskele", 450},
    {32, "corridor", 0, "corridor", 550},    {33, "conquest", 0, "conquestum", 500},
    {34, "enclave", 0, "enclave", 580},      {35, "capital", 0, "latifundium", 650},
    {36, "monarch", 0, "dominatus", 770},    {37, "crusade", 0, "legio", 900},
    {38, "feudal", 0, "feudal", 270},        {39, "volvo", 0, "circus", 654},
    {40, "magic_square", 0, "saturnus", 753}, {41, "revolt", 0, "rebellione", 476},
    {42, "ruin", 0, "tetrarchia", 1453},     {43, "mare_nostrum", 0, "mare_nostrum", 1111},
    {44, "empire", 0, "principatus", 1500},  {45, "province", 0, "provincia", 1600},
    {46, "trium", 0, "triumviratus", 1200},  {47, "alba", 0, "alba_longa", 1800},
    {48, "colosseum", 0, "colosseum", 1900}, {49, "qiv_age", 0, "qiv", 3650},
};

constexpr int kVocationGeneral = 0;

// For every koma, the state bytes it adds to a triple: a 1 at its vocation, tribe and grade count.
struct OneHotTable {
    // Each row has the byte layout of CxMahoMatchState, so adding three rows counts three koma at
    // once. Tribe 1, vocation 2, grade 3 is row (1 * 4 + 2) * 9 + 3 = 57 and has a 1 in bytes 7,
    // 10 and 17: vocationCounts[2], tribeCounts[1] and gradeCounts[3].
    uint64_t rows[CxMahoKoma::kFullSetSize][4] = {};
    constexpr OneHotTable() {
        constexpr int kVocations = offsetof(CxMahoMatchState, vocationCounts);
        constexpr int kTribes = offsetof(CxMahoMatchState, tribeCounts);
        constexpr int kGrades = offsetof(CxMahoMatchState, gradeCounts);
        for (int t = 0; t < CxMahoKoma::kTribeCount; ++t)
            for (int v = 0; v < CxMahoKoma::kVocationCount; ++v)
                for (int g = 0; g < CxMahoKoma::kGradeCount; ++g) {
                    uint64_t* row = rows[(t * CxMahoKoma::kVocationCount + v) * CxMahoKoma::kGradeCount + g];
                    for (int offset : {kVocations + v, kTribes + t, kGrades + g})
                        row[offset >> 3] |= uint64_t{1} << ((offset & 7) * 8);
                }
    }
};
constexpr OneHotTable kOneHot;

// Must use the same order as the loops that fill OneHotTable. An empty cell has no row, so callers
// pass correct koma only.
inline int komaIndex(const CxMahoKoma& koma) {
    return (koma.tribe * CxMahoKoma::kVocationCount + koma.vocation) * CxMahoKoma::kGradeCount + koma.grade;
}

// Line hands by counter value 1..4 (0: that level does not exist).
constexpr int kLineHands[6][4] = {
    {kHandGuild1, kHandGuild2, kHandGuild3, kHandGuild4},          // vocationLines
    {kHandRural1, kHandRural2, kHandRural3, kHandRural4},          // tribeLines
    {kHandComit1, kHandComit2, kHandComit3, kHandComit4},          // gradeLines
    {kHandPolis1, kHandPolis2, kHandPolis3, kHandPolis4},          // tribeVocationLines
    {kHandLineage1, kHandLineage2, kHandLineage3, 0},              // tribeGradeLines
    {kHandCouncil1, kHandCouncil2, kHandCouncil3, 0},              // vocationGradeLines
};

// A match state handled as four 64-bit words, so that the sums of its 32 byte fields are four
// additions (no byte can carry: counts stay below 10) and the state never goes through memory
// byte by byte, which would stall the wide loads that read it back.
struct StateWords {
    uint64_t w[4];

    // Word by word through an aliasing type: the stores and the loads that read them back keep
    // the same width (a compiler left to merge them writes 8-byte words and reads 16-byte ones).
    using AliasWord = uint64_t __attribute__((may_alias));
    static StateWords of(const CxMahoMatchState& state) {
        const auto* words = reinterpret_cast<const AliasWord*>(&state);
        return StateWords{{words[0], words[1], words[2], words[3]}};
    }
    void store(CxMahoMatchState& state) const {
        auto* words = reinterpret_cast<AliasWord*>(&state);
        words[0] = w[0];
        words[1] = w[1];
        words[2] = w[2];
        words[3] = w[3];
    }
    // Byte 23, for example, is the top byte of word 2: 23 >> 3 is 2 and the shift is 7 * 8 = 56.
    uint8_t get(size_t offset) const { return static_cast<uint8_t>(w[offset >> 3] >> ((offset & 7) * 8)); }
    // Sets a byte that is zero.
    void put(size_t offset, uint64_t value) { w[offset >> 3] |= value << ((offset & 7) * 8); }
    // Sets any byte.
    void set(size_t offset, uint64_t value) {
        const int shift = static_cast<int>(offset & 7) * 8;
        w[offset >> 3] = (w[offset >> 3] & ~(uint64_t{0xFF} << shift)) | (value << shift);
    }
};
static_assert(std::endian::native == std::endian::little, "state words assume little-endian bytes");

#define MAHO_AT(field) offsetof(CxMahoMatchState, field)

// Word 3's contribution of one triple's line counter, by agreement code
// (1 vocation + 2 tribe + 4 grade): at most one counter, the strongest agreement first.
constexpr uint64_t lineBit(size_t offset) { return uint64_t{1} << ((offset - 24) * 8); }
// A triple that agrees in two attributes counts only as that pair: code 5, same vocation and
// grade, raises vocationGradeLines and neither single counter. Code 7, where all three agree,
// counts as tribe with vocation.
constexpr uint64_t kLineWord[8] = {
    0,
    lineBit(MAHO_AT(vocationLines)),
    lineBit(MAHO_AT(tribeLines)),
    lineBit(MAHO_AT(tribeVocationLines)),
    lineBit(MAHO_AT(gradeLines)),
    lineBit(MAHO_AT(vocationGradeLines)),
    lineBit(MAHO_AT(tribeGradeLines)),
    lineBit(MAHO_AT(tribeVocationLines)),
};
// fillTriple places these fields with fixed shifts (32 for isAnySame, 56 for mainVocation, none
// for mainTribe), so moving a field in the struct has to stop the build here.
static_assert(MAHO_AT(mainTribe) == 24 && MAHO_AT(mainVocation) == 23 && MAHO_AT(isAnySame) == 4);

// The state of three cells, written into `s`; `rows` holds each cell's one-hot row.
[[gnu::always_inline]] inline void fillTriple(const CxMahoBox& box, const uint64_t* const (&rows)[9], int i,
                                              int j, int k,
                CxMahoMatchState& s) {
    const CxMahoKoma& a = box.cells[i];
    const CxMahoKoma& b = box.cells[j];
    const CxMahoKoma& c = box.cells[k];
    const uint64_t* ra = rows[i];
    const uint64_t* rb = rows[j];
    const uint64_t* rc = rows[k];
    // Bitwise rather than short-circuit tests: branch-free, as every box takes both sides.
    const uint64_t sameVocation = (a.vocation == b.vocation) & (b.vocation == c.vocation);
    const uint64_t sameTribe = (a.tribe == b.tribe) & (b.tribe == c.tribe);
    const uint64_t sameGrade = (a.grade == b.grade) & (b.grade == c.grade);
    // Grades count from 0: the nine grades 0 to 8 add up to 36, so each of three equal lines holds
    // 12, as 3 + 4 + 5 does.
    const uint64_t magic = a.grade + b.grade + c.grade == 12;
    // Gives the value at least two cells share: 1, 3, 3 gives 3 because b equals c, and 1, 3, 1
    // falls back to a, which is 1. When all three differ it is simply the first cell's value.
    const uint64_t mainVocation = b.vocation == c.vocation ? b.vocation : a.vocation;
    const uint64_t mainTribe = b.tribe == c.tribe ? b.tribe : a.tribe;
    const uint64_t mainGrade = b.grade == c.grade ? b.grade : a.grade;
    // The counts are the sums of the three one-hot rows; the flags and main values fill bytes
    // that those rows leave zero.
    StateWords words{{ra[0] + rb[0] + rc[0] + magic + (sameVocation << 8) + (sameTribe << 16) +
                          (sameGrade << 24) + (uint64_t{sameVocation | sameTribe | sameGrade} << 32),
                      ra[1] + rb[1] + rc[1], ra[2] + rb[2] + rc[2] + (mainVocation << 56),
                      ra[3] + rb[3] + rc[3] + mainTribe + (mainGrade << 8) +
                          kLineWord[sameVocation | (sameTribe << 1) | (sameGrade << 2)]}};
    words.store(s);
}

// The merge of two states, written into `s`.
void fillMerge(const CxMahoMatchState& a, const CxMahoMatchState& b, CxMahoMatchState& s) {
    const StateWords wa = StateWords::of(a);
    const StateWords wb = StateWords::of(b);
    // Counts and line counters are plain sums; the flags and main values are set after.
    StateWords sum{{wa.w[0] + wb.w[0], wa.w[1] + wb.w[1], wa.w[2] + wb.w[2], wa.w[3] + wb.w[3]}};
    // The four "same" flags (bytes 0..3) are ANDs of 0/1 values; "any same" (byte 4) takes a's 1 or b's.
    constexpr uint64_t kAndMask = 0x00000000FFFFFFFFull;
    constexpr uint64_t kAnyMask = 0x000000FF00000000ull;
    // The additions left 0, 1 or 2 in the flag bytes, so these are wiped and rebuilt. After the
    // merge a "same" flag means that each triple is uniform in itself, not that the triples share
    // one value: rows of tribes 0, 1 and 2 still give isSameTribe.
    sum.w[0] = (sum.w[0] & ~(kAndMask | kAnyMask)) | (wa.w[0] & wb.w[0] & kAndMask) |
               ((wa.w[0] | wb.w[0]) & kAnyMask);
    const uint8_t aVocation = wa.get(MAHO_AT(mainVocation));
    const uint8_t bVocation = wb.get(MAHO_AT(mainVocation));
    const uint8_t aTribe = wa.get(MAHO_AT(mainTribe));
    const uint8_t bTribe = wb.get(MAHO_AT(mainTribe));
    const uint8_t aGrade = wa.get(MAHO_AT(mainGrade));
    const uint8_t bGrade = wb.get(MAHO_AT(mainGrade));
    // The side whose main value is more frequent within its own state wins, and b wins a tie; the
    // merged counts are not consulted. This takes `set` because the additions left the sum of both
    // main values in the byte.
    sum.set(MAHO_AT(mainVocation), a.vocationCounts[aVocation] > b.vocationCounts[bVocation] ? aVocation : bVocation);
    sum.set(MAHO_AT(mainTribe), a.tribeCounts[aTribe] > b.tribeCounts[bTribe] ? aTribe : bTribe);
    sum.set(MAHO_AT(mainGrade), a.gradeCounts[aGrade] > b.gradeCounts[bGrade] ? aGrade : bGrade);
    sum.store(s);
}

#undef MAHO_AT

std::string buildName(const HandRow& row) {
    std::string name;
    if (row.level > 0) {
        // Guild at level 2 becomes the text of "hand_number_02", a dot and the text of
        // "hand_guild". Without a level text the name has no prefix. The literal 0 in the key
        // limits levels to one digit.
        const std::string& levelText = ccx::CCxGetStr("hand_number_0" + std::to_string(row.level));
        if (!levelText.empty()) name = levelText + ".";
    }
    name += ccx::CCxGetStr(std::string("hand_") + row.word);
    return name;
}

// The cells whose vocation is general, as a nine-bit mask (bit i for cell i).
unsigned generalMask(const CxMahoBox& box) {
    unsigned mask = 0;
    for (int i = 0; i < CxMahoBox::kCellCount; ++i)
        if (box.cells[i].vocation == kVocationGeneral) mask |= 1u << i;
    return mask;
}

// Builds the same bit layout as generalMask, so the two can be compared directly: cells 2, 4 and 6
// give 4 + 16 + 64 = 84.
constexpr unsigned maskOf(std::initializer_list<int> cells) {
    unsigned mask = 0;
    for (int cell : cells) mask |= 1u << cell;
    return mask;
}

// True when the flagged cells' lowest grade is above the others' highest grade.
bool isGradeAbove(const CxMahoBox& box, unsigned mask) {
    bool inside[9];
    bool outside[9];
    for (int i = 0; i < 9; ++i) {
        inside[i] = (mask >> i) & 1u;
        outside[i] = !inside[i];
    }
    // Strict, so a lowest flagged grade of 6 fails as soon as another cell also holds a 6.
    return box.getMinGrade(inside) > box.getMaxGrade(outside);
}

// True when the eight ring cells, walked from `start` along `ring`, hold consecutive grades.
bool isConsecutiveRing(const CxMahoBox& box, const int (&ring)[8], int start) {
    // The search below has no end test, so `start` must be one of the ring cells; the centre, cell
    // 4, would run past the array.
    int position = 0;
    while (ring[position] != start) ++position;
    const int first = box.cells[start].grade;
    for (int step = 0; step < 8; ++step)
        if (box.cells[ring[(position + step) % 8]].grade != first + step) return false;
    return true;
}

// Line counters become zero or move to gradeLines when a vocation pattern absorbs the box's lines.
void absorbLines(CxMahoHand& hand) {
    hand.tribeVocationLines = 0;
    hand.vocationLines = 0;
    hand.tribeLines = 0;
    // A line that agreed in grade and something else survives as a plain grade line. The sum has
    // to be taken before the two counters are zeroed.
    hand.gradeLines += hand.vocationGradeLines + hand.tribeGradeLines;
    hand.vocationGradeLines = 0;
    hand.tribeGradeLines = 0;
}

// Step 1: whole-box flags and line counts, and the mixed-line hands.
void detectWholeBox(const CxMahoMatchState& rows, const CxMahoMatchState& columns, CxMahoHand& hand) {
    // Uniform rows alone may differ from one another, and so may uniform columns. Only when both
    // hold does one value reach all nine cells, which is why each whole-box flag needs both
    // totals.
    hand.histo = rows.isSameVocation && columns.isSameVocation;
    hand.nation = rows.isSameTribe && columns.isSameTribe;
    hand.social = rows.isSameGrade && columns.isSameGrade;
    hand.vocationLines = rows.vocationLines + columns.vocationLines;
    hand.tribeLines = rows.tribeLines + columns.tribeLines;
    hand.gradeLines = rows.gradeLines + columns.gradeLines;
    hand.tribeVocationLines = rows.tribeVocationLines + columns.tribeVocationLines;
    hand.tribeGradeLines = rows.tribeGradeLines + columns.tribeGradeLines;
    hand.vocationGradeLines = rows.vocationGradeLines + columns.vocationGradeLines;

    if (hand.histo || hand.nation || hand.social) {
        // A whole-box property is not counted again inside the mixed lines.
        if (hand.histo) {
            // With one vocation everywhere, a line of same vocation and grade says nothing new
            // about vocation, so it is kept as a grade line. The nation and social branches do the
            // same for their own attribute.
            hand.gradeLines += hand.vocationGradeLines;
            hand.tribeLines += hand.tribeVocationLines;
        }
        if (hand.nation) {
            hand.gradeLines += hand.tribeGradeLines;
            hand.vocationLines += hand.tribeVocationLines;
        }
        if (hand.social) {
            hand.vocationLines += hand.vocationGradeLines;
            hand.tribeLines += hand.tribeGradeLines;
        }
        // Cleared only after all three branches, because a box with two whole-box properties reads
        // the same pair counter twice. The single counters follow for the same reason: the nation
        // branch may just have added to vocationLines, which histo then drops.
        hand.tribeVocationLines = 0;
        hand.tribeGradeLines = 0;
        hand.vocationGradeLines = 0;
        if (hand.histo) hand.vocationLines = 0;
        if (hand.nation) hand.tribeLines = 0;
        if (hand.social) hand.gradeLines = 0;
        // One tribe and one vocation together replace both hands by utopia, so the box is not paid
        // for histo and nation as well.
        if (hand.histo && hand.nation) {
            hand.utopia = 1;
            hand.histo = 0;
            hand.nation = 0;
            hand.gradeLines = 0;
        }
    } else if (hand.tribeVocationLines >= 1 && hand.tribeGradeLines >= 1 && hand.vocationGradeLines >= 1) {
        // One line of each pair kind is used up by demos. A spare line then lifts it, tribe with
        // vocation before vocation with grade: counters 2, 1, 1 become 1, 0, 0, then megaPolis
        // with nothing left. A spare tribe with grade line stays a line hand.
        --hand.tribeVocationLines;
        --hand.tribeGradeLines;
        --hand.vocationGradeLines;
        hand.demos = 1;
        if (hand.tribeVocationLines >= 1) {
            hand.demos = 0;
            hand.megaPolis = 1;
            --hand.tribeVocationLines;
        } else if (hand.vocationGradeLines >= 1) {
            hand.demos = 0;
            hand.congress = 1;
            --hand.vocationGradeLines;
        }
    }
}

// Step 2: patterns of nine different grades (revolt or feudal, volvo, magic square).
void detectGrades(const CxMahoBoxState& state, CxMahoHand& hand) {
    const CxMahoMatchState& rows = state.states[CxMahoBoxState::kRowsTotal];
    const CxMahoMatchState& columns = state.states[CxMahoBoxState::kColumnsTotal];
    const CxMahoBox& box = state.box;
    // Step 1 zeroes gradeLines for a social box, so the flag needs its own test.
    if (hand.social || hand.gradeLines || hand.tribeGradeLines || hand.vocationGradeLines) return;
    // The rows total covers each cell once, so nine counts of 1 mean that all nine grades are
    // present.
    for (uint8_t count : rows.gradeCounts)
        if (count != 1) return;

    // isAnySame is merged with OR, so this asks that no row or column agrees in anything. All five
    // tribes and all four vocations must appear too, and no pair of tribe and vocation twice.
    bool revolt = !rows.isAnySame && !columns.isAnySame;
    for (uint8_t count : rows.tribeCounts) revolt = revolt && count > 0;
    for (uint8_t count : rows.vocationCounts) revolt = revolt && count > 0;
    if (revolt) {
        unsigned pairsSeen = 0;  // bit tribe * 4 + vocation
        for (const CxMahoKoma& cell : box.cells) {
            const unsigned bit = 1u << (cell.tribe * 4 + cell.vocation);
            if (pairsSeen & bit) revolt = false;
            pairsSeen |= bit;
        }
    }
    if (revolt)
        hand.revolt = 1;
    else
        hand.feudal = 1;

    // With the lowest grade in the centre the ring has to run 1 to 8, with the highest 0 to 7. The
    // walk therefore starts at the cell with grade 1 or 0, and both directions are tried.
    const uint8_t centre = box.cells[4].grade;
    if (hand.feudal && (centre == 0 || centre == 8)) {
        static constexpr int kClockwise[8] = {0, 1, 2, 5, 8, 7, 6, 3};
        static constexpr int kCounterClockwise[8] = {0, 3, 6, 7, 8, 5, 2, 1};
        const CxMahoKoma wanted(CxMahoKoma::kNone, CxMahoKoma::kNone, centre == 0 ? 1 : 0);
        const int start = box.findKoma(wanted, CxMahoKoma::kGradeEqual);
        // The test against 4 protects isConsecutiveRing, whose search would not find the centre in
        // the ring.
        if (start >= 0 && start != 4 &&
            (isConsecutiveRing(box, kClockwise, start) || isConsecutiveRing(box, kCounterClockwise, start)))
            hand.volvo = 1;
    }

    // Eight lines must each sum to 12: three rows, three columns and both diagonals. The test of
    // feudal leaves out boxes already taken as revolt.
    hand.magicSquare = rows.isMagicSum && columns.isMagicSum &&
                       state.states[CxMahoBoxState::kDiagonalFromTopLeft].isMagicSum &&
                       state.states[CxMahoBoxState::kDiagonalFromTopRight].isMagicSum && hand.feudal;
    // Cleared last because volvo and magicSquare both read feudal. It is the fallback for nine
    // different grades and gives way to the stronger hands.
    if (hand.magicSquare || hand.utopia || hand.volvo) hand.feudal = 0;
}

// Step 3: tribe patterns of a box whose rows and columns share no tribe.
void detectTribes(const CxMahoBoxState& state, CxMahoHand& hand) {
    // A nation box has its tribeLines zeroed by step 1, so the flag is tested separately from the
    // counters.
    if (hand.nation || hand.tribeLines + hand.tribeVocationLines + hand.tribeGradeLines != 0) return;
    const CxMahoKoma* c = state.box.cells;
    auto t = [c](int cell) { return c[cell].tribe; };
    auto same = [&state](int entry) { return state.states[entry].isSameTribe != 0; };
    const bool x1 = same(CxMahoBoxState::kDiagonalFromTopLeft);
    const bool x2 = same(CxMahoBoxState::kDiagonalFromTopRight);
    const bool q013 = same(CxMahoBoxState::kCornerTopLeft);
    const bool q125 = same(CxMahoBoxState::kCornerTopRight);
    const bool q367 = same(CxMahoBoxState::kCornerBottomLeft);
    const bool q578 = same(CxMahoBoxState::kCornerBottomRight);

    unsigned crossTribes = 0;
    // Five cells and five tribes: the mask reaches 0x1F only if the plus-shaped cells all differ,
    // since a repeated tribe leaves a bit unset.
    for (int cell : {1, 3, 4, 5, 7}) crossTribes |= 1u << t(cell);
    const bool crossDistinct = crossTribes == 0x1F;
    const bool crossEdges = t(1) == t(3) && t(3) == t(5) && t(5) == t(7) && t(7) != t(4);

    // The diagonals share the centre, so together they put corners and centre in one tribe. With
    // the edges in one other tribe the box is a chessboard: A B A / B A B / A B A.
    hand.enclave = x1 && x2 && crossEdges;
    // Corners and centre in one tribe as for enclave, but the four edges bring in the other four
    // tribes.
    hand.conquest = x1 && x2 && crossDistinct;
    // One diagonal of a tribe with both corners beside it in a single other tribe: A B B / B A B /
    // B B A. The second line is the same picture for the other diagonal.
    hand.corridor = (t(0) != t(1) && x1 && q125 && q367 && t(2) == t(6)) ||
                    (t(1) != t(2) && q013 && q578 && x2 && t(0) == t(8));
    // Like corridor, but the two corners beside the diagonal are of different tribes, so three
    // tribes meet: A B B / C A B / C C A.
    hand.triskele = (t(0) != t(1) && t(2) != t(6) && x1 && q125 && q367 && t(0) != t(3)) ||
                    (t(1) != t(2) && t(0) != t(8) && x2 && q013 && q578 && t(2) != t(5));
    // A pinwheel around the centre: each corner joins the edge next to it in one turning
    // direction, as in A A B / D E B / D C C. The second alternative turns the other way.
    hand.federal = crossDistinct && ((t(0) == t(1) && t(2) == t(5) && t(8) == t(7) && t(6) == t(3)) ||
                                     (t(0) == t(3) && t(6) == t(7) && t(2) == t(1) && t(8) == t(5)));
}

// Step 4: vocation patterns.
void detectVocations(const CxMahoBox& box, int maxGradeCell, CxMahoHand& hand) {
    if (hand.histo) return;
    static constexpr uint8_t kCrusade[9] = {1, 1, 1, 1, 0, 1, 1, 1, 1};
    static constexpr uint8_t kMonarchA[9] = {3, 1, 3, 1, 0, 1, 3, 1, 3};
    static constexpr uint8_t kMonarchB[9] = {1, 3, 1, 3, 0, 3, 1, 3, 1};
    static constexpr uint8_t kCapitalA[9] = {2, 3, 2, 3, 2, 3, 2, 3, 2};
    static constexpr uint8_t kCapitalB[9] = {3, 2, 3, 2, 3, 2, 3, 2, 3};
    // getMaxGradeIndex gives -1 when the highest grade is repeated, so crusade and monarch need
    // the centre to hold it alone.
    if (maxGradeCell == 4) {
        hand.crusade = box.isMatchVocation(kCrusade);
        if (hand.crusade) {
            // Eight equal vocations around the centre make the four outer lines uniform by
            // themselves, so these are not paid again. Lines that also agreed in tribe or grade
            // keep that part, which is moved before the pair counter is zeroed.
            hand.vocationLines = 0;
            hand.tribeLines += hand.tribeVocationLines;
            hand.tribeVocationLines = 0;
            hand.gradeLines += hand.vocationGradeLines;
            hand.vocationGradeLines = 0;
        }
        hand.monarch = box.isMatchVocation(kMonarchA) || box.isMatchVocation(kMonarchB);
    }
    // Capital has no condition on grades, so it stays outside the test of the centre. Like monarch
    // it alternates two vocations along the outer lines and leaves the line counters alone.
    hand.capital = box.isMatchVocation(kCapitalA) || box.isMatchVocation(kCapitalB);
}

// Step 5: tribe patterns raised by the generals' places.
void detectUpgrades(const CxMahoBoxState& state, int maxGradeCell, CxMahoHand& hand) {
    const CxMahoBox& box = state.box;
    const unsigned generals = generalMask(box);
    // The generals must stand on exactly these five cells; one more elsewhere fails the
    // comparison. They fill the middle row and column, whose vocation lines absorbLines then
    // removes.
    if (hand.conquest && maxGradeCell == 4 && generals == maskOf({1, 3, 4, 5, 7})) {
        hand.empire = 1;
        hand.conquest = 0;
        absorbLines(hand);
    }
    if (hand.triskele) {
        const bool x1 = state.states[CxMahoBoxState::kDiagonalFromTopLeft].isSameTribe;
        const bool x2 = state.states[CxMahoBoxState::kDiagonalFromTopRight].isSameTribe;
        constexpr unsigned kAntiDiagonal = maskOf({2, 4, 6});
        constexpr unsigned kDiagonal = maskOf({0, 4, 8});
        // The generals stand on the diagonal that crosses the single-tribe one. In A B B / C A B /
        // C C A these are cells 2, 4 and 6 of tribes B, A and C, so each tribe has one general,
        // and all three must outrank every other cell.
        if ((x1 && generals == kAntiDiagonal && isGradeAbove(box, kAntiDiagonal)) ||
            (x2 && generals == kDiagonal && isGradeAbove(box, kDiagonal))) {
            hand.trium = 1;
            hand.triskele = 0;
            absorbLines(hand);
        }
    }
    if (hand.corridor && generals == maskOf({1, 3, 5, 7})) {
        hand.mareNostrum = 1;
        hand.corridor = 0;
        absorbLines(hand);
    }
}

// Step 6: two hands that together make a greater one.
void combine(uint8_t& first, uint8_t& second, uint8_t& combined) {
    // With only one of the two present nothing changes, and that hand is kept.
    if (first && second) {
        first = 0;
        second = 0;
        combined = 1;
    }
}

}  // namespace

void CxMahoHand::clear() { std::memset(this, 0, sizeof *this); }

CxMahoHandAnalyst* CxMahoHandAnalyst::ref() {
    // Never destroyed while the process runs; built on first use.
    static CxMahoHandAnalyst* const analyst = new CxMahoHandAnalyst();
    return analyst;
}

CxMahoHandAnalyst::CxMahoHandAnalyst() {
    table_.reserve(kHandCount);
    for (const HandRow& row : kHandTable) {
        HandDesc desc;
        desc.id = row.id;
        desc.score = row.score;
        desc.name = buildName(row);
        desc.key = row.word;
        desc.tag = row.tagWord;
        // Hands with levels share their words, so the number keeps keys and tags apart: "guild2"
        // and "persona2".
        if (row.level > 0) {
            desc.key += std::to_string(row.level);
            desc.tag += std::to_string(row.level);
        }
        scores_[row.id] = row.score;
        table_.push_back(std::move(desc));
    }
}

void CxMahoHandAnalyst::rebuildNames() {
    // The names are copies of resource texts, so they need this after the texts change. Scores,
    // keys and tags do not depend on them and stay.
    for (int i = 0; i < kHandCount; ++i) table_[i].name = buildName(kHandTable[i]);
}

CxMahoMatchState CxMahoHandAnalyst::getMatchState(const CxMahoBox& box, int i, int j, int k) {
    const uint64_t* rows[9] = {};
    // fillTriple reads only the rows of its three cells, so the other six pointers may stay null.
    // i, j and k must lie in 0 to 8.
    for (int cell : {i, j, k}) rows[cell] = kOneHot.rows[komaIndex(box.cells[cell])];
    CxMahoMatchState s;
    fillTriple(box, rows, i, j, k, s);
    return s;
}

CxMahoMatchState CxMahoHandAnalyst::getMatchState(const CxMahoMatchState& a, const CxMahoMatchState& b) {
    CxMahoMatchState s;
    fillMerge(a, b, s);
    return s;
}

CxMahoBoxState CxMahoHandAnalyst::getBoxState(const CxMahoBox& box) {
    CxMahoBoxState state;
    state.box = box;
    // Filled in place: building each state elsewhere and copying it in costs more than the analysis.
    const uint64_t* rows[9];
    // The twelve triples use 36 cells in all, so each row is looked up once here and shared.
    for (int cell = 0; cell < 9; ++cell) rows[cell] = kOneHot.rows[komaIndex(box.cells[cell])];
#pragma GCC unroll 12
    for (int entry = 0; entry < 12; ++entry) {
        const int* cells = CxMahoBoxState::kTriples[entry];
        fillTriple(box, rows, cells[0], cells[1], cells[2], state.states[entry]);
    }
    // Rows and columns stay in separate totals, so each counts every cell once and its counts add
    // up to 9 per attribute. `inner` can be reused because fillMerge overwrites every field.
    CxMahoMatchState inner;
    fillMerge(state.states[1], state.states[2], inner);
    fillMerge(state.states[0], inner, state.states[CxMahoBoxState::kRowsTotal]);
    fillMerge(state.states[4], state.states[5], inner);
    fillMerge(state.states[3], inner, state.states[CxMahoBoxState::kColumnsTotal]);
    return state;
}

CxMahoHand CxMahoHandAnalyst::getHand(const CxMahoBoxState& state) {
    CxMahoHand hand;
    // The order matters: this step sets the whole-box flags and counters that steps 2 to 4 test,
    // and step 5 raises flags set in step 3.
    detectWholeBox(state.states[CxMahoBoxState::kRowsTotal], state.states[CxMahoBoxState::kColumnsTotal], hand);
    detectGrades(state, hand);
    detectTribes(state, hand);
    const int maxGradeCell = state.box.getMaxGradeIndex();
    detectVocations(state.box, maxGradeCell, hand);
    detectUpgrades(state, maxGradeCell, hand);
    // Runs last because the partners come from different steps, such as revolt from the grades and
    // federal from the tribes. No flag appears in two of these calls, so their own order is free.
    combine(hand.revolt, hand.federal, hand.ruin);
    combine(hand.monarch, hand.nation, hand.alba);
    combine(hand.crusade, hand.volvo, hand.colosseum);
    combine(hand.enclave, hand.capital, hand.province);
    combine(hand.utopia, hand.magicSquare, hand.qivAge);
    return hand;
}

std::vector<int> CxMahoHandAnalyst::getHandList(const CxMahoHand& hand) {
    // Pattern hands in the fixed order of the list.
    static constexpr std::pair<uint8_t CxMahoHand::*, int> kFlags[] = {
        {&CxMahoHand::demos, kHandDemos},         {&CxMahoHand::megaPolis, kHandMegaPolis},
        {&CxMahoHand::congress, kHandCongress},   {&CxMahoHand::histo, kHandHisto},
        {&CxMahoHand::nation, kHandNation},       {&CxMahoHand::social, kHandSocial},
        {&CxMahoHand::utopia, kHandUtopia},       {&CxMahoHand::federal, kHandFederal},
        {&CxMahoHand::conquest, kHandConquest},   {&CxMahoHand::triskele, kHandTriskele},
        {&CxMahoHand::corridor, kHandCorridor},   {&CxMahoHand::enclave, kHandEnclave},
        {&CxMahoHand::capital, kHandCapital},     {&CxMahoHand::crusade, kHandCrusade},
        {&CxMahoHand::monarch, kHandMonarch},     {&CxMahoHand::feudal, kHandFeudal},
        {&CxMahoHand::volvo, kHandVolvo},         {&CxMahoHand::magicSquare, kHandMagicSquare},
        {&CxMahoHand::revolt, kHandRevolt},       {&CxMahoHand::ruin, kHandRuin},
        {&CxMahoHand::alba, kHandAlba},           {&CxMahoHand::colosseum, kHandColosseum},
        {&CxMahoHand::mareNostrum, kHandMareNostrum}, {&CxMahoHand::province, kHandProvince},
        {&CxMahoHand::trium, kHandTrium},         {&CxMahoHand::empire, kHandEmpire},
        {&CxMahoHand::qivAge, kHandQivAge},
    };
    // Must follow the order of the rows in kLineHands, where tribe with grade comes before
    // vocation with grade, unlike the ids.
    const uint8_t counters[6] = {hand.vocationLines,      hand.tribeLines,      hand.gradeLines,
                                 hand.tribeVocationLines, hand.tribeGradeLines, hand.vocationGradeLines};
    std::vector<int> list;
    list.reserve(8);
    // Most boxes hold no pattern hand: one look at all the flag bytes skips the walk.
    uint8_t anyFlag = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&hand);
    for (size_t n = offsetof(CxMahoHand, histo); n < sizeof hand; ++n) anyFlag |= bytes[n];
    if (anyFlag != 0) {
        for (const auto& [flag, id] : kFlags)
            if (hand.*flag) list.push_back(id);
    }
    for (int kind = 0; kind < 6; ++kind) {
        const int n = counters[kind];
        // The counter picks one hand of that level, not several of level 1: two vocation lines
        // give guild 2 for 100, not twice 40. Four uniform lines are the most a box can have in
        // one attribute without being uniform throughout, since three rows and one column already
        // force a single value.
        if (n >= 1 && n <= 4 && kLineHands[kind][n - 1] != 0) list.push_back(kLineHands[kind][n - 1]);
    }
    return list;
}

void CxMahoHandAnalyst::sortHandList(std::vector<int>& list) const {
    // Highest score first. Hands of equal score, such as council 3 and empire at 1500, keep the
    // order they had in the list.
    std::stable_sort(list.begin(), list.end(), [this](int a, int b) { return getHandScore(a) > getHandScore(b); });
}

CxMahoHandAnalyst::HandDesc CxMahoHandAnalyst::getHandDescWithId(int id) const {
    if (id < 0 || id >= kHandCount) return HandDesc{};
    return table_[id];
}

int CxMahoHandAnalyst::getHandScore(int id) const { return id >= 0 && id < kHandCount ? scores_[id] : 0; }

int CxMahoHandAnalyst::getHandScoreWithState(const CxMahoBoxState& state) const {
    int total = 0;
    // Every hand in the list is paid: two vocation lines and one tribe line give 100 + 50 = 150.
    for (int id : getHandList(getHand(state))) total += getHandScore(id);
    return total;
}

int CxMahoHandAnalyst::getHandScoreInBox(const CxMahoBox& box) const {
    return getHandScoreWithState(getBoxState(box));
}

int CxMahoHandAnalyst::getTribePoints(int tribe) {
    static constexpr int kPoints[CxMahoKoma::kTribeCount] = {4, 5, 2, 3, 1};
    return tribe >= 0 && tribe < CxMahoKoma::kTribeCount ? kPoints[tribe] : 0;
}

int CxMahoHandAnalyst::getKomasScoreInBox(const CxMahoBox& box) {
    // Grades count from 0, hence the 1 added per koma. Tribe 1, vocation 0, grade 8 is worth 5 +
    // 15 + 9 = 29.
    static constexpr int kVocationPoints[CxMahoKoma::kVocationCount] = {15, 10, 5, 1};
    int total = 0;
    for (const CxMahoKoma& koma : box.cells)
        total += getTribePoints(koma.tribe) + kVocationPoints[koma.vocation] + koma.grade + 1;
    return total;
}

int CxMahoHandAnalyst::getParadinLevel(const CxMahoKoma& koma) {
    // Vocation decides first, then grade, then tribe: the bases lie 100 apart while grade and
    // tribe add at most 85, and a grade step of 10 exceeds the 5 of the best tribe. Vocation 0,
    // grade 8, tribe 1 gives 310 + 80 + 5 = 395, and two different koma never share a level.
    static constexpr int kVocationBase[CxMahoKoma::kVocationCount] = {310, 210, 110, 10};
    return kVocationBase[koma.vocation] + 10 * koma.grade + getTribePoints(koma.tribe);
}

int CxMahoHandAnalyst::getParadinLevelInBox(const CxMahoBox& box, int* cellOut) {
    int best = -1;
    int bestCell = 0;
    for (int i = 0; i < CxMahoBox::kCellCount; ++i) {
        const int level = getParadinLevel(box.cells[i]);
        // Strict, so the first cell keeps a tie. The lowest level of a correct koma is 11, so the
        // starting -1 is replaced at cell 0.
        if (level > best) {
            best = level;
            bestCell = i;
        }
    }
    if (cellOut) *cellOut = bestCell;
    return best;
}
