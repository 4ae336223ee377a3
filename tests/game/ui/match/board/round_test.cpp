// A whole round on the board: the human player's turns played by real taps at the cells' places,
// the computer players' turns acted out, the end of the round, and the record of it replayed.
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/app/screen/screen_utils.h"
#include "game/record/game_record.h"
#include "game/record/game_record_replay.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"
#include "tests/game/ui/match/board/board_fixture.h"

namespace board_test {
namespace {

namespace fs = std::filesystem;

// A file of the test's own, gone when it ends.
struct TempFile {
    fs::path path;
    explicit TempFile(const std::string& name)
        : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".jsonl")) {
        fs::remove(path);
    }
    ~TempFile() { fs::remove(path); }
};

// The human's way through a round: exchanges cell n mod 9 on even turns, discards on odd ones.
class RoundTest : public BoardTest {
  public:
    void humanTurn(int n) { tapHuman(n % 2 == 0 ? n % 9 : -1); }
};

TEST_F(RoundTest, ARoundPlayedByTapsEndsAfter144TurnsAndItsRecordReplays) {
    TempFile file("board-round");
    CxGameRecordWriter writer(file.path.string());
    ASSERT_NE(startGame(1, &writer), nullptr);
    CxUiMahoLayer* layer = addBoard(&writer);
    int humanTurns = 0;
    std::vector<CxMahoBox> humanBoxes;
    ASSERT_TRUE(playRound([&](int n) {
        const CxMahoGameRound* round = layer->getRound();
        const CxMahoKoma taken = round->getTaken();
        const CxMahoBox before = round->getPlayer(0).box;
        const size_t dropped = round->getPlayer(0).dropped.size();
        humanTurn(n);
        ++humanTurns;
        // The tap did the move in the rules at once.
        const CxMahoGameRound::Player& seat0 = round->getPlayer(0);
        ASSERT_EQ(seat0.dropped.size(), dropped + 1);
        if (n % 2 == 0) {
            EXPECT_EQ(seat0.box.cells[n % 9], taken) << n;
            EXPECT_EQ(seat0.dropped.back(), before.cells[n % 9]) << n;
        } else {
            EXPECT_EQ(seat0.dropped.back(), taken) << n;
            EXPECT_EQ(seat0.box, before) << n;
        }
    }));
    EXPECT_EQ(humanTurns, 36);

    // 144 turns: each told by its end, each with a take before it.
    EXPECT_EQ(noticesOf(Notice::kTaken).size(), 144u);
    EXPECT_EQ(noticesOf(Notice::kStartTurn).size(), 144u);
    EXPECT_EQ(noticesOf(Notice::kEndTurn).size(), 144u);
    ASSERT_EQ(noticesOf(Notice::kEndRound).size(), 1u);
    CxMahoGameRound* round = layer->getRound();
    EXPECT_TRUE(round->getStock().empty());
    EXPECT_GE(round->getResult().winner, 0) << "the game scored the round";
    EXPECT_EQ(game_->getRecord().lastWinner, round->getResult().winner);

    // Every box is open and shows the rules' box; the seats go to their result places, the human's
    // at three quarters, and the winner is crowned 5 s later.
    for (unsigned seat = 0; seat < 4; ++seat) {
        CxUiBoxNode* node = layer->getBoxNode(seat);
        EXPECT_TRUE(node->getBox()->isOpen()) << seat;
        EXPECT_TRUE(node->getHandView()->isVisible()) << seat;
        for (int cell = 0; cell < 9; ++cell)
            EXPECT_EQ(node->getBox()->getCell(CxMahoPos::fromIndex(cell))->getKoma()->getTribe(),
                      round->getPlayer(seat).box.cells[cell].tribe)
                << seat << " " << cell;
    }
    tickSeconds(1.1);
    for (unsigned seat = 0; seat < 4; ++seat) {
        const eng::Vec2 result = CxUiMahoSeatLayout::toScreen(CxUiMahoSeatLayout::get(seat).result);
        EXPECT_NEAR(layer->getBoxNode(seat)->getPositionX(), result.x, 0.5) << seat;
        EXPECT_NEAR(layer->getBoxNode(seat)->getPositionY(), result.y, 30) << seat << " (swaying)";
    }
    EXPECT_FLOAT_EQ(layer->getBoxNode(0)->getScale(), 0.75f);
    CxUiBoxNode* winner = layer->getBoxNode(static_cast<unsigned>(round->getResult().winner));
    EXPECT_EQ(winner->getCrown(), nullptr);
    tickSeconds(4.0);
    EXPECT_NE(winner->getCrown(), nullptr);

    // Screen-shot mode: the seats at their result offsets from the screen's centre, the human's
    // centred; then back to their result places.
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    layer->setScreenShotMode(true);
    for (unsigned seat = 0; seat < 4; ++seat) {
        const eng::Vec2 result = CxUiMahoSeatLayout::get(seat).result;
        EXPECT_FLOAT_EQ(layer->getBoxNode(seat)->getPositionX(),
                        screen->getActiveCenterX() + (seat == 0 ? 0 : result.x));
        EXPECT_FLOAT_EQ(layer->getBoxNode(seat)->getPositionY(), screen->getActiveCenterY() + result.y);
    }
    layer->setScreenShotMode(false);
    for (unsigned seat = 0; seat < 4; ++seat)
        EXPECT_EQ(layer->getBoxNode(seat)->getPosition(),
                  CxUiMahoSeatLayout::toScreen(CxUiMahoSeatLayout::get(seat).result));

    // The record holds the round, and the rules agree with it move by move.
    std::ifstream in(file.path);
    std::string text;
    ASSERT_TRUE(std::getline(in, text));
    CxGameRecord::Line line;
    std::string error;
    ASSERT_TRUE(CxGameRecord::parseLine(text, line, error)) << error;
    ASSERT_EQ(line.kind, CxGameRecord::Line::kRound);
    EXPECT_EQ(line.round.turns.size(), 144u);
    CxGameRecordReplay replay;
    std::string difference;
    EXPECT_TRUE(replay.check(line, difference)) << difference;
    EXPECT_EQ(replay.getTurns(), 144u);
    EXPECT_EQ(writer.getFailures(), 0u) << writer.getLastError();
    // The human's moves are in it as they were tapped.
    int puts = 0, drops = 0, feints = 0;
    for (const CxGameRecord::Turn& turn : line.round.turns) {
        if (turn.seat == 0) {
            (turn.action == CxGameRecord::Action::kPut ? puts : drops) += 1;
        } else if (turn.action == CxGameRecord::Action::kFeint) {
            ++feints;
        }
    }
    EXPECT_EQ(puts, 18);
    EXPECT_EQ(drops, 18);
    EXPECT_GT(feints, 0) << "computer drops are shown as puts now and then";
}

// A tap on the human's box or on a koma taken by a computer player during another's turn changes
// nothing: the box is disabled and the board takes no move.
TEST_F(RoundTest, TouchesOutsideTheHumanTurnDoNothing) {
    ASSERT_NE(startGame(1), nullptr);
    CxUiMahoLayer* layer = addBoard();
    // To the first computer turn's pause, with its koma taken.
    ASSERT_TRUE(tickUntil(
        [layer] {
            const CxMahoGameRound* round = layer->getRound();
            return round && !round->getTaken().isEmpty() && round->getTurn() != 0 && !layer->isTurnRunning();
        },
        20));
    CxMahoGameRound* round = layer->getRound();
    const uint32_t turn = round->getTurn();
    const CxMahoBox before = round->getPlayer(0).box;
    const CxMahoKoma taken = round->getTaken();
    const size_t notices = notices_.size();
    EXPECT_FALSE(layer->isHumanTurnOpen());
    for (int cell = 0; cell < 9; ++cell) tapHuman(cell);
    tapHuman(-1);
    // Direct calls of the handlers are refused too.
    layer->onTouchBoxKoma(layer->getBoxNode(0)->getBox()->getCell(CxMahoPos(1, 1)));
    layer->onTouchTakenKoma(nullptr);
    EXPECT_EQ(round->getPlayer(0).box, before);
    EXPECT_EQ(round->getTaken(), taken);
    EXPECT_EQ(round->getTurn(), turn);
    EXPECT_EQ(notices_.size(), notices);
}

}  // namespace
}  // namespace board_test
