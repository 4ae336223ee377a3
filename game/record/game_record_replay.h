// Replay of a game record through the rules: every recorded move is played again by the round
// engine and the game, and what they give is compared with what the record says.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "game/match/maho_random.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/record/game_record.h"

/// Checks the lines of a record, in file order. A game starts with its first round (which
/// carries the player before the game): the player is rebuilt from it, the game is started in
/// the room (its fee paid, its first master the recorded one), and each round line is replayed:
/// the stock set to the recorded order, the computer seats dealt their recorded boxes and seat 0
/// the top nine, then every turn taken, put or dropped and every declaration made through the
/// game, in the rules' turn order. The record must agree with the rules at every step (whose
/// turn it is, the koma taken, what a timed seat 0 may do, each declaration being allowed, the
/// number of turns, the final boxes, the flags, the result) and at the end of the game (the line
/// of `CxGameRecordJson::gameLineJson`). A game whose record stops before its end (the player
/// left) is counted as unfinished. Nothing is written: the progress is a private one.
class CxGameRecordReplay {
  public:
    CxGameRecordReplay();
    ~CxGameRecordReplay();
    CxGameRecordReplay(const CxGameRecordReplay&) = delete;
    CxGameRecordReplay& operator=(const CxGameRecordReplay&) = delete;

    /// Replays one line after the ones before it. False at the first difference, described in
    /// `difference` ("round 2, turn 17 (seat 3): taken: the stock's top is [1,2,3], the record
    /// says [0,0,0]"); the replay cannot go on after one.
    bool check(const CxGameRecord::Line& line, std::string& difference);
    /// After the last line: a game still open is counted as unfinished.
    void finish();

    /// Games whose end was checked, games the record left unfinished, rounds and turns checked.
    uint32_t getGames() const { return games_; }
    uint32_t getUnfinishedGames() const { return unfinished_; }
    uint32_t getRounds() const { return rounds_; }
    uint64_t getTurns() const { return turns_; }

  private:
    bool startGame(const CxGameRecord::Round& round, std::string& difference);
    bool checkRound(const CxGameRecord::Round& round, std::string& difference);
    bool checkTurns(const CxGameRecord::Round& round, CxMahoGameRound& rules, std::string& difference);
    bool checkGame(const CxGameRecord::Game& game, std::string& difference);
    void closeGame();

    std::unique_ptr<CxGameEntity> progress_;
    eng::RefPtr<CxMahoGame> game_;
    CxMahoRandom::State random_{};  ///< the game's 48-bit draws, apart from the process's
    uint32_t games_ = 0;
    uint32_t unfinished_ = 0;
    uint32_t rounds_ = 0;
    uint64_t turns_ = 0;
};
