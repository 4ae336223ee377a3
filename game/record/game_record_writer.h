// The writer of game records: the match screen tells it each step of a game as it calls the
// rules, and it appends one line per finished round and one per finished game to a file.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "game/match/maho_game_round.h"
#include "game/progress/game_entity_base.h"
#include "game/progress/maho_game.h"
#include "game/record/game_record.h"

/// Records the games played through one writer into one file (see `CxGameRecord` for the lines).
/// Call it in this order, each right after (or before) the rules' step it names:
///   `onGameStarting` before `CxMahoGame::startGame`;
///   for every round: `onRoundStarted` after `CxMahoGame::startRound`, `onRoundDealt` after the
///   four deals, then for every turn `onTurn` after the round's `putKoma` or `dropKoma`, and
///   `onDeclaration` after each declaration the game accepted; `onRoundEnded` after
///   `CxMahoGame::endRound` writes the round's line;
///   `onGameEnded` after `CxMahoGame::endGame` writes the game's line.
/// A round that never ends (the player left the game) writes nothing. Only reads of the rules'
/// state are made: the writer changes nothing of the game. Failures are results: a call out of
/// order, or a line that could not be written, makes `onRoundEnded` or `onGameEnded` false and is
/// counted (`getFailures`, `getLastError`); the next round starts afresh.
class CxGameRecordWriter {
  public:
    /// A writer appending to the file at `path` (created when missing).
    explicit CxGameRecordWriter(std::string path);

    const std::string& getPath() const { return path_; }

    /// Before `CxMahoGame::startGame`: keeps the player's holdings, level and the record of the
    /// room as they are before the fee, for the first round's line.
    void onGameStarting(const CxGameEntityBase& progress, uint32_t roomId);
    /// After `CxMahoGame::startRound`: the room, the round's number and master, and the shuffled
    /// stock before the deals. The writer holds the round until `onRoundEnded`.
    void onRoundStarted(CxMahoGame& game);
    /// After the deals: every seat's dealt box.
    void onRoundDealt();
    /// After the round's `putKoma` (`kPut` with its cell) or `dropKoma` (`kDrop`, or `kFeint`
    /// with the cell the screen shows it at); `taken` is the koma the turn took, `timeout` true
    /// for the drop the human's clock forced. In a timed round seat 0's time left is read too.
    void onTurn(uint32_t seat, const CxMahoKoma& taken, CxGameRecord::Action action, int cell = -1,
                bool timeout = false);
    /// After `CxMahoGame::setEuphoria` or `setClausa` accepted a declaration (`kind` as
    /// `CxMahoPlayer::Declare`): it belongs to the turn whose koma was the last one taken.
    void onDeclaration(uint32_t seat, int kind);
    /// After `CxMahoGame::endRound`: the final boxes, the declarations and the result; appends
    /// the round's line. False when nothing or not all was recorded, or the line was not written.
    bool onRoundEnded();
    /// After `CxMahoGame::endGame`: appends the game's line (`CxGameRecordJson::gameLineJson`).
    bool onGameEnded(const CxMahoGame& game, const CxGameEntityBase& progress);

    /// How many round and game lines were not written, and why the last of them was not.
    uint32_t getFailures() const { return failures_; }
    const std::string& getLastError() const { return lastError_; }

  private:
    bool fail(const std::string& reason);
    bool append(const std::string& line);

    std::string path_;
    CxGameRecord::Progress before_;  ///< the player before the game, until its first round starts
    eng::RefPtr<CxMahoGameRound> round_;
    CxGameRecord::Round record_;
    size_t dealtStock_ = 0;  ///< koma left in the stock after the deals
    bool dealt_ = false;
    std::string pending_;  ///< a step told out of order in this round
    std::string lastError_;
    uint32_t failures_ = 0;
};
