// Hand detection on boxes built for each hand, the hand list order, the table and the box measures.
#include <gtest/gtest.h>

#include "framework/app/text/string_resource.h"
#include "game/match/maho_hand_analyst.h"
#include "tests/game/match/box_fixture.h"

namespace {

using testing_maho::box;

// Runs the three steps in a row, from box to state, to a CxMahoHand with flags and line counters,
// to a list of hand ids, so a case covers the whole way.
std::vector<int> handsOf(const CxMahoBox& b) {
    return CxMahoHandAnalyst::getHandList(CxMahoHandAnalyst::getHand(CxMahoHandAnalyst::getBoxState(b)));
}

// One box and the exact list it must give. The cells are written row by row with '/' between the
// rows; Gg1 is tribe G, vocation g and the shown grade 1, which is stored as 0.
struct HandCase {
    const char* what;
    const char* cells;
    std::vector<int> hands;
};

// Boxes arranged by hand: rare hands never show up in random boxes.
const HandCase kHandCases[] = {
    {"nothing", "Gg1 Rw2 Pm1 / Rm2 Pg1 Gw3 / Pw3 Gm3 Rg2", {}},
    {"histo alone, lines not counted again as guild",
     "Gg1 Rg1 Pg2 / Rg2 Pg3 Gg3 / Yg3 Cg2 Yg1", {kHandHisto}},
    {"social", "Gg1 Rw1 Pm1 / Rm1 Pg1 Gw1 / Pw1 Gm1 Rg1", {kHandSocial}},
    {"nation with its lines absorbed", "Gg1 Gw1 Gm2 / Gf1 Gg3 Gw2 / Gm3 Gf2 Gg4", {kHandNation}},
    {"utopia removes feudal", "Gg1 Gg2 Gg3 / Gg4 Gg5 Gg6 / Gg7 Gg8 Gg9", {kHandUtopia}},
    {"utopia in a magic square is qiv_age", "Gg8 Gg1 Gg6 / Gg3 Gg5 Gg7 / Gg4 Gg9 Gg2", {kHandQivAge}},
    {"demos absorbs polis, lineage and council lines",
     "Gg1 Gg2 Gg3 / Rw5 Rm5 Rf5 / Pw9 Yw9 Cw9", {kHandDemos}},
    {"mega_polis: a second tribe+vocation line beside the demos lines",
     "Gg1 Gg2 Gg3 / Rg1 Rw1 Rm1 / Pg1 Pg4 Pg5", {kHandMegaPolis}},
    {"congress: a second vocation+grade line beside the demos lines",
     "Gg1 Gg2 Gg3 / Rg1 Rw1 Rm1 / Pg1 Yg1 Cg1", {kHandCongress}},
    {"without a vocation+grade line there is no demos",
     "Gg1 Gg2 Gg3 / Rw5 Rm5 Rf5 / Pw7 Pw8 Pw9", {kHandPolis2, kHandLineage1}},
    {"magic square, not feudal", "Gg8 Rw1 Pm6 / Rm3 Pg5 Gw7 / Pw4 Gm9 Rg2", {kHandMagicSquare}},
    {"feudal: nine grades, three tribes", "Gg1 Rw2 Pm3 / Rm4 Pg5 Gw6 / Pw7 Gm8 Rg9", {kHandFeudal}},
    {"revolt", "Gg1 Gw2 Ym3 / Rw4 Pf5 Yg6 / Rm7 Cg8 Pw9", {kHandRevolt}},
    {"revolt and federal make ruin", "Gg1 Gw2 Ym3 / Rw4 Pf5 Yg6 / Rm7 Cg8 Cw9", {kHandRuin}},
    {"empire: conquest with the generals on the cross, guild lines absorbed",
     "Gw1 Rg2 Gm1 / Pg3 Gg9 Yg4 / Gf2 Cg5 Gw3", {kHandEmpire}},
    {"conquest with its guild lines when the centre is not the highest",
     "Gw1 Rg2 Gm1 / Pg3 Gg4 Yg6 / Gf2 Cg9 Gw3", {kHandConquest, kHandGuild2}},
    {"trium: triskele with the generals on the other diagonal, above the rest",
     "Gw1 Rm2 Rg7 / Pf1 Gg8 Rw3 / Pg9 Pm2 Gf3", {kHandTrium}},
    {"triskele when the generals' grades are not above the rest",
     "Gw1 Rm2 Rg7 / Pf1 Gg8 Rw9 / Pg3 Pm2 Gf3", {kHandTriskele}},
    {"mare_nostrum: corridor with the generals on the edges",
     "Gw1 Rg2 Rw3 / Rg4 Gm5 Rg6 / Rf3 Rg8 Gf9", {kHandMareNostrum}},
    {"crusade", "Gw1 Rw2 Pw3 / Yw3 Gg9 Cw1 / Rw4 Pw1 Yw2", {kHandCrusade}},
    {"crusade and volvo make colosseum", "Gw1 Rw2 Pw3 / Yw8 Gg9 Cw4 / Rw7 Pw6 Yw5", {kHandColosseum}},
    {"monarch and nation make alba", "Gf1 Gw1 Gf2 / Gw2 Gg9 Gw3 / Gf3 Gw4 Gf4", {kHandAlba}},
    {"enclave and capital make province", "Gm1 Rf1 Gm2 / Rf2 Gm3 Rf3 / Gm4 Rf4 Gm5", {kHandProvince}},
};

// The whole list is compared, so a hand too many, one missing or a wrong order fails the case. In
// the demos box the rows share tribe and vocation (Gg), tribe and grade (R5) and vocation and
// grade (w9): one line of each kind, and the list holds demos in place of the three line hands.
TEST(HandAnalystTest, BoxesBuiltForEachHand) {
    for (const HandCase& c : kHandCases) EXPECT_EQ(handsOf(box(c.cells)), c.hands) << c.what;
}

TEST(HandAnalystTest, VolvoFromAnyStartCellInBothDirections) {
    // The eight outer cells in the order of a walk round the edge, cells being numbered row by
    // row; the centre, cell 4, is left out.
    const int clockwise[8] = {0, 1, 2, 5, 8, 7, 6, 3};
    // Tribes and vocations in Latin squares: no lines, and three tribes only (never a revolt).
    const char* tribes = "GRPRPGPGR";
    const char* vocations = "gwmmgwwmg";
    // Two layouts use up all nine grades: a centre of 8 with a ring of 0 to 7, or a centre of 0
    // with a ring of 1 to 8.
    for (int centreHigh = 0; centreHigh < 2; ++centreHigh) {
        for (int direction = 0; direction < 2; ++direction) {
            for (int start = 0; start < 8; ++start) {
                uint8_t grades[9];
                grades[4] = centreHigh ? 8 : 0;
                for (int step = 0; step < 8; ++step) {
                    // Adding 16 keeps the left side positive, since % gives a negative or zero
                    // result for a negative number in C++: start 0, step 7 backwards is (0 - 7 +
                    // 16) % 8 = 1.
                    const int position = direction == 0 ? (start + step) % 8 : (start - step + 16) % 8;
                    grades[clockwise[position]] = static_cast<uint8_t>((centreHigh ? 0 : 1) + step);
                }
                CxMahoBox b;
                for (int i = 0; i < 9; ++i)
                    b.cells[i] = testing_maho::koma(std::string{tribes[i], vocations[i], char('1' + grades[i])});
                const CxMahoHand hand = CxMahoHandAnalyst::getHand(CxMahoHandAnalyst::getBoxState(b));
                EXPECT_TRUE(hand.volvo) << "centre " << int(grades[4]) << " direction " << direction << " start "
                                        << start;
                // Nine grades in three tribes would otherwise make a feudal box; volvo takes its
                // place.
                EXPECT_FALSE(hand.feudal);
            }
        }
    }
    // A ring that breaks the run once is a feudal box, not volvo.
    EXPECT_EQ(handsOf(box("Gg2 Rw3 Pm4 / Rm9 Pg1 Gw5 / Pw8 Gm6 Rg7")), (std::vector<int>{kHandFeudal}));
}

TEST(HandAnalystTest, HandListOrderPutsPatternHandsBeforeLineHands) {
    // The fields are set by hand, in a mix that needs no matching box, so this tests only the
    // order of the list and the step from a count to a level: vocationLines = 2 gives guild2,
    // tribeGradeLines = 3 gives lineage3.
    CxMahoHand hand;
    hand.vocationLines = 2;
    hand.tribeGradeLines = 3;
    hand.vocationGradeLines = 1;
    hand.qivAge = 1;
    hand.demos = 1;
    hand.feudal = 1;
    hand.crusade = 1;
    hand.monarch = 1;
    EXPECT_EQ(CxMahoHandAnalyst::getHandList(hand),
              (std::vector<int>{kHandDemos, kHandCrusade, kHandMonarch, kHandFeudal, kHandQivAge, kHandGuild2,
                                kHandLineage3, kHandCouncil1}));
    // Hand ids by number of lines (row n - 1) and by counter (column), the columns following the
    // counters' order in CxMahoHand from vocationLines on. Three vocation lines give id 7, which
    // is guild3. A 0 means that the count has no hand: four lines in the last two columns give an
    // empty list.
    const int levels[4][6] = {{1, 2, 3, 13, 15, 14}, {4, 5, 6, 16, 18, 17}, {7, 8, 9, 19, 21, 20},
                              {10, 11, 12, 22, 0, 0}};
    for (int n = 1; n <= 4; ++n) {
        CxMahoHand lines;
        uint8_t* counters = &lines.vocationLines;
        for (int k = 0; k < 6; ++k) {
            lines.clear();
            counters[k] = static_cast<uint8_t>(n);
            const std::vector<int> expected =
                levels[n - 1][k] ? std::vector<int>{levels[n - 1][k]} : std::vector<int>{};
            EXPECT_EQ(CxMahoHandAnalyst::getHandList(lines), expected) << "counter " << k << " = " << n;
        }
    }
}

TEST(HandAnalystTest, TableDescriptionsAndSorting) {
    CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    EXPECT_EQ(analyst, CxMahoHandAnalyst::ref());
    const auto guild3 = analyst->getHandDescWithId(7);
    EXPECT_EQ(guild3.score, 200);
    EXPECT_EQ(guild3.key, "guild3");
    EXPECT_EQ(guild3.tag, "persona3");
    const auto histo = analyst->getHandDescWithId(23);
    EXPECT_EQ(histo.key, "histo");
    EXPECT_EQ(histo.tag, "monopolium");
    EXPECT_EQ(analyst->getHandDescWithId(49).score, 3650);
    EXPECT_EQ(analyst->getHandDescWithId(42).tag, "tetrarchia");
    // The table's ids run from 0 to 49, so 50 is the first one past its end. An unknown id gives
    // an empty description and not an error.
    for (int unknown : {50, -1, 1000}) {
        const auto desc = analyst->getHandDescWithId(unknown);
        EXPECT_EQ(desc.id, 0);
        EXPECT_EQ(desc.score, 0);
        EXPECT_TRUE(desc.name.empty() && desc.key.empty() && desc.tag.empty());
    }
    int total = 0;
    for (const auto& desc : analyst->getHandDescList()) total += desc.score;
    EXPECT_EQ(total, 43707);  // the sum of the table's 50 scores, a guard against a mistyped entry

    std::vector<int> list = {1, 49, 20, 44, 38, 2};
    analyst->sortHandList(list);
    EXPECT_EQ(list.front(), 49);
    EXPECT_EQ(list.back(), 1);
    // Two entries share the score 1500. The test compares scores instead of ids here, so either
    // order of the two is accepted.
    EXPECT_EQ(analyst->getHandScore(list[1]), 1500);
    EXPECT_EQ(analyst->getHandScore(list[2]), 1500);
}

TEST(HandAnalystTest, DisplayNamesComeFromTheStringTable) {
    ccx::CCxStringResource::destroy();
    auto* strings = ccx::CCxStringResource::ref();
    strings->insert("hand_number_02", "II");
    strings->insert("hand_guild", "Guild");
    strings->insert("hand_histo", "Histo");
    // The analyst keeps finished names, so text inserted in the string table shows up only after a
    // rebuild.
    CxMahoHandAnalyst::ref()->rebuildNames();
    EXPECT_EQ(CxMahoHandAnalyst::ref()->getHandDescWithId(kHandGuild2).name, "II.Guild");
    EXPECT_EQ(CxMahoHandAnalyst::ref()->getHandDescWithId(kHandGuild1).name, "Guild");  // no level text, no dot
    EXPECT_EQ(CxMahoHandAnalyst::ref()->getHandDescWithId(kHandHisto).name, "Histo");
    EXPECT_EQ(CxMahoHandAnalyst::ref()->getHandDescWithId(kHandRural1).name, "");
    ccx::CCxStringResource::destroy();
    // The analyst outlives this test. Rebuilding from a fresh string table takes the names set
    // above out of it again, so that later tests don't see them.
    CxMahoHandAnalyst::ref()->rebuildNames();
}

TEST(HandAnalystTest, ScoresOfABox) {
    const CxMahoBox b = box("Gg1 Gg2 Gg3 / Rw5 Rm5 Rf5 / Pw9 Yw9 Cw9");
    EXPECT_EQ(CxMahoHandAnalyst::ref()->getHandScoreInBox(b), 1400);
    // Koma score: tribe + vocation points + shown grade of each cell.
    EXPECT_EQ(CxMahoHandAnalyst::getKomasScoreInBox(box("Cf1 Cf1 Cf1 / Cf1 Cf1 Cf1 / Cf1 Cf1 Cf1")), 27);
    EXPECT_EQ(CxMahoHandAnalyst::getKomasScoreInBox(box("Rg9 Rg9 Rg9 / Rg9 Rg9 Rg9 / Rg9 Rg9 Rg9")), 9 * 29);
    // The rows vary one part at a time: the grades 1, 2 and 3 add 1 each; w, m and f in tribe R at
    // grade 5 give 20, 15 and 11; P, Y and C with w9 give 21, 22 and 20.
    EXPECT_EQ(CxMahoHandAnalyst::getKomasScoreInBox(b), 20 + 21 + 22 + 20 + 15 + 11 + 21 + 22 + 20);
}

TEST(HandAnalystTest, ParadinLevel) {
    int cell = -1;
    // Rg9 gives 310 + 80 + 5, where Yg9 further down gives 310 + 80 + 3: only the part for the
    // tribe differs.
    EXPECT_EQ(CxMahoHandAnalyst::getParadinLevelInBox(box("Gw1 Rw2 Pw3 / Yw3 Rg9 Cw1 / Rw4 Pw1 Yw2"), &cell), 395);
    EXPECT_EQ(cell, 4);
    // Tribe and vocation are the same throughout, so the grade decides, and the highest one is in
    // the last cell.
    EXPECT_EQ(CxMahoHandAnalyst::getParadinLevelInBox(box("Cf1 Cf2 Cf3 / Cf4 Cf5 Cf6 / Cf7 Cf8 Cf9"), &cell),
              10 + 80 + 1);
    EXPECT_EQ(cell, 8);
    // Equal best levels: the first cell wins.
    EXPECT_EQ(CxMahoHandAnalyst::getParadinLevelInBox(box("Cf1 Yg9 Cf3 / Cf4 Cf5 Cf6 / Cf7 Cf8 Yg9"), &cell),
              310 + 80 + 3);
    EXPECT_EQ(cell, 1);
    EXPECT_EQ(CxMahoHandAnalyst::getParadinLevelInBox(box("Cf1 Yg9 Cf3 / Cf4 Cf5 Cf6 / Cf7 Cf8 Yg9")), 393);
}

}  // namespace
