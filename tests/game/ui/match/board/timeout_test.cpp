// The turn clock of a timed room on the board: it runs only in running turns, shows the human's
// time, drops the taken koma when the human's time is out, and shortens the pauses after that.
#include <filesystem>
#include <fstream>
#include <string>

#include "game/record/game_record.h"
#include "game/record/game_record_replay.h"
#include "game/ui/match/menu/ui_maho_timer.h"
#include "tests/game/ui/match/board/board_fixture.h"

namespace board_test {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kTimedRoom = 3;  // acro: 180 s a seat and round

TEST_F(BoardTest, AnUntimedRoundHasNoClock) {
    ASSERT_NE(startGame(1), nullptr);
    CxUiMahoLayer* layer = addBoard();
    EXPECT_FALSE(layer->updateTime(1000)) << "no round yet";
    ASSERT_TRUE(tickUntil([layer] { return layer->isHumanTurnOpen(); }, 30));
    EXPECT_FALSE(layer->updateTime(1000));
    EXPECT_TRUE(layer->isHumanTurnOpen()) << "an untimed turn never runs out";
}

// The human's 180 s run out in its first turn: the taken koma is dropped as a touch on it would,
// the scene is told once, and from then on the pauses between the turns are 0.18 s. Every later
// turn of the human is dropped at once (its clock stays empty), and the round's record, with the
// time-outs and the clock's readings, replays.
TEST_F(BoardTest, TheHumanTimeOutDropsTheKomaAndShortensThePauses) {
    const fs::path file =
        fs::temp_directory_path() / ("board-timeout-" + std::to_string(::getpid()) + ".jsonl");
    fs::remove(file);
    CxGameRecordWriter writer(file.string());
    ASSERT_NE(startGame(kTimedRoom, &writer), nullptr);
    CxUiMahoLayer* layer = addBoard(&writer);
    ASSERT_TRUE(tickUntil([layer] { return layer->isHumanTurnOpen(); }, 30));
    CxMahoGameRound* round = layer->getRound();
    // Nobody spent time before: the computer turns run for an instant only.
    for (uint32_t seat = 1; seat < 4; ++seat)
        EXPECT_NEAR(round->getPlayer(seat).timeLeft, 180.0f, 0.02f) << seat;
    EXPECT_FLOAT_EQ(layer->getStep(), 0.24f);
    const CxMahoKoma taken = round->getTaken();
    const size_t dropped = round->getPlayer(0).dropped.size();

    // The clock runs down in the turn and shows the human's time, blinking (mine).
    tickSeconds(10);
    EXPECT_NEAR(round->getPlayer(0).timeLeft, 170.0f, 0.05f);
    EXPECT_TRUE(layer->getTimer()->isShownMine());
    EXPECT_EQ(timeOuts_, 0);
    ASSERT_TRUE(tickUntil([this] { return timeOuts_ > 0; }, 171));
    EXPECT_EQ(timeOuts_, 1);
    EXPECT_FLOAT_EQ(round->getPlayer(0).timeLeft, 0.0f);
    EXPECT_EQ(round->getPlayer(0).dropped.size(), dropped + 1);
    EXPECT_EQ(round->getPlayer(0).dropped.back(), taken);
    EXPECT_FLOAT_EQ(layer->getStep(), 0.18f);
    EXPECT_FALSE(layer->isHumanTurnOpen());
    ASSERT_FALSE(noticesOf(Notice::kEndTurn).empty());
    EXPECT_EQ(noticesOf(Notice::kEndTurn).back().value, 0);

    // The pauses of the computer turns that follow are the shorter step.
    const size_t from = notices_.size();
    ASSERT_TRUE(tickUntil([this, from] { return notices_.size() > from + 12; }, 20));
    for (size_t i = from; i + 1 < notices_.size(); ++i) {
        if (notices_[i].kind != Notice::kEndTurn || notices_[i].turn == 0) continue;
        if (notices_[i + 1].kind == Notice::kDeclare) continue;
        for (size_t j = i + 1; j < notices_.size(); ++j) {
            if (notices_[j].kind != Notice::kTaken) continue;
            EXPECT_TRUE(isPause(notices_[j].at - notices_[i].at, 0.18)) << i;
            break;
        }
    }

    // To the end: the human's later turns never open; each is dropped at its first frame.
    ASSERT_TRUE(playRound([](int) { FAIL() << "a human turn opened with an empty clock"; }));
    EXPECT_EQ(timeOuts_, 36);
    EXPECT_EQ(round->getPlayer(0).dropped.size(), 36u);
    std::ifstream in(file);
    std::string text;
    ASSERT_TRUE(std::getline(in, text));
    CxGameRecord::Line line;
    std::string error;
    ASSERT_TRUE(CxGameRecord::parseLine(text, line, error)) << error;
    int timeouts = 0;
    for (const CxGameRecord::Turn& turn : line.round.turns) {
        if (turn.seat != 0) continue;
        EXPECT_TRUE(turn.hasTimeLeft);
        timeouts += turn.timeout ? 1 : 0;
    }
    EXPECT_EQ(timeouts, 36);
    CxGameRecordReplay replay;
    std::string difference;
    EXPECT_TRUE(replay.check(line, difference)) << difference;
    fs::remove(file);
}

// A touch that comes in time wins: the clock stops with the turn, and what is left is kept for the
// human's next turn (the time is never given back).
TEST_F(BoardTest, TheClockRunsOnlyInRunningTurns) {
    ASSERT_NE(startGame(kTimedRoom), nullptr);
    CxUiMahoLayer* layer = addBoard();
    ASSERT_TRUE(tickUntil([layer] { return layer->isHumanTurnOpen(); }, 30));
    tickSeconds(2);
    tapHuman(4);
    CxMahoGameRound* round = layer->getRound();
    const float left = round->getPlayer(0).timeLeft;
    EXPECT_NEAR(left, 178.0f, 0.05f);
    ASSERT_TRUE(tickUntil([layer] { return layer->isHumanTurnOpen(); }, 30));
    EXPECT_FLOAT_EQ(round->getPlayer(0).timeLeft, left) << "nothing spent outside its turn";
    // Another's turn shows the human's clock, steady.
    tapHuman(-1);
    tick();
    EXPECT_FALSE(layer->getTimer()->isShownMine());
    EXPECT_EQ(layer->getTimer()->getShownHalfSeconds(), static_cast<int>(left * 1000) / 500 * 500);
    EXPECT_EQ(timeOuts_, 0);
}

}  // namespace
}  // namespace board_test
