// The gallery's table: players and a round from the rules, and the board's steps on the views.
#include "game/ui/match/table/show/table_show_table.h"

#include "engine/scene/action_ease.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/player/ui_maho_player.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_dish.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"
#include "game/ui/match/table/ui_maho_stack.h"

namespace {

// The computer players' plans come from this decision seed.
constexpr uint32_t kDealDecisionSeed = 77;
constexpr unsigned kStockSteps = 4;
const eng::Vec2 kStockOffset(0, 20);
constexpr unsigned kStandingViews = 10;
// The end of the round: seats move in 1 s, the human's shrinks to 0.75; the crown after 5 s.
constexpr float kResultMove = 1.0f;
constexpr float kResultScale = 0.75f;
constexpr float kCrownAfter = 5.0f;

const CxUiMahoSeatLayout& layoutOf(uint32_t seat) {
    return CxUiMahoSeatLayout::get(seat);
}

// The offset is 57 below the active centre in total (10 - 67), the same spot the restack page
// stands its pile on.
eng::Vec2 standingPlace() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveLeft() + 25, screen->getActiveCenterY() + 10 - 67);
}

}  // namespace

// Hands the new table to the layer as its user object: the layer's hold replaces the reference
// from `new`, so the returned pointer is borrowed and good while the layer keeps it. A null layer
// or an unknown room gives nullptr, which callers have to check.
CxUiTableShowTable* CxUiTableShowTable::attach(eng::Layer* layer, uint32_t roomId) {
    auto* table = new CxUiTableShowTable();
    if (!table->init(layer, roomId)) {
        delete table;
        return nullptr;
    }
    layer->setUserObject(table);
    table->release();
    return table;
}

bool CxUiTableShowTable::init(eng::Layer* layer, uint32_t roomId) {
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    if (!layer || !room) return false;
    layer_ = layer;
    roomId_ = roomId;

    // As the game does: the computer seats plan and are dealt first, then the human.
    CxMahoSeedSource::ScopedSequence decisions(kDealDecisionSeed);
    // The human's player is made first but dealt last.
    players_[0] = CxMahoPlayer::create();
    players_[0]->setup(0, "");
    for (uint32_t seat = 1; seat < kSeats; ++seat) {
        CxMahoPlayerAi* computer = CxMahoPlayerAi::create();
        // The human has no entry in the room's fighters, so the index is shifted by one: seat 1
        // plays `fighters[0]`, seat 2 `fighters[1]`.
        computer->setup(static_cast<int32_t>(seat), room->fighters[seat - 1]);
        players_[seat] = computer;
    }
    round_ = CxMahoGameRound::create();
    // The round has to start before any deal, since each computer picks its hand from the round's
    // stock. Every deal changes what the next seat can pick from, so the seat order is part of the
    // seeded result.
    round_->startRound(kSeats, 0, room->turnTime);
    for (uint32_t seat = 1; seat < kSeats; ++seat)
        round_->dealKoma(seat, players_[seat]->selectHand(round_->getStock(), 0));
    round_->dealKoma(0);

    // The views are children of the layer; `seats_` is for reaching them by seat number.
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        CxUiBoxNode* node = CxUiBoxNode::create();
        node->setup(roomId, players_[seat].get());
        node->setName("seat" + std::to_string(seat));
        layer->addChild(node, layoutOf(seat).z);
        seats_[seat] = node;
    }
    // The human's box answers touches (nothing happens in the gallery) and so looks disabled
    // while it waits, as in a match.
    seats_[0]->getBox()->setKomaTouchCallback([](eng::Ref*) {});
    return true;
}

// The point a taken koma sets out from, 30 right of and 85 above the place where the pile is stood
// up.
eng::Vec2 CxUiTableShowTable::getStockTop() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveLeft() + 55, screen->getActiveCenterY() + 28);
}

eng::Vec2 CxUiTableShowTable::getDiscardPoint() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getWinWidth() + 80, screen->getActiveBottom() - 100);
}

// Makes the stack on the first call and returns that same one afterwards, so position, scale and
// pace are settled once.
CxUiMahoStack* CxUiTableShowTable::addStack() {
    if (stack_) return stack_;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    stack_ = CxUiMahoStack::create();
    stack_->setPosition(screen->getActiveCenterX(), screen->getActiveCenterY() - 10);
    stack_->setScale(0.5f);
    stack_->setName("stack");
    layer_->addChild(stack_, kZStack);
    return stack_;
}

CxUiMahoDish* CxUiTableShowTable::addDish() {
    if (dish_) return dish_;
    dish_ = CxUiMahoDish::create();
    dish_->setName("dish");
    layer_->addChild(dish_, kZDish);
    return dish_;
}

// Both views read the round's current state, so call this after the round has changed the human's
// box.
void CxUiTableShowTable::updateHuman() {
    seats_[0]->getHandView()->setHandList(round_->getHandList(0));
    seats_[0]->setBoxState(round_->getBoxState(0));
}

// Puts the seats straight at their playing places, without a move. Seats may have no portrait,
// hence the check.
void CxUiTableShowTable::placePlaying() {
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        CxUiBoxNode* node = seats_[seat];
        node->getBox()->createBoxKomas(round_->getPlayer(seat).box);
        node->setPosition(CxUiMahoSeatLayout::toScreen(layoutOf(seat).playing));
        if (node->getPortrait()) node->getPortrait()->setOpacity(255);
        node->runActionOfSway(layoutOf(seat).sway);
    }
    seats_[0]->getHandView()->setVisible(true);
    updateHuman();
}

// The round is ended first because the winner is read from its result below. The seats glide from
// wherever they stand, so the result page calls `placePlaying()` beforehand.
void CxUiTableShowTable::placeResult() {
    round_->endRound();
    for (uint32_t seat = 0; seat < kSeats; ++seat) {
        CxUiBoxNode* node = seats_[seat];
        // Opened before the koma are made again, so that they are built for an open box.
        node->getBox()->setOpen(true);
        node->getBox()->createBoxKomas(round_->getPlayer(seat).box);
        node->getHandView()->setVisible(true);
        node->getHandView()->setHandList(round_->getHandList(seat));
        if (node->getPortrait()) node->getPortrait()->setOpacity(255);
        node->runActionOfMovePlayer(kResultMove, CxUiMahoSeatLayout::toScreen(layoutOf(seat).result));
        node->runActionOfSway(layoutOf(seat).sway);
    }
    seats_[0]->setBoxState(round_->getBoxState(0));
    // Takes as long as the seat's move, so shrinking and moving end together.
    seats_[0]->runAction(eng::EaseInOut::create(eng::ScaleTo::create(kResultMove, kResultScale), 2.0f));
    const int32_t winner = round_->getResult().winner;
    // A winner outside the seats, such as a negative number, leaves the round without a crown.
    if (winner >= 0 && winner < static_cast<int32_t>(kSeats)) {
        CxUiBoxNode* crowned = seats_[winner];
        layer_->scheduleOnce([crowned](float) { crowned->createCrown1st(); }, kCrownAfter,
                             "maho_end_round_crown1st");
    }
}

void CxUiTableShowTable::runStandingStock() {
    // Thrown at the fast game's pace, then stood up at once: the stock as it stands in play.
    CxGameEntity* progress = CxGameEntity::ref();
    // The setting belongs to the shared game progress, so it is changed just while the stack is
    // made and then put back. If the stack already exists, `addStack()` makes nothing and its pace
    // stays as it was.
    const int32_t fast = progress->enabled_fast_game;
    progress->enabled_fast_game = 1;
    addStack();
    progress->enabled_fast_game = fast;
    const float thrown = stack_->createKomas(kStockSteps, kStockOffset, static_cast<int>(roomId_));
    // Waits for the time `createKomas()` returned, when the throw is over. The timer sits on the
    // layer that also holds this table.
    layer_->scheduleOnce(
        [this](float) {
            // Nine koma for each seat's box leave the pile while it still lies flat, as the round
            // has already dealt them; standing it up comes after.
            for (unsigned i = 0; i < 9 * kSeats; ++i) stack_->takeKomaOnFlat();
            stack_->setLocalZOrder(kZStackStanding);
            stack_->transformVertical(kStandingViews, standingPlace());
        },
        thrown, "maho_action_locate");
}

// One take for the seat whose turn it is; an empty stock leaves everything as it is. The round
// moves first, and the views then show its taken koma and remaining count.
void CxUiTableShowTable::takeKoma() {
    if (round_->getStock().empty()) return;
    const uint32_t seat = round_->getTurn();
    round_->takeKoma();
    CxUiMahoBox* box = seats_[seat]->getBox();
    box->createTakenKoma(round_->getTaken(), layoutOf(seat).takenKoma, [](eng::Ref*) {});
    box->runActionOfTakeKoma(getStockTop(), kStep);
    // Read after the take, so pile and dish both show the count without the taken koma.
    const unsigned left = static_cast<unsigned>(round_->getStock().size());
    // Slightly shorter than the koma's own flight, so the pile has settled before the step ends.
    // Pages without a stack or dish skip these updates.
    if (stack_) stack_->takeKomaOnVertical(left, 0.95f * kStep);
    if (dish_) dish_->setKomaRemain(left);
    CxHelperFx::playSoundOfOneKomaTurn();
    // The human's box is enabled on the human's own take and disabled on a computer's.
    seats_[0]->getBox()->setEnabled(seat == 0);
}
