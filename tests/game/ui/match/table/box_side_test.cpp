// The match-state icons: their six places, which icons a state shows, their frames and tints, and
// where they settle.
#include <cmath>

#include "game/ui/match/table/ui_maho_box_side.h"
#include "tests/game/ui/match/table/table_fixture.h"

namespace table_test {
namespace {

using Icon = CxUiMahoBoxSide::CxIconNode;

// Builds one triple's match state. The main values are filled in even when their flag is false, so
// a test can tell whether icons follow the flags: `stateOf(true, false, false)` still carries
// tribe 3, yet no tribe icon may appear.
CxMahoMatchState stateOf(bool vocation, bool tribe, bool grade, int mainVocation = 2, int mainTribe = 3,
                         int mainGrade = 6) {
    CxMahoMatchState m;
    m.isSameVocation = vocation;
    m.isSameTribe = tribe;
    m.isSameGrade = grade;
    m.mainVocation = static_cast<uint8_t>(mainVocation);
    m.mainTribe = static_cast<uint8_t>(mainTribe);
    m.mainGrade = static_cast<uint8_t>(mainGrade);
    return m;
}

// Icons 0 to 2 belong to the rows from top to bottom and 3 to 5 to the columns from left to right,
// 130 apart like the cells. An index past the last gives null.
TEST_F(TableTest, SixIconNodesStandRightOfTheRowsAndBelowTheColumns) {
    CxUiMahoBoxSide* side = CxUiMahoBoxSide::create();
    const eng::Vec2 want[] = {{225, 120}, {225, -10}, {225, -140}, {-130, -225}, {0, -225}, {130, -225}};
    for (int k = 0; k < 6; ++k) {
        ASSERT_NE(side->getIcon(k), nullptr);
        EXPECT_EQ(side->getIcon(k)->getPosition(), want[k]) << "icon " << k;
    }
    EXPECT_EQ(side->getIcon(6), nullptr);
}

// Sets three of the six states, checks the sprites at once, lets them settle, then changes one
// state to see the layout close up again.
TEST_F(TableTest, IconsShowWhatTheTripleAgreesInAndSettleSideBySide) {
    CxUiMahoBoxSide* side = CxUiMahoBoxSide::create();
    scene()->addChild(side);
    CxMahoBoxState state;
    state.states[0] = stateOf(true, false, false);  // vocation only
    state.states[1] = stateOf(false, true, true);   // tribe and grade
    // A tribe other than the default 3, so a fixed tint would be noticed. Index 4 is the middle
    // column.
    state.states[4] = stateOf(false, true, false, 0, 1, 0);
    side->setBoxState(state);

    const Icon* row0 = side->getIcon(0);
    ASSERT_NE(row0->getVocation(), nullptr);
    EXPECT_TRUE(row0->getVocation()->isVisible());
    EXPECT_EQ(frameOf(row0->getVocation()), "koma_voc_marchant.png");
    EXPECT_FLOAT_EQ(row0->getVocation()->getScale(), 0.4f);
    EXPECT_EQ(row0->getVocation()->getColor(), eng::Color3B::BLACK);
    EXPECT_EQ(row0->getVocation()->getLocalZOrder(), 2);
    // A sprite that was never needed does not exist, whereas one that was shown before is kept and
    // hidden, as the end of this test checks.
    EXPECT_EQ(row0->getTribe(), nullptr);
    EXPECT_EQ(row0->getGrade(), nullptr);

    const Icon* row1 = side->getIcon(1);
    EXPECT_EQ(frameOf(row1->getTribe()), "koma_thumb_tribe.png");
    EXPECT_EQ(row1->getTribe()->getColor(), CxUiMahoKoma::getTribeColor(3));
    EXPECT_EQ(row1->getTribe()->getLocalZOrder(), 1);
    // Grades count from zero and the image names from one, so main grade 6 uses image 7.
    EXPECT_EQ(frameOf(row1->getGrade()), "koma_grade_7.png");
    EXPECT_FLOAT_EQ(row1->getGrade()->getScale(), 0.6f);
    EXPECT_EQ(row1->getGrade()->getLocalZOrder(), 3);

    EXPECT_EQ(side->getIcon(4)->getTribe()->getColor(), CxUiMahoKoma::getTribeColor(1));
    for (int k : {2, 3, 5}) {
        const Icon* icon = side->getIcon(k);
        EXPECT_EQ(icon->getChildrenCount(), 0u) << "icon " << k << " shows nothing";
    }

    // Appearing icons start off their place and settle within 2.5 s.
    EXPECT_NE(row0->getVocation()->getPosition(), eng::Vec2(0, 0));
    stepSeconds(2.5f + kFrame);
    EXPECT_EQ(row0->getVocation()->getPosition(), eng::Vec2(0, 0)) << "one icon: the centre";
    const eng::Sprite* tribe = row1->getTribe();
    const eng::Sprite* grade = row1->getGrade();
    EXPECT_FLOAT_EQ(tribe->getPositionY(), 0);
    EXPECT_FLOAT_EQ(grade->getPositionY(), 0);
    EXPECT_LT(tribe->getPositionX(), 0);
    EXPECT_GT(grade->getPositionX(), 0);
    // From the tribe's right edge to the grade's left edge. The content size ignores scale, so the
    // grade's width is multiplied by its 0.6, while the tribe's is used as it is.
    const float gap = (grade->getPositionX() - grade->getContentSize().width * 0.6f / 2) -
                      (tribe->getPositionX() + tribe->getContentSize().width / 2);
    EXPECT_NEAR(gap, Icon::kGap, 1e-3f) << "a few points apart";
    // The outer edges lie equally far from the centre, so the pair is centred by its total width
    // and not by its sprites' middles.
    EXPECT_NEAR(tribe->getPositionX() - tribe->getContentSize().width / 2,
                -(grade->getPositionX() + grade->getContentSize().width * 0.6f / 2), 1e-3f)
        << "centred together";

    // The agreement goes: the icons hide.
    state.states[1] = stateOf(false, false, true);
    side->setBoxState(state);
    // The pointer is still there, so the sprite has been hidden and not deleted.
    EXPECT_FALSE(row1->getTribe()->isVisible());
    EXPECT_TRUE(row1->getGrade()->isVisible());
    // With the tribe hidden, the grade left alone has to move from its side place to the centre.
    stepSeconds(2.5f + kFrame);
    EXPECT_EQ(row1->getGrade()->getPosition(), eng::Vec2(0, 0));
}

}  // namespace
}  // namespace table_test
