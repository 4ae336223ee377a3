// Games played through the rules in the order the match screen calls them, told to a record
// writer, and helpers to read, change and replay the record they leave.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/match/maho_player.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/record/game_record.h"
#include "game/record/game_record_replay.h"
#include "game/record/game_record_writer.h"

namespace testing_record {

/// A folder of its own for the files of one test.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "maho-record-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

/// How the scripted game plays seat 0 (the human's seat) and the clock.
struct Script {
    uint32_t room = 10;
    long seed = 1;
    /// Seconds seat 0 spends on each of its turns in a timed room (so it runs out of time), and
    /// a computer seat on each of its own.
    float seat0Spend = 0;
    float computerSpend = 1.25f;
    /// Seat 0 declares euphoria in its first turn that leaves at most this many koma in the stock
    /// (0: never), told to the writer before its move, as a touch on the declare button comes.
    size_t seat0EuphoriaAtStock = 0;
};

/// Opens the room on the progress and funds its fee.
inline void openAndFund(CxGameEntityBase& progress, uint32_t room) {
    progress.getRoomRecord(room)->lock_state = 1;
    for (const GameItemBill& bill : CxMahoRoom::getWithId(room)->getItemPay())
        if (progress.getItemOwn(bill.kind) < bill.amount)
            progress.getWallet()->setItemOwn(bill.kind, bill.amount);
}

/// Plays a whole game as the match screen drives one: the computer seats ask for their boxes and
/// decide with their players (feints included), seat 0 follows a fixed pattern of puts and drops
/// with its clock running, and the writer is told each step. Returns false when the game could
/// not start.
inline bool playRecordedGame(CxGameEntityBase& progress, const Script& script, CxGameRecordWriter& writer) {
    using Action = CxGameRecord::Action;
    CxMahoRandom::State state = CxMahoRandom::State::fromSeed(script.seed);
    CxMahoRandom::ScopedState scopedState(state);
    CxMahoSeedSource::ScopedSequence decisions(static_cast<uint32_t>(script.seed * 7 + 1));
    std::mt19937 screen(static_cast<uint32_t>(script.seed));
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);

    eng::RefPtr<CxMahoGame> game = CxMahoGame::create(&progress);
    writer.onGameStarting(progress, script.room);
    if (!game->startGame(4, script.room)) return false;
    while (game->getRoundNo() < game->getRounds()) {
        CxMahoGameRound& round = *game->startRound();
        writer.onRoundStarted(*game);
        for (uint32_t seat = 1; seat < 4; ++seat)
            round.dealKoma(seat, game->getPlayer(seat)->selectHand(round.getStock(), 0));
        round.dealKoma(0);
        writer.onRoundDealt();
        const bool timed = round.getTurnTimeLimit() > 0;
        for (int turn = 0; !round.getStock().empty(); ++turn) {
            if (turn > 0) round.turnPlayer();
            const uint32_t seat = round.getTurn();
            round.takeKoma();
            const CxMahoKoma taken = round.getTaken();
            if (seat == 0) {
                if (timed) round.updateTurnTime(script.seat0Spend);
                if (script.seat0EuphoriaAtStock != 0 &&
                    round.getStock().size() <= script.seat0EuphoriaAtStock && game->setEuphoria(0))
                    writer.onDeclaration(0, CxMahoPlayer::kDeclareEuphoria);
                if (!round.isRemainTurnTime()) {
                    round.dropKoma();
                    writer.onTurn(0, taken, Action::kDrop, -1, true);
                } else if (turn % 3 == 0) {
                    round.dropKoma();
                    writer.onTurn(0, taken, Action::kDrop);
                } else {
                    const int cell = (turn / 3) % 9;
                    round.putKoma(cell);
                    writer.onTurn(0, taken, Action::kPut, cell);
                }
                continue;
            }
            if (timed) round.updateTurnTime(script.computerSpend);
            CxMahoPlayer& player = *game->getPlayer(seat);
            const CxMahoBox before = round.getPlayer(seat).box;
            CxMahoPos pos;
            if (player.thinkSwap(before, taken, &pos)) {
                round.putKoma(pos);
                writer.onTurn(seat, taken, Action::kPut, pos.getIndex());
            } else if (uniform(screen) <= static_cast<float>(round.getStock().size()) / 180.0f) {
                const int column = static_cast<int>(static_cast<unsigned long>(CxMahoRandom::next()) % 3);
                const int row = static_cast<int>(static_cast<unsigned long>(CxMahoRandom::next()) % 3);
                round.dropKoma();
                writer.onTurn(seat, taken, Action::kFeint, column + 3 * row);
            } else {
                round.dropKoma();
                writer.onTurn(seat, taken, Action::kDrop);
            }
            const int decision = player.thinkDeclare(before, *game);
            if ((decision == CxMahoPlayer::kDeclareClausa && game->setClausa(seat)) ||
                (decision == CxMahoPlayer::kDeclareEuphoria && game->setEuphoria(seat)))
                writer.onDeclaration(seat, decision);
        }
        game->endRound();
        writer.onRoundEnded();
    }
    game->endGame();
    writer.onGameEnded(*game, progress);
    eng::AutoreleasePool::current().drain();
    return true;
}

/// The lines of a file.
inline std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// What replaying lines gave: agreement, or the 0-based line and the message of the first
/// refusal (a line that does not read, or a difference).
struct ReplayOutcome {
    bool agrees = false;
    size_t line = 0;
    std::string message;
    uint32_t games = 0, unfinished = 0, rounds = 0;
    uint64_t turns = 0;
};

inline ReplayOutcome replayLines(const std::vector<std::string>& lines) {
    ReplayOutcome outcome;
    CxGameRecordReplay replay;
    CxGameRecord::Line line;
    for (size_t i = 0; i < lines.size(); ++i) {
        outcome.line = i;
        if (!CxGameRecord::parseLine(lines[i], line, outcome.message)) return outcome;
        const bool agrees = replay.check(line, outcome.message);
        eng::AutoreleasePool::current().drain();
        if (!agrees) return outcome;
    }
    replay.finish();
    outcome.agrees = true;
    outcome.games = replay.getGames();
    outcome.unfinished = replay.getUnfinishedGames();
    outcome.rounds = replay.getRounds();
    outcome.turns = replay.getTurns();
    return outcome;
}

/// The lines with one of them changed as JSON.
inline std::vector<std::string> edited(std::vector<std::string> lines, size_t index,
                                       const std::function<void(nlohmann::ordered_json&)>& edit) {
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(lines.at(index));
    edit(json);
    lines[index] = json.dump();
    return lines;
}

}  // namespace testing_record
