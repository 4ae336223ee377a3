// The board's turn cycle: taking from the stock, the human player's touches, the computer players'
// decisions acted out, and every move told to the record writer.
#include "engine/base/random.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_player.h"
#include "game/match/maho_random.h"
#include "game/progress/maho_game.h"
#include "game/record/game_record_writer.h"
#include "game/ui/match/board/ui_maho_board_keys.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"
#include "game/ui/match/table/ui_maho_stack.h"

using Action = CxGameRecord::Action;

// Answers true with a chance of stockLeft / kFullStock, so feints grow rarer as the stock runs
// down. At half the full stock q is 0.5: a draw of 0.3 gives true, one of 0.7 gives false.
bool CxUiMahoLayer::drawFeint(size_t stockLeft) {
    const float q = static_cast<float>(stockLeft) / static_cast<float>(kFullStock);
    return !(eng::random(0.0f, 1.0f) > q);
}

void CxUiMahoLayer::setHumanBoxEnabled(bool enabled) {
    // Without a box node for seat 0 the keys are still refreshed.
    if (boxNodes_[0]) boxNodes_[0]->getBox()->setEnabled(enabled);
    keys_->refresh();
}

// Closes the human box before any other step, so each way out leaves it disabled; only
// runHumanTurn opens it again. With keepPlayer true the seat that already has the turn plays,
// otherwise the turn is passed on first.
void CxUiMahoLayer::turnAround(bool keepPlayer) {
    setHumanBoxEnabled(false);
    if (!round_ || ended_) return;
    // The layer never takes from an empty stock: the round ends first.
    if (round_->getStock().empty()) {
        // Runs before turnPlayer(), so the turn has not yet been passed on when the round ends.
        endRound();
        return;
    }
    if (!keepPlayer) round_->turnPlayer();
    if (round_->getTurn() == 0) {
        runHumanTurn();
    } else {
        runComputerTurn();
    }
}

// The delay of step_ lets the taking play out before the box opens. Touches that come earlier have
// no effect, because the handlers test turnRunning_, which invokeStartTurn sets.
void CxUiMahoLayer::runHumanTurn() {
    eng::Action* turn = eng::Sequence::create(eng::CallFunc::create([this] { takeKoma(); }),
                                              eng::DelayTime::create(step_), eng::CallFunc::create([this] {
                                                  // With no turn time left the box stays disabled, but
                                                  // the turn still starts and onStartTurn_ is told.
                                                  if (round_->isRemainTurnTime()) setHumanBoxEnabled(true);
                                                  invokeStartTurn();
                                              }));
    // The turn then waits for a touch, a key or the time-out.
    turn->setTag(kTurnActionTag);
    runAction(turn);
}

void CxUiMahoLayer::runComputerTurn() {
    // The pause lies between step_ and step_ * (1 + kThinkJitter); a draw of 0.5 adds half of the
    // jitter.
    const float think = step_ + eng::random(0.0f, 1.0f) * kThinkJitter * step_;
    eng::Action* turn =
        eng::Sequence::create(eng::CallFunc::create([this] { takeKoma(); }), eng::DelayTime::create(think),
                              eng::CallFunc::create([this] {
                                  // Must come before judgeOpponent, whose move calls
                                  // invokeEndTurn; the listeners thus hear the start before the
                                  // end.
                                  invokeStartTurn();
                                  const bool declared = judgeOpponent();
                                  // A second action is needed because its delay depends on what
                                  // judgeOpponent has just returned. Going through a delayed
                                  // action also keeps successive computer turns from nesting
                                  // calls.
                                  eng::Action* next = eng::Sequence::create(
                                      eng::DelayTime::create((declared ? kDeclarePause : 0.0f) + step_),
                                      eng::CallFunc::create([this] { turnAround(false); }));
                                  // The same tag as the first half, so the pending turn is found
                                  // under one tag in either phase.
                                  next->setTag(kTurnActionTag);
                                  runAction(next);
                              }));
    turn->setTag(kTurnActionTag);
    runAction(turn);
}

// The round takes first: getTaken() and the stock size read below must describe the state after
// the take.
void CxUiMahoLayer::takeKoma() {
    const uint32_t seat = round_->getTurn();
    round_->takeKoma();
    CxUiMahoBox* box = boxNodes_[seat]->getBox();
    // The callback is given for each seat; onTouchTakenKoma itself turns away touches outside seat
    // 0's turn.
    box->createTakenKoma(round_->getTaken(), CxUiMahoSeatLayout::get(seat).takenKoma,
                         [this](eng::Ref* sender) { onTouchTakenKoma(sender); });
    box->runActionOfTakeKoma(getStockTop(), step_);
    stack_->takeKomaOnVertical(static_cast<unsigned>(round_->getStock().size()), 0.95f * step_);
    if (onTakenKoma_) onTakenKoma_();
    CxHelperFx::playSoundOfOneKomaTurn();
}

void CxUiMahoLayer::invokeStartTurn() {
    // Set before the callback and the key refresh, so both find the turn running.
    turnRunning_ = true;
    if (onStartTurn_) onStartTurn_();
    keys_->refresh();
}

// The flag is cleared and the keys refreshed before the listener is called, so it finds the turn
// closed. `put` is 1 for a real exchange and 0 for a drop, a feint included.
void CxUiMahoLayer::invokeEndTurn(int put) {
    turnRunning_ = false;
    keys_->refresh();
    if (onEndTurn_) onEndTurn_(put);
}

void CxUiMahoLayer::onTouchBoxKoma(eng::Ref* item) {
    // Only the human player's running turn takes a move (its box answers touches only then).
    if (!round_ || !turnRunning_ || round_->getTurn() != 0) return;
    // The cast gives null for a null sender as well as for another type, and both are ignored.
    auto* touched = dynamic_cast<CxUiMahoKomaMenuItem*>(item);
    if (!touched || !touched->getKoma()) return;
    const CxMahoPos cell = touched->getKoma()->getBoxPosition();
    // The box is 3 x 3, so a koma whose position lies outside 0..2 on either axis is no valid
    // target.
    if (cell.x < 0 || cell.x > 2 || cell.y < 0 || cell.y > 2) return;
    // This ends the running turn through invokeEndTurn, so a second touch fails the first check
    // above. The hand and box state are updated only after the round holds the new koma.
    swapBoxKomaSelf(cell);
    updateHand(0);
    updateBoxState(0);
    turnAround(false);
}

void CxUiMahoLayer::onTouchTakenKoma(eng::Ref*) {
    if (!round_ || !turnRunning_ || round_->getTurn() != 0) return;
    // timingOut_ goes into the record, which keeps a drop by time-out apart from a chosen one.
    dropKomaSelf(timingOut_);
    turnAround(false);
}

void CxUiMahoLayer::swapBoxKomaSelf(const CxMahoPos& cell) {
    // Copied before putKoma, since the recorder needs the koma after the round has moved on.
    const CxMahoKoma taken = round_->getTaken();
    round_->putKoma(cell);
    if (recorder_) recorder_->onTurn(0, taken, Action::kPut, cell.getIndex());
    invokeEndTurn(1);
    CxUiMahoBox* box = boxNodes_[0]->getBox();
    // The old koma leaves the cell before the taken one is put there.
    box->removeBoxKoma(cell);
    box->runActionOfDropBoxKomaSelf(cell, getDiscardPoint(), kPutTime);
    box->putTakenKomaToBox(cell, nullptr);
    box->runActionOfPutKoma(cell, kPutTime);
}

void CxUiMahoLayer::dropKomaSelf() {
    dropKomaSelf(false);
}

void CxUiMahoLayer::dropKomaSelf(bool timeout) {
    const CxMahoKoma taken = round_->getTaken();
    round_->dropKoma();
    if (recorder_) recorder_->onTurn(0, taken, Action::kDrop, -1, timeout);
    invokeEndTurn(0);
    CxUiMahoBox* box = boxNodes_[0]->getBox();
    box->removeTakenKoma();
    box->runActionOfDropTakenKomaSelf(getDiscardPoint(), kDropSelfTime);
}

// With put false the round only drops the taken koma; the cell serves the record and the
// animation, and the listener is told 0.
void CxUiMahoLayer::swapBoxKomaOpponent(const CxMahoPos& cell, bool put) {
    const uint32_t seat = round_->getTurn();
    const CxMahoKoma taken = round_->getTaken();
    if (put) {
        round_->putKoma(cell);
    } else {
        round_->dropKoma();
    }
    if (recorder_) recorder_->onTurn(seat, taken, put ? Action::kPut : Action::kFeint, cell.getIndex());
    invokeEndTurn(put ? 1 : 0);
    // Either way the screen shows an exchange: the koma taken this turn flies to the discards face
    // up from the cell, and the face-down taken koma takes the cell.
    CxUiMahoBox* box = boxNodes_[seat]->getBox();
    box->removeBoxKoma(cell);
    box->runActionOfDropBoxKomaOpponent(this, kZDiscard, cell, getDiscardPoint(), taken, kPutTime);
    box->putTakenKomaToBox(cell, nullptr);
    box->runActionOfPutKoma(cell, kPutTime);
}

void CxUiMahoLayer::dropKomaOpponent() {
    const uint32_t seat = round_->getTurn();
    const CxMahoKoma taken = round_->getTaken();
    round_->dropKoma();
    if (recorder_) recorder_->onTurn(seat, taken, Action::kDrop);
    invokeEndTurn(0);
    CxUiMahoBox* box = boxNodes_[seat]->getBox();
    box->removeTakenKoma();
    box->runActionOfDropTakenKomaOpponent(this, kZDiscard, getDiscardPoint(), taken, kPutTime);
}

bool CxUiMahoLayer::judgeOpponent() {
    const uint32_t seat = round_->getTurn();
    CxMahoPlayer* player = game_->getPlayer(seat);
    if (!player) return false;
    // A copy, because the move below changes the round while thinkDeclare still needs the earlier
    // box.
    const CxMahoBox box = round_->getPlayer(seat).box;

    CxMahoPos cell;
    if (player->thinkSwap(box, round_->getTaken(), &cell)) {
        swapBoxKomaOpponent(cell, true);
    } else if (!drawFeint(round_->getStock().size())) {
        dropKomaOpponent();
    } else {
        // Early in the round, with a full stock, a drop is mostly shown as a put at a drawn cell.
        const int x = static_cast<int>(CxMahoRandom::next() % 3);
        // Drawn in a statement of its own: as two constructor arguments the draws would have no
        // fixed order. Modulo 3 keeps each within the box, so 7 gives 1.
        const int y = static_cast<int>(CxMahoRandom::next() % 3);
        swapBoxKomaOpponent(CxMahoPos(x, y), false);
    }

    // The declaration is judged on the box as it was before this turn's move.
    const int decision = player->thinkDeclare(box, *game_);
    bool declared = false;
    // setClausa is called only for a matching decision and may refuse; then there is no icon, no
    // record entry and no longer pause.
    if (decision == CxMahoPlayer::kDeclareClausa && game_->setClausa(seat)) {
        boxNodes_[seat]->createClausaIcon();
        declared = true;
    } else if (decision == CxMahoPlayer::kDeclareEuphoria && game_->setEuphoria(seat)) {
        boxNodes_[seat]->createEuphoriaIcon();
        declared = true;
    }
    if (declared) {
        if (recorder_) recorder_->onDeclaration(seat, decision);
        if (onDeclare_) onDeclare_(static_cast<int>(seat));
    }
    return declared;
}
