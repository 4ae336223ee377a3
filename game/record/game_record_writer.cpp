// The game record writer: it follows the rules' steps of a game and appends their lines.
#include "game/record/game_record_writer.h"

#include <utility>

#include "game/progress/game_item.h"
#include "game/record/game_record_json.h"
#include "game/record/record_file.h"

CxGameRecordWriter::CxGameRecordWriter(std::string path) : path_(std::move(path)) {}

// Clears what was kept before, so an earlier game's start cannot pass for this one. For an unknown
// room `present` stays false, and `onRoundStarted` then notes the missing start.
void CxGameRecordWriter::onGameStarting(const CxGameEntityBase& progress, uint32_t roomId) {
    before_ = CxGameRecord::Progress();
    const CxGameEntityBase::RoomRecord* record = progress.getRoomRecord(roomId);
    if (!record) return;
    for (uint32_t kind = 0; kind < 4; ++kind) before_.own[kind] = progress.getItemOwn(kind);
    before_.level = progress.getLevel(&before_.next);
    before_.record = *record;
    before_.present = true;
}

// Resets all that belongs to a round first, so a round that was abandoned or told out of order
// leaves nothing in the next one.
void CxGameRecordWriter::onRoundStarted(CxMahoGame& game) {
    round_ = game.getRound();
    record_ = CxGameRecord::Round();
    dealt_ = false;
    dealtStock_ = 0;
    pending_.clear();
    if (!round_) {
        pending_ = "a round was told started before the game started one";
        return;
    }
    record_.room = game.getRoomId();
    record_.roundNo = game.getRoundNo();
    record_.master = round_->getMaster();
    record_.stock = round_->getStock();
    if (record_.roundNo == 1) {
        if (before_.present && before_.record.id == record_.room)
            record_.progress = before_;
        else
            pending_ = "the first round of a game was started without onGameStarting for its room";
        // Used up by the first round: the next game needs its own `onGameStarting`.
        before_ = CxGameRecord::Progress();
    }
}

void CxGameRecordWriter::onRoundDealt() {
    if (!round_) return;
    for (uint32_t seat = 0; seat < CxGameRecord::kSeats; ++seat)
        record_.seats[seat].dealt = round_->getPlayer(seat).box;
    // The base from which `onDeclaration` counts the koma taken since the deals.
    dealtStock_ = round_->getStock().size();
    dealt_ = true;
}

void CxGameRecordWriter::onTurn(uint32_t seat, const CxMahoKoma& taken, CxGameRecord::Action action, int cell,
                                bool timeout) {
    if (!round_) return;
    // Only the first reason is kept, since later ones may merely follow from it. The round goes on
    // being recorded, but `onRoundEnded` will refuse to write it.
    if (!dealt_ && pending_.empty()) pending_ = "a turn was told before the deals";
    CxGameRecord::Turn turn;
    turn.seat = seat;
    turn.taken = taken;
    turn.action = action;
    // A plain drop has no cell, whatever the caller passed, while a feint keeps the one it is
    // shown at.
    turn.cell = action == CxGameRecord::Action::kDrop ? -1 : cell;
    turn.timeout = timeout;
    if (seat == 0 && round_->getTurnTimeLimit() > 0) {
        turn.hasTimeLeft = true;
        turn.timeLeft = round_->getPlayer(0).timeLeft;
    }
    record_.turns.push_back(turn);
}

void CxGameRecordWriter::onDeclaration(uint32_t seat, int kind) {
    if (!round_) return;
    if (!dealt_ && pending_.empty()) pending_ = "a declaration was told before the deals";
    // The stock tells the turn: whether the screen tells the declaration before or after the
    // turn's move, it belongs to the turn whose koma was taken last.
    const size_t left = round_->getStock().size();
    // With 30 koma after the deals and 27 now, 3 were taken, so the declaration belongs to turn 2,
    // counted from 0. The comparison keeps the unsigned subtraction from wrapping, and before the
    // first koma is taken the turn is 0.
    const size_t taken = dealtStock_ > left ? dealtStock_ - left : 0;
    CxGameRecord::Declaration declaration;
    declaration.seat = seat;
    declaration.turn = taken > 0 ? static_cast<uint32_t>(taken - 1) : 0;
    declaration.kind = kind;
    record_.declarations.push_back(declaration);
}

// Gives up the held round before any further check, so every outcome releases it and a second call
// fails. Only a round with no noted misstep and a decided winner is completed and written.
bool CxGameRecordWriter::onRoundEnded() {
    if (!round_) return fail("a round was told ended that was never told started");
    eng::RefPtr<CxMahoGameRound> round = std::move(round_);
    round_.reset();
    if (!pending_.empty()) return fail(std::exchange(pending_, std::string()));
    if (round->getResult().winner < 0) return fail("a round was told ended before the game ended it");
    for (uint32_t seat = 0; seat < CxGameRecord::kSeats; ++seat) {
        const CxMahoGameRound::Player& player = round->getPlayer(seat);
        record_.seats[seat].final = player.box;
        record_.seats[seat].euphoria = player.isEuphoria;
        record_.seats[seat].clausa = player.isClausa;
    }
    record_.result = round->getResult();
    return append(CxGameRecord::roundToJson(record_).dump());
}

// Builds the line from the game and the progress alone, so it does not depend on the round lines
// having been written.
bool CxGameRecordWriter::onGameEnded(const CxMahoGame& game, const CxGameEntityBase& progress) {
    if (game.getRoundNo() == 0) return fail("a game was told ended that played no round");
    return append(CxGameRecordJson::gameLineJson(game, progress).dump());
}

bool CxGameRecordWriter::fail(const std::string& reason) {
    lastError_ = reason;
    ++failures_;
    return false;
}

// The compact `dump()` of the callers has no line breaks, which keeps each record on one line of
// the file.
bool CxGameRecordWriter::append(const std::string& line) {
    std::string error;
    if (!CxRecordFile::appendLine(path_, line, error)) return fail(error);
    return true;
}
