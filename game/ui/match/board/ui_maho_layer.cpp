// The board's life and the opening of a round: the players introduced, the stock thrown, the round
// started in the game, the deal, and the seats moving into play.
#include "game/ui/match/board/ui_maho_layer.h"

#include <string>

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "framework/app/screen/screen_utils.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_player.h"
#include "game/progress/maho_game.h"
#include "game/record/game_record_writer.h"
#include "game/ui/match/board/ui_maho_board_keys.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/menu/ui_maho_speed.h"
#include "game/ui/match/menu/ui_maho_timer.h"
#include "game/ui/match/table/ui_box_node.h"
#include "game/ui/match/table/ui_maho_box.h"
#include "game/ui/match/table/ui_maho_hand.h"
#include "game/ui/match/table/ui_maho_koma.h"
#include "game/ui/match/table/ui_maho_seat_layout.h"
#include "game/ui/match/table/ui_maho_stack.h"

namespace {

// The stock is thrown into the middle of the table at half size, its pile a little raised.
constexpr float kStackScale = 0.5f;
constexpr float kStackBelowCentre = 10;
const eng::Vec2 kStockOffset(0, 20);
// A dealt koma leaves from a little above its view in the flat pile.
constexpr float kDealRaise = 10;

const CxUiMahoSeatLayout& layoutOf(uint32_t seat) {
    return CxUiMahoSeatLayout::get(seat);
}

}  // namespace

// The game is stored before init() runs, since init() refuses a layer without one. A failed init
// deletes the layer at once, before it reaches the autorelease pool. On success the caller gets an
// autoreleased layer and has to add or retain it to keep it.
CxUiMahoLayer* CxUiMahoLayer::create(CxMahoGame* game) {
    if (!game) return nullptr;
    auto* layer = new CxUiMahoLayer();
    layer->game_ = game;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Defaulted here and not in the header, because the unique_ptr member needs the complete type of
// CxUiMahoBoardKeys to delete it, and the header only forward-declares that class.
CxUiMahoLayer::~CxUiMahoLayer() = default;

// Builds only what does not depend on the players: the speeds, the empty stock pile and the key
// handler. The seats come later in createKomaBoxes(), so until then every entry of boxNodes_ is
// null and the keys are not attached.
bool CxUiMahoLayer::init() {
    if (!CxUiCommonLayer::init() || !game_) return false;
    const bool fast = CxUiMahoSpeed::isFastGame();
    speed_ = fast ? kSpeedFast : kSpeedNormal;
    // A turn step is 1.0 * 0.24 = 0.24 s at normal speed and 0.5 * 0.24 = 0.12 s in a fast game.
    step_ = speed_ * kStep;

    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    stack_ = CxUiMahoStack::create();
    if (!stack_) return false;
    stack_->setPosition(screen->getActiveCenterX(), screen->getActiveCenterY() - kStackBelowCentre);
    stack_->setScale(kStackScale);
    stack_->setName("stack");
    addChild(stack_, kZStack);

    keys_ = std::make_unique<CxUiMahoBoardKeys>(this);
    return true;
}

void CxUiMahoLayer::onEnterTransitionDidFinish() {
    CxUiCommonLayer::onEnterTransitionDidFinish();
    // The flag stays set for the layer's life, so entering a scene again does not schedule a
    // second opening.
    if (entered_) return;
    entered_ = true;
    scheduleOnce([this](float) { runShowPlayers(); }, kEnterDelay, "maho_enter_transition");
}

eng::Vec2 CxUiMahoLayer::getDiscardPoint() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getWinWidth() + 80, screen->getActiveBottom() - 100);
}

eng::Vec2 CxUiMahoLayer::getStockTop() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveLeft() + 55, screen->getActiveCenterY() + 28);
}

eng::Vec2 CxUiMahoLayer::getStandingPlace() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveLeft() + 25, screen->getActiveCenterY() + 10 - 67);
}

// Sets the opponents' range, creates the seats and schedules the three opening steps, the last of
// which leads on to the stock and the round. Does nothing without players or when seat 0 already
// exists, so a repeated call cannot start a second opening.
void CxUiMahoLayer::runShowPlayers() {
    const uint32_t players = game_->getPlayerCount();
    if (players == 0 || boxNodes_[0]) return;
    firstOpponent_ = 1;
    // Seat 0 is the human player, so the opponents are seats 1 to players - 1. With four players
    // that is 1..3; with one player it is 1..0, and the loops over the range do not run.
    lastOpponent_ = players - 1;
    createKomaBoxes();

    // Only the first round of a game at normal speed plays the introduction.
    const float u = (CxUiMahoSpeed::isFastGame() || game_->getRoundNo() > 0) ? 0.0f : speed_;
    // All delays and durations scale with u. At 1.0 the opponents fade in from 0.1 to 0.3 s, move
    // from 0.8 to 1.0 s, and the stock follows at 1.1 s. At 0 the same three steps are scheduled
    // without delay.
    scheduleOnce(
        [this, u](float) {
            for (uint32_t seat = firstOpponent_; seat <= lastOpponent_; ++seat)
                if (boxNodes_[seat]) boxNodes_[seat]->runActionOfFadeInPlayer(kFadeInTime * u);
        },
        kFadeInAt * u, "maho_action_fade_in_players");
    scheduleOnce(
        [this, u](float) {
            for (uint32_t seat = firstOpponent_; seat <= lastOpponent_; ++seat)
                if (boxNodes_[seat])
                    boxNodes_[seat]->runActionOfMovePlayerAndName(
                        kMoveTime * u, CxUiMahoSeatLayout::toScreen(layoutOf(seat).shown));
        },
        kMoveAt * u, "maho_action_move_players");
    scheduleOnce([this](float) { runShowKomaStack(); }, kStockAt * u, "maho_show_koma_stack");
}

void CxUiMahoLayer::createKomaBoxes() {
    const uint32_t players = game_->getPlayerCount();
    for (uint32_t seat = 0; seat < players && seat < kSeats; ++seat) {
        // A seat that already has its node keeps it, so no second node is laid over the first.
        if (boxNodes_[seat]) continue;
        CxUiBoxNode* node = CxUiBoxNode::create();
        node->setup(game_->getRoomId(), game_->getPlayer(seat));
        node->setName("seat" + std::to_string(seat));
        addChild(node, layoutOf(seat).z);
        boxNodes_[seat] = node;
    }
    // Only the human player's box answers touches. The keys are attached here because they need
    // the seat to exist: the highlight is placed in it.
    if (boxNodes_[0]) {
        boxNodes_[0]->getBox()->setKomaTouchCallback([this](eng::Ref* item) { onTouchBoxKoma(item); });
        keys_->attach(boxNodes_[0]);
    }
}

void CxUiMahoLayer::runShowKomaStack() {
    // createKomas() returns the length of the throw, and the round starts when that time has
    // passed.
    const float d = stack_->createKomas(kStockSteps, kStockOffset, static_cast<int>(game_->getRoomId()));
    scheduleOnce([this](float) { startRound(); }, d, "maho_start_round");
}

// Starts the round in the game, deals by the rules and builds the views, then hands over to the
// deal animation. The rules are finished with the deal before anything flies, so the animation
// only shows a result that already stands. Does nothing when a round exists or the seats do not.
void CxUiMahoLayer::startRound() {
    if (round_ || !boxNodes_[0]) return;
    round_ = game_->startRound();
    if (!round_) return;
    if (recorder_) recorder_->onRoundStarted(*game_);

    // An untimed round gets no timer, so timer_ stays null and later code has to test it before
    // use.
    if (round_->getTurnTimeLimit() > 0) {
        timer_ = CxUiMahoTimer::create();
        timer_->setName("timer");
        addChild(timer_, kZTimer);
        timer_->show(true);
    }

    // The computer players choose their boxes from the stock first; the human is dealt the top
    // of what is left.
    for (uint32_t seat = firstOpponent_; seat <= lastOpponent_; ++seat)
        round_->dealKoma(seat, game_->getPlayer(seat)->selectHand(round_->getStock(), 0));
    round_->dealKoma(0);
    // Told only after every seat has been dealt, so the recorder finds the complete deal in the
    // round.
    if (recorder_) recorder_->onRoundDealt();

    // The box views must exist before runActionOfDealKomas(), which animates the komas of these
    // boxes cell by cell.
    boxNodes_[0]->getBox()->createBoxKomas(round_->getPlayer(0).box);
    boxNodes_[0]->getHandView()->setVisible(true);
    for (uint32_t seat = firstOpponent_; seat <= lastOpponent_; ++seat)
        boxNodes_[seat]->getBox()->createBoxKomas(round_->getPlayer(seat).box);
    runActionOfDealKomas();
}

// Schedules the whole deal in one go. Every start point is worked out now, while the pile is still
// complete; the pile loses its views later, in the delayed callbacks. Taking a view inside this
// loop would shift the count from the top for the komas after it.
void CxUiMahoLayer::runActionOfDealKomas() {
    const uint32_t players = game_->getPlayerCount();
    for (uint32_t seat = 0; seat < players && seat < kSeats; ++seat) {
        CxUiMahoBox* box = boxNodes_[seat]->getBox();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The place in the deal order serves twice: it picks the view the koma seems to
                // come from and sets its start, so k = 10 leaves after 10 * 0.04 = 0.4 s.
                const unsigned k = CxUiMahoSeatLayout::getDealOrder(seat, row, column, players);
                // The view k-th from the top of the flat pile, as the pile lies before the deal.
                const CxUiMahoKoma* view = stack_->getKomaFromTop(k);
                const eng::Vec2 from =
                    (view ? view->getParent()->convertToWorldSpace(view->getPosition())
                          : stack_->getParent()->convertToWorldSpace(stack_->getPosition())) +
                    eng::Vec2(0, kDealRaise);
                const float delay = kDealDelay * static_cast<float>(k);
                box->runActionOfDealKoma(CxUiMahoSeatLayout::getDealCell(seat, row, column), from, delay,
                                         kDealFlight);
                // The top view leaves the pile as its koma is dealt.
                runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create([this] {
                                                    stack_->takeKomaOnFlat();
                                                    CxHelperFx::playSoundOfOneKomaAll();
                                                })));
            }
        }
    }
    // Nine komas per player: with four players 36 * 0.04 + 0.1 = 1.54 s. The 0.7 s flight is not
    // part of this sum, so the last komas can still be in the air when the seats begin to move.
    scheduleOnce([this](float) { runActionOfLocate(); },
                 kDealDelay * 9.0f * static_cast<float>(players) + kDealTail, "maho_action_locate");
}

void CxUiMahoLayer::runActionOfLocate() {
    if (onStartedRound_) onStartedRound_();
    stack_->setLocalZOrder(kZStackStanding);
    // The time the stock takes to stand up also times the seats' moves and the call of
    // startedRound(), so all of them end together.
    const float e = stack_->transformVertical(kStandingViews, getStandingPlace());
    for (CxUiBoxNode* node : boxNodes_)
        if (node)
            node->runActionOfMovePlayer(e, CxUiMahoSeatLayout::toScreen(layoutOf(node->getSeat()).playing));
    scheduleOnce([this](float) { startedRound(); }, e, "maho_started_round");
}

// The sway begins only here, after the moves to the playing places have had their time. Only seat
// 0 has its hand and box state filled in now; the opponents' hands are set in endRound().
void CxUiMahoLayer::startedRound() {
    for (CxUiBoxNode* node : boxNodes_)
        if (node) node->runActionOfSway(layoutOf(node->getSeat()).sway);
    updateHand(0);
    updateBoxState(0);
    // Passing true keeps the turn with the seat the round already names, where false would pass it
    // on before anyone had played. The 0.8 s wait is the same at both speeds.
    scheduleOnce([this](float) { turnAround(true); }, kFirstTurnAfter, "maho_first_turn");
}

// Copies the round's current hand list for the seat into its view, so it has to be called again
// after the box changes. Without a round, or for a seat that has no node, it does nothing.
void CxUiMahoLayer::updateHand(unsigned seat) {
    if (!round_ || seat >= kSeats || !boxNodes_[seat]) return;
    boxNodes_[seat]->getHandView()->setHandList(round_->getHandList(seat));
}

void CxUiMahoLayer::updateBoxState(unsigned seat) {
    if (!round_ || seat >= kSeats || !boxNodes_[seat]) return;
    boxNodes_[seat]->setBoxState(round_->getBoxState(seat));
}
