// The box's rotation, mirror, extremes and the triple and merge states.
#include <gtest/gtest.h>

#include <cstring>

#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"
#include "tests/game/match/box_fixture.h"

namespace {

using testing_maho::box;

// A box whose cell i holds a koma that names i, so moves can be read back.
CxMahoBox numberedBox() {
    CxMahoBox b;
    // Tribe and vocation are 0 in every cell and the stored grade runs from 0 to 8, so the tests
    // below read a cell's origin from its grade alone.
    for (int i = 0; i < 9; ++i) b.cells[i] = CxMahoKoma(0, 0, static_cast<uint8_t>(i));
    return b;
}

TEST(BoxTest, NewBoxIsEmpty) {
    const CxMahoBox b;
    for (const CxMahoKoma& cell : b.cells) EXPECT_TRUE(cell.isEmpty());
    EXPECT_FALSE(b.isFull());
}

TEST(BoxTest, RotationFollowsTheTableAndComposes) {
    // Row n lists, for each cell after n quarter turns, the cell its koma came from. After one
    // turn cell 0 holds what was in cell 2, so the top right corner has moved to the top left: the
    // turn is anticlockwise.
    const int table[4][9] = {{0, 1, 2, 3, 4, 5, 6, 7, 8},
                             {2, 5, 8, 1, 4, 7, 0, 3, 6},
                             {8, 7, 6, 5, 4, 3, 2, 1, 0},
                             {6, 3, 0, 7, 4, 1, 8, 5, 2}};
    // The range takes in negative turns and more than one full turn.
    for (int n = -4; n <= 8; ++n) {
        CxMahoBox b = numberedBox();
        b.rotate(n);
        // The remainder of a negative number is negative in C++, so 4 is added before the second
        // remainder: -1 gives -1, then 3, the same as three turns forward.
        const int turn = ((n % 4) + 4) % 4;
        for (int i = 0; i < 9; ++i) EXPECT_EQ(b.cells[i].grade, table[turn][i]) << "n " << n << " cell " << i;
    }
    CxMahoBox b = numberedBox();
    b.rotate(1);
    b.rotate(3);
    EXPECT_EQ(b, numberedBox());
    // The turns by 1 and 3 have brought b back to its start, so these two single turns begin from
    // the numbered box and must equal one half turn.
    b.rotate(1);
    b.rotate(1);
    CxMahoBox half = numberedBox();
    half.rotate(2);
    EXPECT_EQ(b, half);
}

TEST(BoxTest, MirrorSwapsOuterColumnsOnly) {
    CxMahoBox b = numberedBox();
    b.mirror();
    // Each row is reversed by itself, so cells 1, 4 and 7 keep their koma and a second mirror
    // undoes the first.
    const int expected[9] = {2, 1, 0, 5, 4, 3, 8, 7, 6};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(b.cells[i].grade, expected[i]);
    b.mirror();
    EXPECT_EQ(b, numberedBox());
}

TEST(BoxTest, MaxGradeIndexNeedsASingleHighest) {
    EXPECT_EQ(box("Gg1 Gg2 Gg3 / Gw1 Gw9 Gw3 / Gm1 Gm2 Gm3").getMaxGradeIndex(), 4);
    EXPECT_EQ(box("Gg9 Gg2 Gg3 / Gw1 Gw5 Gw3 / Gm1 Gm2 Gm3").getMaxGradeIndex(), 0);
    // Two cells share the highest grade, so there is no single winner and the answer is -1. The
    // next line shows that a different tribe and vocation do not break such a tie.
    EXPECT_EQ(box("Gg1 Gg2 Gg3 / Gw1 Gw9 Gw3 / Gm1 Gm2 Gm9").getMaxGradeIndex(), -1);
    EXPECT_EQ(box("Gg9 Gg2 Gg3 / Gw1 Gw2 Gw3 / Gm1 Gm2 Rm9").getMaxGradeIndex(), -1);
}

TEST(BoxTest, FlaggedExtremes) {
    const CxMahoBox b = box("Gg1 Gg2 Gg3 / Gw4 Gw5 Gw6 / Gm7 Gm8 Gm9");
    const bool none[9] = {};
    // The flags choose which cells take part. Cells 1, 4 and 6 hold the stored grades 1, 4 and 6,
    // one less than the digits in the text, hence a minimum of 1 and a maximum of 6.
    const bool some[9] = {false, true, false, false, true, false, true, false, false};
    // With no cell flagged each search returns the far end of the range: 8 for the minimum and 0
    // for the maximum. A caller cannot tell this from a real grade 8 or 0.
    EXPECT_EQ(b.getMinGrade(none), 8);
    EXPECT_EQ(b.getMaxGrade(none), 0);
    EXPECT_EQ(b.getMinGrade(some), 1);
    EXPECT_EQ(b.getMaxGrade(some), 6);
}

TEST(BoxTest, MatchVocationIsExact) {
    const CxMahoBox b = box("Gw1 Gw2 Gw3 / Gw4 Gg5 Gw6 / Gw7 Gw8 Gw9");
    // Vocations are numbered in the order g, w, m, f, so this is w all round with g in the centre.
    // The second pattern differs in the last cell alone, and that is enough to refuse the match.
    const uint8_t crusade[9] = {1, 1, 1, 1, 0, 1, 1, 1, 1};
    const uint8_t other[9] = {1, 1, 1, 1, 0, 1, 1, 1, 2};
    EXPECT_TRUE(b.isMatchVocation(crusade));
    EXPECT_FALSE(b.isMatchVocation(other));
    // An empty cell's vocation compares equal to 255, so a pattern of 255s matches an empty box.
    const uint8_t empty[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    EXPECT_TRUE(CxMahoBox().isMatchVocation(empty));
}

TEST(MatchStateTest, TripleFlagsAndTheSingleCounter) {
    struct Case {
        const char* cells;
        uint8_t magic, sameV, sameT, sameG;
        uint8_t lines[6];  // vocation, tribe, grade, tribe+vocation, tribe+grade, vocation+grade
    };
    // A triple raises at most one of the six counters, the one for exactly the set of traits it
    // shares. The magic sum is independent of them and can stand beside a shared grade.
    const Case cases[] = {
        {"Gg4 Rw5 Pm6", 1, 0, 0, 0, {0, 0, 0, 0, 0, 0}},  // 4+5+6 = 15
        {"Gg5 Rw5 Pm5", 1, 0, 0, 1, {0, 0, 1, 0, 0, 0}},  // magic and same grade together
        {"Gg1 Gg2 Gg3", 0, 1, 1, 0, {0, 0, 0, 1, 0, 0}},  // tribe+vocation only, not tribe or vocation
        {"Gg1 Gw1 Gm1", 0, 0, 1, 1, {0, 0, 0, 0, 1, 0}},
        {"Gg1 Rg1 Pg1", 0, 1, 0, 1, {0, 0, 0, 0, 0, 1}},
        {"Gg1 Rg2 Pg3", 0, 1, 0, 0, {1, 0, 0, 0, 0, 0}},
        {"Gg1 Gw2 Gm3", 0, 0, 1, 0, {0, 1, 0, 0, 0, 0}},
        {"Gg7 Rw7 Pm8", 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Cells 3 to 8 are filler, as only cells 0, 1 and 2 are analysed. box() does not check the
        // number of koma, so the text must come to no more than nine.
        const CxMahoBox b = box(std::string(c.cells) + " Cf1 Cf2 Cf3 Cm1 Cm2 Cm3");
        const CxMahoMatchState s = CxMahoHandAnalyst::getMatchState(b, 0, 1, 2);
        EXPECT_EQ(s.isMagicSum, c.magic) << c.cells;
        EXPECT_EQ(s.isSameVocation, c.sameV) << c.cells;
        EXPECT_EQ(s.isSameTribe, c.sameT) << c.cells;
        EXPECT_EQ(s.isSameGrade, c.sameG) << c.cells;
        // The magic sum does not count towards isAnySame: the first case has it set and still
        // expects 0.
        EXPECT_EQ(s.isAnySame, (c.sameV || c.sameT || c.sameG) ? 1 : 0) << c.cells;
        // The order here must follow that of Case::lines, as the two arrays are compared by index.
        const uint8_t got[6] = {s.vocationLines,      s.tribeLines,      s.gradeLines,
                                s.tribeVocationLines, s.tribeGradeLines, s.vocationGradeLines};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.lines[i]) << c.cells << " counter " << i;
    }
}

TEST(MatchStateTest, MainValuesComeFromTheSecondCellWhenItAgreesWithTheThird) {
    const CxMahoBox b = box("Gg1 Rw2 Rw2 / Pm3 Yf4 Cg5 / Gw6 Rm7 Pf8");
    // Cells 1 and 2 may not really be equal koma in play; only the rule is tested here.
    CxMahoMatchState s = CxMahoHandAnalyst::getMatchState(b, 0, 1, 2);
    // Cells 1 and 2 agree, so their values win over cell 0: R is tribe 1, w is vocation 1, and the
    // shown grade 2 is stored as 1.
    EXPECT_EQ(s.mainTribe, 1);
    EXPECT_EQ(s.mainVocation, 1);
    EXPECT_EQ(s.mainGrade, 1);
    // Here the second and third cells differ in every trait, so the values fall back to the first
    // cell, Pm3: tribe 2, vocation 2, stored grade 2.
    s = CxMahoHandAnalyst::getMatchState(b, 3, 4, 5);
    EXPECT_EQ(s.mainTribe, 2);
    EXPECT_EQ(s.mainVocation, 2);
    EXPECT_EQ(s.mainGrade, 2);
    EXPECT_EQ(s.tribeCounts[2] + s.tribeCounts[3] + s.tribeCounts[4], 3);
}

TEST(MatchStateTest, MergeAndsFlagsSumsCountsAndGivesTiesToTheSecond) {
    const CxMahoBox b = box("Gg1 Gg2 Gg3 / Rw1 Rw2 Rw3 / Pm4 Yf5 Cw6");
    const CxMahoMatchState top = CxMahoHandAnalyst::getMatchState(b, 0, 1, 2);
    const CxMahoMatchState middle = CxMahoHandAnalyst::getMatchState(b, 3, 4, 5);
    const CxMahoMatchState bottom = CxMahoHandAnalyst::getMatchState(b, 6, 7, 8);

    const CxMahoMatchState m = CxMahoHandAnalyst::getMatchState(top, middle);
    // The merged flag says that each triple is uniform in itself, not that they share one tribe:
    // the top row is all G and the middle row all R.
    EXPECT_EQ(m.isSameTribe, 1);
    EXPECT_EQ(m.isSameVocation, 1);
    EXPECT_EQ(m.isAnySame, 1);
    EXPECT_EQ(m.tribeVocationLines, 2);
    EXPECT_EQ(m.tribeCounts[0], 3);
    EXPECT_EQ(m.tribeCounts[1], 3);
    EXPECT_EQ(m.mainTribe, 1);  // 3 against 3: the second operand's
    // Shown grade 1 is stored as 0 and occurs once in each row.
    EXPECT_EQ(m.gradeCounts[0], 2);

    const CxMahoMatchState n = CxMahoHandAnalyst::getMatchState(top, bottom);
    EXPECT_EQ(n.isSameTribe, 0);
    EXPECT_EQ(n.isAnySame, 1);  // OR of the two
    EXPECT_EQ(n.mainTribe, 0);  // 3 against 1: the first operand's
    EXPECT_EQ(n.mainVocation, 0);

    // The bottom row shares no trait, so OR gives 0 even when it is merged with itself.
    const CxMahoMatchState none = CxMahoHandAnalyst::getMatchState(bottom, bottom);
    EXPECT_EQ(none.isAnySame, 0);
}

TEST(BoxStateTest, EntriesFollowTheShapeTableAndTotalsMergeInOrder) {
    const CxMahoBox b = box("Gg1 Rw2 Pm3 / Yf4 Cg5 Gw6 / Rm7 Pf8 Yg9");
    const CxMahoBoxState s = CxMahoHandAnalyst::getBoxState(b);
    EXPECT_EQ(s.box, b);
    // The first twelve entries are plain triples, each read from the cells that kTriples names;
    // the totals come after them.
    for (int entry = 0; entry < 12; ++entry) {
        const int* cells = CxMahoBoxState::kTriples[entry];
        const CxMahoMatchState expected = CxMahoHandAnalyst::getMatchState(b, cells[0], cells[1], cells[2]);
        // Comparing bytes covers every field of the state, but any padding as well, so both values
        // must have the same bytes throughout.
        EXPECT_EQ(std::memcmp(&s.states[entry], &expected, sizeof expected), 0) << "entry " << entry;
    }
    // Rows 1 and 2 are merged first and row 0 is then put in front. Ties go to the second operand,
    // so another order could give other main values.
    const CxMahoMatchState rows = CxMahoHandAnalyst::getMatchState(
        s.states[0], CxMahoHandAnalyst::getMatchState(s.states[1], s.states[2]));
    EXPECT_EQ(std::memcmp(&s.states[12], &rows, sizeof rows), 0);
    EXPECT_TRUE(s.states[CxMahoBoxState::kDiagonalFromTopLeft].isMagicSum);   // 1 + 5 + 9
    EXPECT_TRUE(s.states[CxMahoBoxState::kDiagonalFromTopRight].isMagicSum);  // 3 + 5 + 7

    // A copy is cleared, and the check reaches both the box and one of the totals, so clearing the
    // box alone would not pass.
    CxMahoBoxState cleared = s;
    cleared.clear();
    EXPECT_TRUE(cleared.box.cells[4].isEmpty());
    EXPECT_EQ(cleared.states[13].tribeCounts[0], 0);
}

}  // namespace

namespace {

// The fields of one triple counted the plain way, as an oracle for the packed computation.
TEST(MatchStateTest, AgreesWithAPlainCountOverManyDealtBoxes) {
    // The fixed seed makes a failing deal come up again in the next run. The shuffle takes no
    // generator as an argument, so the scope object has to live through the whole loop.
    CxMahoRandom::State state = CxMahoRandom::State::fromSeed(99);
    CxMahoRandom::ScopedState scope(state);
    for (int deal = 0; deal < 300; ++deal) {
        // Each deal builds a new stock, while the random state stays outside the loop and carries
        // on from deal to deal.
        CxMahoKomaList stock;
        stock.rearrange();
        stock.shuffle();
        CxMahoBox b;
        for (int i = 0; i < 9; ++i) b.cells[i] = stock[i];
        const CxMahoBoxState boxState = CxMahoHandAnalyst::getBoxState(b);
        for (int entry = 0; entry < 12; ++entry) {
            const int* cells = CxMahoBoxState::kTriples[entry];
            const CxMahoKoma& k1 = b.cells[cells[0]];
            const CxMahoKoma& k2 = b.cells[cells[1]];
            const CxMahoKoma& k3 = b.cells[cells[2]];
            const CxMahoMatchState& s = boxState.states[entry];
            // Sized for five tribes, four vocations and nine grades and indexed without checks, so
            // the nine dealt koma must not be empty.
            int tribes[5] = {}, vocations[4] = {}, grades[9] = {};
            for (const CxMahoKoma* k : {&k1, &k2, &k3}) {
                ++tribes[k->tribe];
                ++vocations[k->vocation];
                ++grades[k->grade];
            }
            for (int t = 0; t < 5; ++t) ASSERT_EQ(s.tribeCounts[t], tribes[t]);
            for (int v = 0; v < 4; ++v) ASSERT_EQ(s.vocationCounts[v], vocations[v]);
            for (int g = 0; g < 9; ++g) ASSERT_EQ(s.gradeCounts[g], grades[g]);
            const bool sameT = k1.tribe == k2.tribe && k2.tribe == k3.tribe;
            const bool sameV = k1.vocation == k2.vocation && k2.vocation == k3.vocation;
            const bool sameG = k1.grade == k2.grade && k2.grade == k3.grade;
            ASSERT_EQ(s.isSameTribe, sameT);
            ASSERT_EQ(s.isSameVocation, sameV);
            ASSERT_EQ(s.isSameGrade, sameG);
            // Stored grades are one less than the shown ones, so a shown sum of 15 is 12 here: 4 +
            // 5 + 6 is stored as 3 + 4 + 5.
            ASSERT_EQ(s.isMagicSum, k1.grade + k2.grade + k3.grade == 12);
            // This rule finds the majority whenever two cells agree: if the second and third
            // differ, a pair must include the first. With three different values it gives the
            // first.
            ASSERT_EQ(s.mainTribe, k2.tribe == k3.tribe ? k2.tribe : k1.tribe);
            ASSERT_EQ(s.mainGrade, k2.grade == k3.grade ? k2.grade : k1.grade);
            const int lines = s.vocationLines + s.tribeLines + s.gradeLines + s.tribeVocationLines +
                              s.tribeGradeLines + s.vocationGradeLines;
            // However many traits a triple shares, the counters together add up to one, and to
            // zero when it shares none.
            ASSERT_EQ(lines, (sameT || sameV || sameG) ? 1 : 0);
            ASSERT_EQ(s.tribeVocationLines, sameT && sameV);
            ASSERT_EQ(s.tribeLines, sameT && !sameV && !sameG);
        }
        // The totals hold all nine cells.
        int sum = 0;
        // Each cell lies in exactly one row, so the tribe counts of the three rows must add up to
        // nine.
        for (uint8_t count : boxState.states[CxMahoBoxState::kRowsTotal].tribeCounts) sum += count;
        ASSERT_EQ(sum, 9);
    }
}

}  // namespace
