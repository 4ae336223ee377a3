// The box view: cells at their places and orders, open and closed boxes, the taken koma, touches
// and the disabled look, and every animation's end state, timing and clean-up.
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "tests/game/ui/match/table/table_fixture.h"

namespace table_test {
namespace {

// Deals a round once per test and hangs boxes in a seat node away from the origin, so that mixing
// up box and world coordinates gives wrong numbers.
class BoxTest : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        // A skip in the base set-up ends that function alone, so this one has to stop itself
        // before it deals and touches the scene.
        if (IsSkipped()) return;
        round_ = dealRound(7);
        seat_ = eng::Node::create();
        seat_->setPosition(320, 400);
        scene()->addChild(seat_);
    }
    /// A box in a seat node at (320, 400) scaled by `scale`, built from seat `seat`'s dealt box.
    CxUiMahoBox* newBox(bool open, float scale = 1.0f, uint32_t seat = 0, bool touchable = false) {
        // The scale belongs to the shared seat node, so a later box with another scale also
        // rescales the boxes already there.
        seat_->setScale(scale);
        CxUiMahoBox* box = CxUiMahoBox::create();
        box->setRoomId(kRoom);
        box->setOpen(open);
        // The room, the open flag and the callback are set before `createBoxKomas`, which makes
        // the cells.
        if (touchable) box->setKomaTouchCallback([this](eng::Ref* sender) { touched_.push_back(sender); });
        seat_->addChild(box, 1);
        box->createBoxKomas(round_->getPlayer(seat).box);
        return box;
    }
    // The item must be a direct child of `box`, because its position is read in the box's
    // coordinates.
    static eng::Vec2 worldOf(const CxUiMahoBox* box, const eng::Node* item) {
        return box->convertToWorldSpace(item->getPosition());
    }

    eng::RefPtr<CxMahoGameRound> round_;
    eng::Node* seat_ = nullptr;
    // Senders in the order of their touches, kept for the whole test, so expected sizes are
    // running totals.
    std::vector<eng::Ref*> touched_;
};

// Cells are 130 apart with the box's origin in the middle. Rows count downwards while y grows
// upwards, hence the `2 - pos.y`: cell (2, 2) is at x = 260 - 130 = 130 and y = 0 - 130 = -130.
TEST_F(BoxTest, CellsStandAtTheirPlacesTopRowInFront) {
    EXPECT_EQ(CxUiMahoBox::getBoardSize(), eng::Size(390, 390));
    EXPECT_EQ(CxUiMahoBox::getKomaPosition(CxMahoPos(0, 0)), eng::Vec2(-130, 130));
    EXPECT_EQ(CxUiMahoBox::getKomaPosition(CxMahoPos(2, 2)), eng::Vec2(130, -130));
    // Refers into `round_`, so the round has to stay alive while the cells are compared with it.
    const CxMahoBox& dealt = round_->getPlayer(0).box;
    CxUiMahoBox* box = newBox(true);
    ASSERT_EQ(box->getChildrenCount(), 9u);
    for (int i = 0; i < 9; ++i) {
        const CxMahoPos pos = CxMahoPos::fromIndex(i);
        SCOPED_TRACE(testing::Message() << "cell " << pos.x << "," << pos.y);
        CxUiMahoKomaMenuItem* item = box->getCell(pos);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPosition(), eng::Vec2(130.0f * pos.x - 130, 130.0f * (2 - pos.y) - 130));
        // The rows get 13, 12 and 11 from the top, so a higher row is drawn over the one below it.
        EXPECT_EQ(item->getLocalZOrder(), 13 - pos.y);
        EXPECT_EQ(item->getKoma()->getBoxPosition(), pos);
        // 120 in a pitch of 130 leaves 10 between neighbours.
        EXPECT_EQ(item->getContentSize(), eng::Size(120, 120));
        EXPECT_EQ(frameOf(item->getKoma()->getBase()), CxUiMahoKoma::getBaseImageName(dealt.cells[i].tribe));
        EXPECT_EQ(frameOf(item->getKoma()->getGradeSprite()),
                  CxUiMahoKoma::getGradeImageName(dealt.cells[i].grade));
    }
    // A column outside the board gives null rather than the first cell of the next row.
    EXPECT_EQ(box->getCell(CxMahoPos(3, 0)), nullptr);

    // A closed box shows nine rears; building again leaves nine items, not eighteen.
    CxUiMahoBox* closed = newBox(false, 0.5f, 2);
    closed->createBoxKomas(round_->getPlayer(2).box);
    ASSERT_EQ(closed->getChildrenCount(), 9u);
    for (int i = 0; i < 9; ++i) {
        const CxUiMahoKoma* koma = closed->getCell(CxMahoPos::fromIndex(i))->getKoma();
        EXPECT_EQ(frameOf(koma->getRear()), "koma_rear_base_ship.png");
        EXPECT_EQ(koma->getHollow(), nullptr);
    }
}

// Follows one cell through disabled, enabled and silenced, counting what reaches the callback each
// time, then compares the disabled tint with a computer's box.
TEST_F(BoxTest, TouchesReachTheCallbackOnlyWhileEnabledAndOnlyTheHumanBoxLooksDisabled) {
    CxUiMahoBox* human = newBox(true, 1.0f, 0, true);
    CxUiMahoKomaMenuItem* cell = human->getCell(CxMahoPos(1, 1));
    EXPECT_EQ(cell->getDisabledColor(), eng::Color3B::GRAY);
    human->setEnabled(false);
    EXPECT_FALSE(cell->isEnabled());
    ccx::testing::UiTest::tapNode(cell);
    step(1);
    EXPECT_TRUE(touched_.empty());
    human->setEnabled(true);
    EXPECT_TRUE(cell->isEnabled());
    ccx::testing::UiTest::tapNode(cell);
    step(1);
    ASSERT_EQ(touched_.size(), 1u);
    EXPECT_EQ(touched_[0], cell);
    // The sender is the menu item itself, and this is how a handler gets from a touch to the cell
    // it belongs to.
    EXPECT_EQ(static_cast<CxUiMahoKomaMenuItem*>(touched_[0])->getKoma()->getBoxPosition(), CxMahoPos(1, 1));

    // Clearing a cell's callback leaves it in place but silent.
    human->removeBoxKoma(CxMahoPos(1, 1));
    ccx::testing::UiTest::tapNode(cell);
    step(1);
    EXPECT_EQ(touched_.size(), 1u);
    // The item leaves its cell later, when a drop action is run on it.
    EXPECT_EQ(human->getCell(CxMahoPos(1, 1)), cell);

    // Deletes the human box as well, so neither `human` nor `cell` may be used after this.
    seat_->removeAllChildren();
    CxUiMahoBox* computer = newBox(false, 0.5f, 1);
    computer->setEnabled(false);
    // White leaves the colours as they are, so a closed box looks the same enabled or not.
    EXPECT_EQ(computer->getCell(CxMahoPos(0, 0))->getDisabledColor(), eng::Color3B::WHITE);
}

// Follows the taken koma from its making to its place in the box. The same item is moved over, and
// its touch handler changes from the discard callback to the box's own.
TEST_F(BoxTest, TakenKomaIsShownOnlyByOpenBoxesAndBecomesACell) {
    const CxMahoKoma koma(3, 1, 4);
    CxUiMahoBox* human = newBox(true, 1.0f, 0, true);
    int discarded = 0;
    // The position is relative to the box, as `getTakenPosition` confirms.
    human->createTakenKoma(koma, eng::Vec2(-280, -160), [&discarded](eng::Ref*) { ++discarded; });
    CxUiMahoKomaMenuItem* taken = human->getTaken();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getLocalZOrder(), 11);
    EXPECT_EQ(human->getTakenPosition(), eng::Vec2(-280, -160));
    EXPECT_EQ(frameOf(taken->getKoma()->getBase()), "koma_tribe_yellow_base.png");
    EXPECT_NE(taken->getKoma()->getHollow(), nullptr);
    human->setEnabled(true);
    ccx::testing::UiTest::tapNode(taken);
    step(1);
    EXPECT_EQ(discarded, 1);

    // Null means no new face is needed, since an open box already shows it.
    human->putTakenKomaToBox(CxMahoPos(2, 0), nullptr);
    EXPECT_EQ(human->getTaken(), nullptr);
    EXPECT_EQ(human->getCell(CxMahoPos(2, 0)), taken);
    EXPECT_EQ(taken->getKoma()->getBoxPosition(), CxMahoPos(2, 0));
    ccx::testing::UiTest::tapNode(taken);
    step(1);
    // Still 1: the discard callback no longer belongs to this item.
    EXPECT_EQ(discarded, 1);
    ASSERT_EQ(touched_.size(), 1u) << "the koma touch callback now";

    CxUiMahoBox* computer = newBox(false, 0.5f, 3);
    computer->createTakenKoma(koma, eng::Vec2(-60, 200), nullptr);
    // A closed box uses 29 for its taken koma where an open one uses 11.
    EXPECT_EQ(computer->getTaken()->getLocalZOrder(), 29);
    EXPECT_EQ(frameOf(computer->getTaken()->getKoma()->getRear()), "koma_rear_base_ship.png");
    // Shown at the end: the face given when it goes into the box.
    CxUiMahoKomaMenuItem* closedTaken = computer->getTaken();
    // The item was saved beforehand because `getTaken` gives null after this call.
    computer->putTakenKomaToBox(CxMahoPos(0, 1), &koma);
    EXPECT_EQ(frameOf(closedTaken->getKoma()->getBase()), "koma_tribe_yellow_base.png");

    // Nine cells and the taken koma made ten; the item that occupied cell (0, 1) was removed.
    EXPECT_EQ(computer->getChildrenCount(), 9u) << "a koma still in the cell goes";
    // A second taken koma replaces the first in the scene too.
    computer->createTakenKoma(koma, eng::Vec2(-60, 200), nullptr);
    computer->createTakenKoma(koma, eng::Vec2(-60, 200), nullptr);
    // Nine cells and one taken koma; without the replacement there would be eleven children.
    EXPECT_EQ(computer->getChildrenCount(), 10u);

    human->removeTakenKoma();  // none left: nothing happens
    human->createTakenKoma(koma, eng::Vec2(-280, -160), [&discarded](eng::Ref*) { ++discarded; });
    human->removeTakenKoma();
    // The call disables the koma but keeps it as the taken one, so that a drop action can still
    // find it.
    EXPECT_FALSE(human->getTaken()->isEnabled());
}

// Deals all nine cells with staggered starts, once open and once closed, and checks the last cell
// at its start and every cell after landing.
TEST_F(BoxTest, DealHidesEachCellUntilItsTurnAndLandsItFlatOnItsCell) {
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        seat_->removeAllChildren();
        CxUiMahoBox* box = newBox(open, open ? 1.0f : 0.5f, open ? 0 : 1);
        // A world point, which the box has to convert into its own scaled coordinates.
        const eng::Vec2 from(320, 700);
        // Cell i waits 0.04 * i seconds and flies for 0.7, so the last one starts at 0.32 s and
        // lands at 1.02 s.
        for (int i = 0; i < 9; ++i) box->runActionOfDealKoma(CxMahoPos::fromIndex(i), from, 0.04f * i, 0.7f);
        step(1);
        CxUiMahoKomaMenuItem* last = box->getCell(CxMahoPos(2, 2));
        EXPECT_FALSE(last->isVisible());
        // A koma on its way has one order for its whole flight, 10 or 30, and gets its row's order
        // on landing.
        EXPECT_EQ(last->getLocalZOrder(), open ? 10 : 30);
        // The last koma has only just left, so it must be visible and within 30 of the start.
        stepSeconds(0.04f * 8 + kFrame);
        EXPECT_TRUE(last->isVisible());
        EXPECT_LT(worldOf(box, last).distance(from), 30) << "it leaves from the stock's point";
        stepSeconds(0.7f);
        for (int i = 0; i < 9; ++i) {
            const CxMahoPos pos = CxMahoPos::fromIndex(i);
            CxUiMahoKomaMenuItem* item = box->getCell(pos);
            EXPECT_EQ(item->getPosition(), CxUiMahoBox::getKomaPosition(pos));
            EXPECT_EQ(item->getLocalZOrder(), 13 - pos.y);
            EXPECT_TRUE(item->isVisible());
            EXPECT_NEAR(item->getKoma()->getFace()->getScaleY(), 1.0f, 1e-4f) << "flat at 90 degrees";
            // A closed koma has no hollow sprite, so asking for its opacity would go through a
            // null pointer.
            if (open) {
                EXPECT_NEAR(item->getKoma()->getHollow()->getOpacity(), 88, 1);
            }
            // An action left on the item or on the koma inside it could move the cell again later.
            EXPECT_EQ(actionsOn(item), 0u);
            EXPECT_EQ(actionsOn(item->getKoma()), 0u);
        }
    }
}

// Times the take at both speeds, then runs a whole swap, in which the old koma flies out while the
// taken one flies into its cell.
TEST_F(BoxTest, TakeAndPutLandOnTheirPlaces) {
    CxUiMahoBox* box = newBox(true, 1.0f, 0, true);
    const eng::Vec2 stockTop(55, 540);
    CxUiMahoKomaMenuItem* taken = nullptr;
    // The board's step: 0.24 s, 0.12 s with fast game.
    for (float d : {0.24f, 0.12f}) {
        SCOPED_TRACE(testing::Message() << "take in " << d << " s");
        box->createTakenKoma(CxMahoKoma(0, 3, 8), eng::Vec2(-280, -160), nullptr);
        taken = box->getTaken();
        box->runActionOfTakeKoma(stockTop, d);
        step(1);
        const eng::Vec2 target = box->convertToWorldSpace(eng::Vec2(-280, -160));
        // One frame is about a fourteenth of 0.24 s and a seventh of 0.12 s, so after it the koma
        // must be within a quarter of the way.
        EXPECT_LT(worldOf(box, taken).distance(stockTop), 0.25f * target.distance(stockTop))
            << "it leaves from the top of the stock";
        EXPECT_EQ(taken->getLocalZOrder(), 10);
        // With the frame already stepped, this stops one frame short of the landing; the two
        // frames after it go one past.
        stepSeconds(d - 2 * kFrame);
        EXPECT_NE(taken->getPosition(), eng::Vec2(-280, -160)) << "not there yet";
        step(2);
        EXPECT_EQ(taken->getPosition(), eng::Vec2(-280, -160));
        EXPECT_EQ(taken->getLocalZOrder(), 11);
        EXPECT_NEAR(taken->getKoma()->getFace()->getScaleY(), 1.0f, 1e-4f) << "flat";
        EXPECT_EQ(actionsOn(taken), 0u);
        EXPECT_EQ(box->getChildrenCount(), 10u) << "a new take replaces the last";
    }

    // The human player's swap, as the board runs it.
    const CxMahoPos cell(0, 2);
    // Fetched now, since the drop makes the box forget the item.
    CxUiMahoKomaMenuItem* old = box->getCell(cell);
    box->removeBoxKoma(cell);
    // The drop must come before the put. It empties the cell at once and lets the old koma fly on,
    // whereas `putTakenKomaToBox` would remove a koma it still found in the cell.
    box->runActionOfDropBoxKomaSelf(cell, eng::Vec2(720, 0), 0.4f);
    EXPECT_EQ(box->getCell(cell), nullptr) << "forgotten at once";
    EXPECT_EQ(old->getLocalZOrder(), 20);
    box->putTakenKomaToBox(cell, nullptr);
    box->runActionOfPutKoma(cell, 0.4f);
    EXPECT_EQ(taken->getLocalZOrder(), 20);
    // Eight cells left alone, the old koma in flight and the taken one.
    EXPECT_EQ(box->getChildrenCount(), 10u);
    // The old koma is gone after this, so `old` must not be used again.
    stepSeconds(0.4f);
    EXPECT_EQ(taken->getPosition(), CxUiMahoBox::getKomaPosition(cell));
    EXPECT_EQ(taken->getLocalZOrder(), 11);
    EXPECT_EQ(box->getChildrenCount(), 9u) << "the old koma removed itself";
    step(1);
    EXPECT_EQ(actionsOn(taken), 0u);
    EXPECT_EQ(actionsOn(taken->getKoma()), 0u);
}

// Checks on both sides of the end: at exactly 0.3 s the koma is still a child, and 0.02 s later, a
// little over one frame, it is not.
TEST_F(BoxTest, DiscardingTheTakenKomaRemovesItJustAfterItsFlight) {
    CxUiMahoBox* box = newBox(true);
    box->createTakenKoma(CxMahoKoma(0, 3, 8), eng::Vec2(-280, -160), nullptr);
    CxUiMahoKomaMenuItem* taken = box->getTaken();
    box->removeTakenKoma();
    box->runActionOfDropTakenKomaSelf(eng::Vec2(720, 0), 0.3f);
    // The box forgets the koma as the flight starts, but it stays a child until the end, so
    // `taken` can still be read.
    EXPECT_EQ(box->getTaken(), nullptr);
    step(1);
    EXPECT_EQ(taken->getLocalZOrder(), 19);
    stepSeconds(0.3f - kFrame);
    EXPECT_EQ(box->getChildrenCount(), 10u) << "still flying";
    stepSeconds(0.02f);
    EXPECT_EQ(box->getChildrenCount(), 9u);
}

// A computer's discard is flown by a separate face-up item in the given layer, while the closed
// koma leaves the box at once. Both kinds of discard are checked, from a cell and from the taken
// place.
TEST_F(BoxTest, ComputerDiscardsFlyFaceUpFromTheLayerAndLeaveNothingBehind) {
    eng::Node* layer = eng::Node::create();
    scene()->addChild(layer);
    CxUiMahoBox* box = newBox(false, 0.5f, 2);
    const CxMahoKoma shown(1, 1, 1);
    const CxMahoPos cell(2, 1);
    // Read before the drop, after which the cell is empty.
    const eng::Vec2 cellWorld = worldOf(box, box->getCell(cell));
    box->createTakenKoma(shown, eng::Vec2(-60, 200), nullptr);
    box->removeBoxKoma(cell);
    box->runActionOfDropBoxKomaOpponent(layer, 21, cell, eng::Vec2(720, 0), shown, 0.4f);
    EXPECT_EQ(box->getCell(cell), nullptr);
    EXPECT_EQ(box->getChildrenCount(), 9u) << "eight cells and the taken koma";
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* flying = dynamic_cast<CxUiMahoKomaMenuItem*>(layer->getChildren()[0]);
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getLocalZOrder(), 21);
    // The layer stands at the scene's origin, so its children's positions can be compared with
    // world points.
    EXPECT_EQ(flying->getPosition(), cellWorld);
    // The layer is outside the scaled seat, so the flying item has to carry the seat's 0.5 itself
    // to look the same size.
    EXPECT_FLOAT_EQ(flying->getScale(), 0.5f);
    EXPECT_EQ(frameOf(flying->getKoma()->getBase()), "koma_tribe_red_base.png") << "face up";
    box->putTakenKomaToBox(cell, nullptr);
    box->runActionOfPutKoma(cell, 0.4f);
    // 0.08 s is a fifth of the flight, and by then the koma has grown from 0.5 to 0.75.
    stepSeconds(0.08f + kFrame);
    EXPECT_NEAR(flying->getScale(), 0.75f, 1e-3f);
    stepSeconds(0.32f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Eight cells and the koma just put, so nothing of the discard remains in the box either.
    EXPECT_EQ(box->getChildrenCount(), 9u);

    // The drop of the taken koma itself.
    box->createTakenKoma(shown, eng::Vec2(-60, 200), nullptr);
    // Also read first, because `getTaken` gives null once the drop has begun.
    const eng::Vec2 takenWorld = worldOf(box, box->getTaken());
    box->removeTakenKoma();
    box->runActionOfDropTakenKomaOpponent(layer, 21, eng::Vec2(720, 0), shown, 0.4f);
    EXPECT_EQ(box->getTaken(), nullptr);
    EXPECT_EQ(box->getChildrenCount(), 9u);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(layer->getChildren()[0]->getPosition(), takenWorld);
    // The flying item removes itself from the layer without any call from the test.
    stepSeconds(0.4f + kFrame);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace table_test
