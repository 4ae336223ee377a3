// The hand list: labels in the analysis's order with the analysis's names and scores in both
// languages, rows by score, falling labels, "no hand", and a list set again changing nothing.
#include <algorithm>
#include <cmath>

#include "engine/sprite/scale9_sprite.h"
#include "engine/text/label.h"
#include "framework/ui/label_frame.h"
#include "game/ui/match/player/ui_maho_score.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "tests/game/ui/match/table/table_fixture.h"

namespace table_test {
namespace {

// Three koma per row of one tribe, the grades running 1..9: a box with several hands.
CxMahoBox severalHands() {
    // Cell i gets tribe i / 3, vocation i % 3 and grade i, so cell 4 holds tribe 1, vocation 1,
    // grade 4. Grades are stored from 0, which is why the row of 1..9 is written as 0..8.
    CxMahoBox box;
    for (int i = 0; i < 9; ++i) box.cells[i] = CxMahoKoma(i / 3, i % 3, i);
    return box;
}

// Takes the same route as the analysis itself, from box to state to hand to list of ids, so the
// expected ids and their order come from the analyst and are not typed in here.
std::vector<int> handsOf(const CxMahoBox& box) {
    return CxMahoHandAnalyst::getHandList(CxMahoHandAnalyst::getHand(CxMahoHandAnalyst::getBoxState(box)));
}

class HandTest : public TableTest {
  protected:
    // The score label is added before a list is set, so it counts as one child in the child counts
    // below. The hand joins the scene so that its labels' actions run when the tests step time.
    CxUiMahoHand* newHand() {
        CxUiMahoHand* hand = CxUiMahoHand::create();
        hand->setPosition(320, 500);
        hand->addScoreLabel();
        scene()->addChild(hand);
        return hand;
    }
    static std::string textOf(const CxUiMahoHand::CxHandNode* node) {
        // The first getLabel gives the framed label, the second the text label inside it.
        return node->getLabel()->getLabel()->getString();
    }
};

TEST_F(HandTest, LabelsFollowTheAnalysisWithItsNamesAndScoresInBothLanguages) {
    const std::vector<int> ids = handsOf(severalHands());
    ASSERT_GE(ids.size(), 3u) << "the box is meant to hold several hands";
    for (const char* language : {"", "-ja"}) {
        SCOPED_TRACE(*language ? "Japanese" : "English");
        // The language is switched before the hand is built and before the descriptions are looked
        // up, so both sides of the comparison use the same one.
        useLanguage(language);
        CxUiMahoHand* hand = newHand();
        hand->setHandList(ids);
        const std::vector<CxUiMahoHand::CxHandNode*>& nodes = hand->getHandNodes();
        ASSERT_EQ(nodes.size(), ids.size());
        int total = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            const CxMahoHandAnalyst::HandDesc desc = CxMahoHandAnalyst::ref()->getHandDescWithId(ids[i]);
            ASSERT_FALSE(desc.name.empty());
            EXPECT_EQ(nodes[i]->getHandId(), ids[i]);
            EXPECT_EQ(nodes[i]->getScore(), desc.score);
            EXPECT_EQ(textOf(nodes[i]), desc.name + " " + std::to_string(desc.score));
            EXPECT_EQ(nodes[i]->getLabel()->getFrame()->getColor(), eng::Color3B(140, 0, 80));
            // No frame has been stepped since setHandList, so this is the starting place, before
            // the labels spring to their rows.
            EXPECT_EQ(nodes[i]->getPosition(), eng::Vec2(0, 200)) << "they come in from above";
            total += desc.score;
        }
        EXPECT_EQ(hand->getTotalScore(), total);
        hand->removeFromParent();
    }
}

TEST_F(HandTest, LabelsSpringToRowsByScoreAndTheScoreCountsUp) {
    const std::vector<int> ids = handsOf(severalHands());
    CxUiMahoHand* hand = newHand();
    hand->setHandList(ids);
    stepSeconds(2.6f);
    // The nodes are copied so that sorting them from top to bottom leaves the hand's own list in
    // the order of the analysis.
    std::vector<CxUiMahoHand::CxHandNode*> byRow(hand->getHandNodes());
    std::sort(byRow.begin(), byRow.end(),
              [](auto* a, auto* b) { return a->getPositionY() > b->getPositionY(); });
    const size_t n = byRow.size();
    // The height of 140 is shared among n + 2 rows. With three hands c is 28: the score stands at
    // -28 and the labels at -66, -94 and -122.
    const float c = 140.0f / static_cast<float>(n + 2);
    const float b = CxUiMahoHand::getSpread(n);
    int total = 0;
    for (size_t j = 0; j < n; ++j) {
        SCOPED_TRACE(testing::Message() << "row " << j);
        EXPECT_NEAR(byRow[j]->getPositionY(), -static_cast<float>(j + 2) * c - 10, 1e-3f);
        // Higher rows are drawn over lower ones, from 9 downwards, and the score label at 10 lies
        // over them.
        EXPECT_EQ(byRow[j]->getLocalZOrder(), 9 - static_cast<int>(j));
        // The sideways offset may vary by a fifth around the spread, so it is checked as a range:
        // with three hands b is 25 and the distance from the middle lies between 20 and 30.
        EXPECT_GE(std::abs(byRow[j]->getPositionX()), 0.8f * b - 1e-3f);
        EXPECT_LE(std::abs(byRow[j]->getPositionX()), 1.2f * b + 1e-3f);
        if (j > 0) {
            // Equal scores may stand in either order, so neighbouring rows are compared with "not
            // less".
            EXPECT_GE(byRow[j - 1]->getScore(), byRow[j]->getScore());
            EXPECT_NE(byRow[j - 1]->getPositionX() > 0, byRow[j]->getPositionX() > 0) << "sides alternate";
        }
        EXPECT_FALSE(byRow[j]->isPlaced());
        total += byRow[j]->getScore();
    }
    const CxUiMahoScore* score = hand->getScoreLabel();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getLocalZOrder(), 10);
    // The 2.6 s stepped above are enough for the count to have reached the total.
    EXPECT_EQ(score->getScore(), static_cast<unsigned>(total));
    EXPECT_NEAR(score->getPositionY(), -c, 1e-3f);
}

TEST_F(HandTest, SameListAgainStartsNothingAndAnEmptyListShowsNoHand) {
    const std::vector<int> ids = handsOf(severalHands());
    CxUiMahoHand* hand = newHand();
    hand->setHandList(ids);
    stepSeconds(3.0f);
    // This copy is needed twice: to show that the same list keeps the very same nodes, and to
    // follow the old labels after they have left the hand's list.
    const std::vector<CxUiMahoHand::CxHandNode*> before = hand->getHandNodes();
    hand->setHandList(ids);
    EXPECT_EQ(hand->getHandNodes(), before);
    for (const auto* node : before) {
        // Checked without stepping a frame, so an action started by the second call would still be
        // there to be counted.
        EXPECT_EQ(actionsOn(node), 0u);
        EXPECT_FALSE(node->isPlaced());
    }
    EXPECT_EQ(actionsOn(hand->getScoreLabel()), 0u);

    // Every hand goes: their labels fall below the window and are removed after 1 s.
    hand->setHandList({});
    // An empty list is replaced by a single label with hand id 0, which scores nothing.
    ASSERT_EQ(hand->getHandNodes().size(), 1u);
    const CxUiMahoHand::CxHandNode* none = hand->getHandNodes()[0];
    EXPECT_EQ(none->getHandId(), 0);
    EXPECT_EQ(textOf(none), CxMahoHandAnalyst::ref()->getHandDescWithId(0).name + " 0");
    // Each channel goes half way from (140, 0, 80) to 255 and is cut to a whole number: 197.5
    // becomes 197, 127.5 becomes 127 and 167.5 becomes 167.
    EXPECT_EQ(none->getLabel()->getFrame()->getColor(), eng::Color3B(197, 127, 167)) << "brightened by half";
    EXPECT_EQ(hand->getChildrenCount(), before.size() + 2) << "the falling labels, no hand and the score";
    stepSeconds(0.5f);
    // The old nodes may be read here because they stay children of the hand until their fall ends.
    // Past the next step their pointers must not be used.
    for (const auto* node : before) EXPECT_LT(node->getPositionY(), -150) << "falling";
    stepSeconds(0.5f + kFrame);
    EXPECT_EQ(hand->getChildrenCount(), 2u);
    EXPECT_EQ(hand->getTotalScore(), 0);
}

TEST_F(HandTest, KeptHandsKeepTheirLabelsAndClearingRemovesThemAll) {
    const std::vector<int> ids = handsOf(severalHands());
    CxUiMahoHand* hand = newHand();
    hand->setHandList(ids);
    const std::vector<CxUiMahoHand::CxHandNode*> first = hand->getHandNodes();
    // The first id is dropped, so the label at place i of the new list must be the same object as
    // the one at i + 1 before.
    std::vector<int> fewer(ids.begin() + 1, ids.end());
    hand->setHandList(fewer);
    ASSERT_EQ(hand->getHandNodes().size(), fewer.size());
    for (size_t i = 0; i < fewer.size(); ++i) EXPECT_EQ(hand->getHandNodes()[i], first[i + 1]);
    // Unlike setting an empty list, clearing puts up no label for "no hand", so the node list is
    // really empty.
    hand->clearHandList();
    EXPECT_TRUE(hand->getHandNodes().empty());
    // A little more than the 1 s fall, after which the dropped labels have left the tree.
    stepSeconds(1.1f);
    EXPECT_EQ(hand->getChildrenCount(), 1u) << "only the score label";
}

TEST_F(HandTest, SpreadTable) {
    // The index is the number of hands. Up to one hand there is no spread, and from seven on it
    // stays at 110; the entries past seven check that limit.
    const float want[] = {0, 0, 10, 25, 50, 80, 100, 110, 110, 110, 110, 110};
    for (size_t n = 0; n < std::size(want); ++n) EXPECT_FLOAT_EQ(CxUiMahoHand::getSpread(n), want[n]);
}

}  // namespace
}  // namespace table_test
