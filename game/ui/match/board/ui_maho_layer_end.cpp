// The board's turn clock, the end of the round, the screen-shot places and the read-only queries of
// the human player's turn.
#include "engine/scene/action_ease.h"
#include "engine/scene/action_interval.h"
#include "framework/app/screen/screen_utils.h"
#include "game/match/maho_game_round.h"
#include "game/progress/maho_game.h"
#include "game/record/game_record_writer.h"
#include "game/ui/match/board/ui_maho_board_keys.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/menu/ui_maho_timer.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "game/ui/match/table/ui_maho_koma_menu_item.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"

namespace {

constexpr float kResultEaseRate = 2.0f;

}  // namespace

// Advances the clock, shows it, then checks for the time-out, in that order, so a turn that runs
// out in this frame is ended in this frame. Between turns the clock stands still, because
// turnRunning_ is false.
bool CxUiMahoLayer::updateTime(float dt) {
    if (!round_ || round_->getTurnTimeLimit() <= 0) return false;
    if (turnRunning_) round_->updateTurnTime(dt);
    const bool mine = round_->getTurn() == 0;
    // The clock always shows the human player's time.
    if (timer_) timer_->setTime(round_->getPlayer(0).timeLeft, mine);
    // Only the human player's time-out is acted on here; a computer turn is never cut short by
    // this check.
    if (mine && turnRunning_ && round_->getPlayer(0).timeLeft <= 0) {
        // As if the taken koma had been touched: dropped, and the turn passes on.
        timingOut_ = true;
        // The flag is set only around this call, so an ordinary touch is not taken for a time-out.
        onTouchTakenKoma(nullptr);
        timingOut_ = false;
        // The pause becomes 0.18 s at normal speed and 0.09 s in a fast game, in place of 0.24 and
        // 0.12 s.
        step_ = speed_ * kStepAfterTimeOut;
        return true;
    }
    return false;
}

// Closes the turn, lays open the opponents' boxes and hands, has the game score the round, then
// starts the moves to the result places. The ended_ flag lets this happen once per layer.
void CxUiMahoLayer::endRound() {
    if (!round_ || ended_) return;
    ended_ = true;
    turnRunning_ = false;
    // Has to follow the two flags above: isHumanTurnOpen() reads them, and the highlight is hidden
    // only when it answers false.
    keys_->refresh();
    for (uint32_t seat = firstOpponent_; seat <= lastOpponent_ && seat < kSeats; ++seat) {
        CxUiBoxNode* node = boxNodes_[seat];
        if (!node) continue;
        node->getBox()->setOpen(true);
        node->getBox()->createBoxKomas(round_->getPlayer(seat).box);
        node->getHandView()->setVisible(true);
        updateHand(seat);
    }
    if (timer_) timer_->show(false);

    // Scoring comes before the recorder is told and before the winner is read from the result
    // below.
    game_->endRound();
    if (recorder_) recorder_->onRoundEnded();

    for (CxUiBoxNode* node : boxNodes_)
        if (node)
            node->runActionOfMovePlayer(
                kResultMove, CxUiMahoSeatLayout::toScreen(CxUiMahoSeatLayout::get(node->getSeat()).result));
    if (boxNodes_[0])
        boxNodes_[0]->runAction(
            eng::EaseInOut::create(eng::ScaleTo::create(kResultMove, kResultScale), kResultEaseRate));

    const int32_t winner = round_->getResult().winner;
    // A negative winner, or one without a seat node, gets no crown.
    if (winner >= 0 && static_cast<uint32_t>(winner) < kSeats && boxNodes_[winner]) {
        CxUiBoxNode* crowned = boxNodes_[winner];
        scheduleOnce([crowned](float) { crowned->createCrown1st(); }, kCrownAfter, "maho_end_round_crown1st");
    }
    // Sent when the moves have just begun; they run for another second, and the crown appears
    // after five.
    if (onEndRound_) onEndRound_();
}

void CxUiMahoLayer::setScreenShotMode(bool on) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    for (CxUiBoxNode* node : boxNodes_) {
        if (!node) continue;
        const CxUiMahoSeatLayout& layout = CxUiMahoSeatLayout::get(node->getSeat());
        // A move still under way would carry the seat off its place again.
        node->stopActionByTag(CxUiBoxNode::kMoveActionTag);
        if (on) {
            // The human player's seat ignores its own result x and stands on the centre line; the
            // others keep theirs as an offset from the centre.
            const float x = node->getSeat() == 0 ? 0.0f : layout.result.x;
            node->setPosition(screen->getActiveCenterX() + x, screen->getActiveCenterY() + layout.result.y);
        } else {
            node->setPosition(CxUiMahoSeatLayout::toScreen(layout.result));
        }
    }
}

// The round is tested first because the later checks use it. A running turn is not enough: while
// the box is disabled the answer is false.
bool CxUiMahoLayer::isHumanTurnOpen() const {
    return round_ && !ended_ && turnRunning_ && round_->getTurn() == 0 && boxNodes_[0] &&
           boxNodes_[0]->getBox()->isEnabled();
}

eng::Vec2 CxUiMahoLayer::getCellWorldPosition(const CxMahoPos& pos) const {
    if (!boxNodes_[0]) return eng::Vec2::ZERO;
    const CxUiMahoBox* box = boxNodes_[0]->getBox();
    const CxUiMahoKomaMenuItem* item = box->getCell(pos);
    // The item's own position is used when the cell has one, otherwise the cell's resting place.
    // Converting through the box takes in the seat's present position, sway and scale, so the
    // result holds only for the moment of the call.
    return box->convertToWorldSpace(item ? item->getPosition() : CxUiMahoBox::getKomaPosition(pos));
}

eng::Vec2 CxUiMahoLayer::getTakenKomaWorldPosition() const {
    if (!boxNodes_[0]) return eng::Vec2::ZERO;
    const CxUiMahoBox* box = boxNodes_[0]->getBox();
    const CxUiMahoKomaMenuItem* taken = box->getTaken();
    return box->convertToWorldSpace(taken ? taken->getPosition() : CxUiMahoSeatLayout::get(0).takenKoma);
}
