// The human player's keys on the board: the highlight's moves, Return and Space touching the
// highlighted koma, the digits touching a cell as the keypad lies, and nothing outside the turn.
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/sprite/sprite.h"
#include "game/ui/match/board/ui_maho_board_keys.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"
#include "tests/game/ui/match/board/board_fixture.h"

namespace board_test {
namespace {

using Keys = CxUiMahoBoardKeys;
using eng::KeyCode;

TEST(BoardKeys, ArrowsMoveOverTheCellsAndTheTakenKoma) {
    struct Case {
        int from;
        KeyCode key;
        int to;
    };
    const int taken = Keys::kFocusTaken;
    const Case cases[] = {
        {4, KeyCode::kUp, 1},
        {4, KeyCode::kDown, 7},
        {4, KeyCode::kLeft, 3},
        {4, KeyCode::kRight, 5},
        {1, KeyCode::kUp, 1},
        {7, KeyCode::kDown, 7},
        {5, KeyCode::kRight, 5},  // the edges hold
        {3, KeyCode::kLeft, taken},
        {6, KeyCode::kLeft, taken},  // left of the box
        {taken, KeyCode::kUp, taken},
        {taken, KeyCode::kDown, taken},
        {taken, KeyCode::kLeft, taken},
        {4, KeyCode::kEnter, 4},
        {-3, KeyCode::kUp, Keys::kFocusStart},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Keys::moveFocus(c.from, c.key), c.to) << c.from << " " << int(c.key);
    // Right from the taken koma goes back to the row it was left from (the bottom row at first).
    int row = 2;
    EXPECT_EQ(Keys::moveFocus(0, KeyCode::kLeft, &row), taken);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(Keys::moveFocus(taken, KeyCode::kRight, &row), 0);
    EXPECT_EQ(Keys::moveFocus(taken, KeyCode::kRight), 6);
}

TEST(BoardKeys, DigitsLieAsTheKeypadDoes) {
    // The box's top row is y = 0 (cell (0, 0) at the upper left), so keypad 7 is cell (0, 0),
    // 3 is cell (2, 2), and 0 (the lower left key) is the taken koma at the box's lower left.
    const int keypad[10] = {Keys::kFocusTaken, 6, 7, 8, 3, 4, 5, 0, 1, 2};
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(Keys::focusOfDigit(static_cast<KeyCode>(static_cast<int>(KeyCode::kKp0) + d)), keypad[d])
            << d;
        EXPECT_EQ(Keys::focusOfDigit(static_cast<KeyCode>(static_cast<int>(KeyCode::k0) + d)), keypad[d])
            << d;
    }
    EXPECT_EQ(Keys::focusOfDigit(KeyCode::kA), -1);
    EXPECT_EQ(Keys::focusOfDigit(KeyCode::kEnter), -1);
    // As the player sees them: keypad 7 at the upper left, 3 at the lower right.
    EXPECT_LT(CxUiMahoBox::getKomaPosition(CxMahoPos::fromIndex(keypad[7])).x, 0);
    EXPECT_GT(CxUiMahoBox::getKomaPosition(CxMahoPos::fromIndex(keypad[7])).y, 0);
    EXPECT_GT(CxUiMahoBox::getKomaPosition(CxMahoPos::fromIndex(keypad[3])).x, 0);
    EXPECT_LT(CxUiMahoBox::getKomaPosition(CxMahoPos::fromIndex(keypad[3])).y, 0);
    EXPECT_LT(CxUiMahoSeatLayout::get(0).takenKoma.x, CxUiMahoBox::getKomaPosition(CxMahoPos(0, 2)).x);
}

class BoardKeysTest : public BoardTest {
  protected:
    CxUiMahoLayer* openHumanTurn() {
        if (!startGame(1)) return nullptr;
        CxUiMahoLayer* layer = addBoard();
        return tickUntil([layer] { return layer->isHumanTurnOpen(); }, 30) ? layer : nullptr;
    }
    /// The koma a move of the human player put or dropped: the last of its discards.
    const CxMahoKoma& lastDropped() const { return layer_->getRound()->getPlayer(0).dropped.back(); }
};

// The keys play the turn as taps would: Return on the highlighted cell exchanges it, Space on the
// taken koma drops it, a digit exchanges its cell. The highlight shows only in the open turn.
TEST_F(BoardKeysTest, KeysPlayTheHumanTurnsAsTouchesDo) {
    CxUiMahoLayer* layer = openHumanTurn();
    ASSERT_NE(layer, nullptr);
    Keys* keys = layer->getKeys();
    eng::Sprite* highlight = keys->getHighlight();
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(keys->getFocus(), Keys::kFocusStart);
    EXPECT_EQ(highlight->getPosition(), CxUiMahoBox::getKomaPosition(CxMahoPos(1, 1)));
    EXPECT_EQ(highlight->getParent(), layer->getBoxNode(0));

    // Up, Right: cell (2, 0); Return exchanges it.
    CxMahoGameRound* round = layer->getRound();
    key(KeyCode::kUp);
    key(KeyCode::kRight);
    EXPECT_EQ(keys->getFocus(), 2);
    EXPECT_EQ(highlight->getPosition(), CxUiMahoBox::getKomaPosition(CxMahoPos(2, 0)));
    CxMahoKoma taken = round->getTaken();
    CxMahoKoma old = round->getPlayer(0).box.cells[2];
    key(KeyCode::kEnter);
    EXPECT_EQ(round->getPlayer(0).box.cells[2], taken);
    EXPECT_EQ(lastDropped(), old);
    EXPECT_FALSE(layer->isHumanTurnOpen());
    EXPECT_FALSE(highlight->isVisible()) << "hidden outside the open turn";

    // Next turn: Left twice reaches the taken koma's place left of the box; Space drops it.
    ASSERT_TRUE(tickUntil([layer] { return layer->isHumanTurnOpen(); }, 30));
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_EQ(keys->getFocus(), 2) << "the highlight stays where it was";
    key(KeyCode::kLeft);
    key(KeyCode::kLeft);
    key(KeyCode::kLeft);
    EXPECT_EQ(keys->getFocus(), Keys::kFocusTaken);
    EXPECT_EQ(highlight->getPosition(), CxUiMahoSeatLayout::get(0).takenKoma);
    taken = round->getTaken();
    const CxMahoBox box = round->getPlayer(0).box;
    key(KeyCode::kSpace);
    EXPECT_EQ(lastDropped(), taken);
    EXPECT_EQ(round->getPlayer(0).box, box);

    // Next turn: keypad 7 exchanges cell (0, 0), the plain 3 cell (2, 2).
    for (const auto& [code, cell] : {std::pair{KeyCode::kKp7, 0}, std::pair{KeyCode::k3, 8}}) {
        ASSERT_TRUE(tickUntil([layer] { return layer->isHumanTurnOpen(); }, 30));
        taken = round->getTaken();
        key(code);
        EXPECT_EQ(round->getPlayer(0).box.cells[cell], taken) << cell;
        EXPECT_EQ(keys->getFocus(), cell);
    }
    // The moves were the board's own: each turn ended once, as a put or a drop.
    const std::vector<Notice> ends = noticesOf(Notice::kEndTurn);
    int humanEnds = 0;
    for (const Notice& n : ends) humanEnds += n.turn == 0 ? 1 : 0;
    EXPECT_EQ(humanEnds, 4);
}

// Outside the open turn no key does anything and every key goes on to the nodes behind; a key
// held down when the turn closes fires nothing at its release.
TEST_F(BoardKeysTest, KeysDoNothingOutsideTheHumanTurn) {
    CxUiMahoLayer* layer = openHumanTurn();
    ASSERT_NE(layer, nullptr);
    tapHuman(-1);
    ASSERT_TRUE(tickUntil(
        [layer] { return layer->getRound()->getTurn() != 0 && layer->getRound()->getTaken().isCorrect(); },
        5));
    CxMahoGameRound* round = layer->getRound();
    const CxMahoBox box = round->getPlayer(0).box;
    const CxMahoKoma taken = round->getTaken();
    const int focus = layer->getKeys()->getFocus();
    int heard = 0;
    auto* behind = eng::EventListenerKeyboard::create();
    behind->onKeyPressed = [&heard](KeyCode, eng::Event*) { ++heard; };
    scene()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    for (KeyCode code :
         {KeyCode::kUp, KeyCode::kLeft, KeyCode::kEnter, KeyCode::kSpace, KeyCode::kKp5, KeyCode::k0})
        key(code);
    EXPECT_EQ(heard, 6);
    EXPECT_EQ(layer->getKeys()->getFocus(), focus);
    EXPECT_EQ(round->getPlayer(0).box, box);
    EXPECT_EQ(round->getTaken(), taken);
    EXPECT_FALSE(layer->getKeys()->getHighlight()->isVisible());

    // In the open turn the board keeps the keys it uses.
    ASSERT_TRUE(tickUntil([layer] { return layer->isHumanTurnOpen(); }, 30));
    heard = 0;
    key(KeyCode::kDown);
    EXPECT_EQ(heard, 0);
    key(KeyCode::kA);
    EXPECT_EQ(heard, 1) << "a key the board does not use goes on";
    // Return pressed, then the clock-less turn closes by a tap before the release: nothing more.
    glView()->handleKey(KeyCode::kEnter, true);
    const size_t dropped = round->getPlayer(0).dropped.size();
    tapHuman(-1);
    glView()->handleKey(KeyCode::kEnter, false);
    EXPECT_EQ(round->getPlayer(0).dropped.size(), dropped + 1) << "only the tap's drop";
    scene()->getEventDispatcher()->removeEventListener(behind);
}

}  // namespace
}  // namespace board_test
