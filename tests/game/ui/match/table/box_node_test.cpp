// The seat node: each seat's place, size, box, hand view and portrait, the moves, the sway, the
// match-state icons, the declaration marks and the crown.
#include <cmath>

#include "framework/app/screen/screen_utils.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_room.h"
#include "game/ui/match/player/ui_maho_player.h"
#include "game/ui/match/player/ui_maho_score.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_box_side.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"
#include "tests/game/ui/match/table/table_fixture.h"

namespace table_test {
namespace {

// Makes the player for a seat: the human for 0, otherwise a computer player set up from the room's
// list of fighters. Seat 0 has to return first, since `seat - 1` is unsigned and would wrap. Seats
// 1 to 3 read fighters 0 to 2, so the room must exist and list that many.
eng::RefPtr<CxMahoPlayer> playerOf(uint32_t seat) {
    if (seat == 0) {
        eng::RefPtr<CxMahoPlayer> human(CxMahoPlayer::create());
        human->setup(0, "You");
        return human;
    }
    eng::RefPtr<CxMahoPlayerAi> computer(CxMahoPlayerAi::create());
    computer->setup(static_cast<int32_t>(seat), CxMahoRoom::getWithId(kRoom)->fighters[seat - 1]);
    return eng::RefPtr<CxMahoPlayer>(computer.get());
}

// Builds seat nodes in the scene and keeps their players alive beside them, as a node is handed
// just a plain pointer.
class BoxNodeTest : public TableTest {
  protected:
    // Stores the player before the node is set up with it. A second call for the same seat would
    // replace the player that the first node was given, so use one node for each seat in a test.
    CxUiBoxNode* newSeat(uint32_t seat) {
        players_[seat] = playerOf(seat);
        CxUiBoxNode* node = CxUiBoxNode::create();
        node->setup(kRoom, players_[seat].get());
        scene()->addChild(node, CxUiMahoSeatLayout::get(seat).z);
        return node;
    }
    // Indexed by seat; slots of seats a test does not use stay empty.
    eng::RefPtr<CxMahoPlayer> players_[4];
};

// Puts all four seats into one scene and separates what seat 0 has to itself: full scale, an open
// box and no portrait.
TEST_F(BoxNodeTest, EverySeatStartsAtItsPlaceWithItsPieces) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    for (uint32_t seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(testing::Message() << "seat " << seat);
        const CxUiMahoSeatLayout& layout = CxUiMahoSeatLayout::get(seat);
        CxUiBoxNode* node = newSeat(seat);
        EXPECT_EQ(node->getSeat(), seat);
        // The layout's start point is in design units, so both coordinates go through the screen's
        // scaling before they are compared.
        EXPECT_EQ(node->getPosition(), eng::Vec2(screen->getActiveScaledCX(layout.start.x),
                                                 screen->getActiveScaledCY(layout.start.y)));
        EXPECT_FLOAT_EQ(node->getScale(), seat == 0 ? 1.0f : 0.5f);

        CxUiMahoBox* box = node->getBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLocalZOrder(), 1);
        EXPECT_EQ(box->getPosition(), eng::Vec2(0, 0));
        EXPECT_EQ(box->isOpen(), seat == 0);
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->getRoomId(), kRoom);

        CxUiMahoHand* hand = node->getHandView();
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->getLocalZOrder(), 3);
        EXPECT_EQ(hand->getPosition(), layout.handView);
        EXPECT_FALSE(hand->isVisible());
        EXPECT_NE(hand->getScoreLabel(), nullptr);

        // This has to be asked before any `setBoxState`, which is the call that makes the side.
        EXPECT_EQ(node->getSide(), nullptr) << "made on first use";
        if (seat == 0) {
            EXPECT_EQ(node->getPortrait(), nullptr);
        } else {
            ASSERT_NE(node->getPortrait(), nullptr);
            EXPECT_EQ(node->getPortrait()->getLocalZOrder(), 0);
            EXPECT_EQ(node->getPortrait()->getPosition(), eng::Vec2(0, 260));
            // The portrait starts fully transparent and appears through `runActionOfFadeInPlayer`.
            EXPECT_EQ(node->getPortrait()->getOpacity(), 0);
        }
    }
    // The deal's cells: the human's box as dealt, the computers' mirrored.
    for (int r = 0; r < 3; ++r) {
        for (int j = 0; j < 3; ++j) {
            // The arguments are row then column, while a position is x then y. Row 1, column 0 is
            // cell (0, 1) for the human and (2, 1) for a computer player.
            EXPECT_EQ(CxUiMahoSeatLayout::getDealCell(0, r, j), CxMahoPos(j, r));
            for (uint32_t seat = 1; seat < 4; ++seat)
                EXPECT_EQ(CxUiMahoSeatLayout::getDealCell(seat, r, j), CxMahoPos(2 - j, r));
        }
    }
    // Both results fit one koma to each of four seats in turn, cell by cell: row 1, column 0 is
    // cell 3, and 3 * 4 + 0 = 12; row 2, column 2 is cell 8, and 8 * 4 + 3 = 35, the last of 36.
    EXPECT_EQ(CxUiMahoSeatLayout::getDealOrder(0, 1, 0, 4), 12u) << "the 13th koma from the top";
    EXPECT_EQ(CxUiMahoSeatLayout::getDealOrder(3, 2, 2, 4), 35u);
}

// Samples each animation partway as well as at its end, so a jump straight to the final value
// would fail.
TEST_F(BoxNodeTest, PlayersFadeInAndMoveEased) {
    CxUiBoxNode* node = newSeat(2);
    node->runActionOfFadeInPlayer(0.2f);
    stepSeconds(0.1f);
    const int half = node->getPortrait()->getOpacity();
    // Half time should be near 127; the bounds are loose because one frame more or less shifts the
    // value.
    EXPECT_GT(half, 60);
    EXPECT_LT(half, 200);
    // The extra frame makes sure rounding in the step count cannot leave the fade just short of
    // its end.
    stepSeconds(0.1f + kFrame);
    EXPECT_EQ(node->getPortrait()->getOpacity(), 255);

    const eng::Vec2 from = node->getPosition();
    const eng::Vec2 to = CxUiMahoSeatLayout::toScreen(CxUiMahoSeatLayout::get(2).shown);
    node->runActionOfMovePlayerAndName(1.0f, to);
    stepSeconds(0.25f);
    // The share of the way covered. Dividing by the signed distance makes it positive whether the
    // seat moves up or down.
    const float quarter = (node->getPositionY() - from.y) / (to.y - from.y);
    EXPECT_LT(quarter, 0.2f) << "eased in: slow at first";
    stepSeconds(0.25f);
    // Slow at a quarter yet halfway at half time, so the easing slows down at the far end as well.
    EXPECT_NEAR((node->getPositionY() - from.y) / (to.y - from.y), 0.5f, 0.05f);
    stepSeconds(0.5f + kFrame);
    EXPECT_EQ(node->getPosition(), to);
}

// Watches the sway for 1800 frames, 30 seconds, and keeps the extremes, since the height reached
// may vary between d and d + 3.
TEST_F(BoxNodeTest, SwayBobsForeverWithinItsReach) {
    CxUiBoxNode* node = newSeat(1);
    const float base = node->getPositionY();
    node->runActionOfSway(15);
    // Both extremes start at the resting height, so a node that never moved would fail the check
    // on the top.
    float top = base, bottom = base;
    for (int i = 0; i < 60 * 30; ++i) {
        step(1);
        top = std::max(top, node->getPositionY());
        bottom = std::min(bottom, node->getPositionY());
    }
    EXPECT_GE(top - base, 14.9f) << "up by at least d";
    EXPECT_LE(top - base, 18.01f) << "at most d + 3";
    EXPECT_GE(bottom, base - 0.01f) << "back to where it was, never below";
    // One running action, so the repeats do not pile up on the node.
    EXPECT_EQ(actionsOn(node), 1u) << "still swaying after 30 s";
}

// Follows the extras on one seat in the order they appear, from the match icons through the two
// declaration marks to the crown.
TEST_F(BoxNodeTest, StateIconsDeclarationMarksAndCrown) {
    CxUiBoxNode* node = newSeat(0);
    CxMahoBoxState state;
    node->setBoxState(state);
    CxUiMahoBoxSide* side = node->getSide();
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->getLocalZOrder(), 2);
    node->setBoxState(state);
    EXPECT_EQ(node->getSide(), side) << "made once";

    node->createEuphoriaIcon();
    eng::RefPtr<eng::Node> euphoria(node->getDeclarationIcon());  // held: the clausa mark replaces it
    ASSERT_TRUE(euphoria);
    EXPECT_EQ(euphoria->getLocalZOrder(), 4);
    // The mark needs 1.5 s to reach its place; the added frame covers rounding.
    stepSeconds(1.5f + kFrame);
    EXPECT_EQ(euphoria->getPosition(), eng::Vec2(-170, 260));
    node->createClausaIcon();
    EXPECT_NE(node->getDeclarationIcon(), euphoria.get());
    EXPECT_EQ(node->getDeclarationIcon()->getParent(), node);
    EXPECT_EQ(euphoria->getParent(), nullptr) << "the newer mark replaces the older";

    // The hand view starts hidden, so it is shown before the crown is set beside its score.
    node->getHandView()->setVisible(true);
    node->getHandView()->setHandList({});
    stepSeconds(2.6f);
    node->createCrown1st();
    ASSERT_NE(node->getCrown(), nullptr);
    EXPECT_EQ(frameOf(node->getCrown()), "gu_res_crown.png");
    EXPECT_EQ(node->getCrown()->getColor(), eng::Color3B(255, 200, 5));
    EXPECT_EQ(node->getCrown()->getLocalZOrder(), 5);
    const CxUiMahoScore* score = node->getHandView()->getScoreLabel();
    // The label's position is relative to the hand view and the crown's to the seat node, so the
    // point goes through world space to become comparable.
    const eng::Vec2 scoreHere =
        node->convertToNodeSpace(node->getHandView()->convertToWorldSpace(score->getPosition()));
    // The crown stands 80 to the left of the score. The small tolerance covers float error from
    // the trip through world space.
    EXPECT_NEAR(node->getCrown()->getPositionX(), scoreHere.x - 80, 1e-3f);
    EXPECT_NEAR(node->getCrown()->getPositionY(), scoreHere.y, 1e-3f);
}

}  // namespace
}  // namespace table_test
