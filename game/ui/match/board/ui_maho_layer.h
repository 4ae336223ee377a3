// The board of one round: introduces the players, throws the stock, deals, moves the seats into
// play, runs the turns (the human player's touches and keys, the computer players' decisions) and
// shows the end of the round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/geometry.h"
#include "engine/core/ref.h"
#include "game/app/start/ui_common_layer.h"
#include "game/match/maho_koma.h"

class CxGameRecordWriter;
class CxMahoGame;
class CxMahoGameRound;
class CxUiBoxNode;
class CxUiMahoBoardKeys;
class CxUiMahoStack;
class CxUiMahoTimer;

/// The match scene makes a new one for every round with `create(game)`, binds its notifications,
/// optionally gives it a record writer, and adds it; once it is in the running scene it plays the
/// round by itself. Every rule is the game's and the round's: the layer calls them in a fixed
/// order and animates what they did.
///
/// Steps are one-shot callbacks on the layer under the keys "maho_enter_transition",
/// "maho_action_fade_in_players", "maho_action_move_players", "maho_show_koma_stack",
/// "maho_start_round", "maho_action_locate", "maho_started_round", "maho_first_turn" and
/// "maho_end_round_crown1st", and the action sequences of the turns (tag `kTurnActionTag`).
class CxUiMahoLayer : public CxUiCommonLayer {
  public:
    using Notice = std::function<void()>;
    using IntNotice = std::function<void(int)>;

    /// Z orders in the layer (the seats use the seat table's).
    enum Z : int { kZStack = 2, kZStackStanding = 20, kZDiscard = 21, kZTimer = 24 };
    /// No seat (the opponents' range before the players are shown).
    static constexpr uint32_t kNone = static_cast<uint32_t>(-1);
    /// Tag of the running turn's sequence.
    static constexpr int kTurnActionTag = 0x4D54524E;

    // --- Timings (seconds) -------------------------------------------------------------------
    static constexpr float kSpeedNormal = 1.0f;
    static constexpr float kSpeedFast = 0.5f;
    /// The pause between turn steps is the speed times this; after a time-out of the human player
    /// times `kStepAfterTimeOut`.
    static constexpr float kStep = 0.24f;
    static constexpr float kStepAfterTimeOut = 0.18f;
    /// The introduction (times the speed, or at once in later rounds and with fast game).
    static constexpr float kFadeInAt = 0.1f, kFadeInTime = 0.2f;
    static constexpr float kMoveAt = 0.8f, kMoveTime = 0.2f;
    static constexpr float kStockAt = 1.1f;
    static constexpr float kEnterDelay = 0.1f;
    /// The deal: one koma every `kDealDelay`, each flying `kDealFlight`; the locate follows
    /// `kDealTail` after the last one leaves.
    static constexpr float kDealDelay = 0.04f;
    static constexpr float kDealFlight = 0.7f;
    static constexpr float kDealTail = 0.1f;
    static constexpr float kFirstTurnAfter = 0.8f;
    /// A computer turn waits the step plus up to `kThinkJitter` steps; a declaration adds
    /// `kDeclarePause`.
    static constexpr float kThinkJitter = 1.2f;
    static constexpr float kDeclarePause = 3.0f;
    static constexpr float kPutTime = 0.4f;
    static constexpr float kDropSelfTime = 0.3f;
    static constexpr float kResultMove = 1.0f;
    static constexpr float kResultScale = 0.75f;
    static constexpr float kCrownAfter = 5.0f;
    /// The stock: thrown in 4 steps, stood up as 10 views.
    static constexpr unsigned kStockSteps = 4;
    static constexpr unsigned kStandingViews = 10;
    static constexpr size_t kFullStock = 180;

    /// A board for the current game (retained); none without a game.
    static CxUiMahoLayer* create(CxMahoGame* game);
    using CxUiCommonLayer::init;
    bool init() override;
    ~CxUiMahoLayer() override;
    /// Starts the round's show 0.1 s after the layer has entered the running scene (once).
    void onEnterTransitionDidFinish() override;

    // --- Notifications (each called only when bound) -----------------------------------------
    /// A koma was taken from the stock.
    void setTakenKomaCallback(Notice callback) { onTakenKoma_ = std::move(callback); }
    /// The deal is over and the seats move into play.
    void setStartedRoundCallback(Notice callback) { onStartedRound_ = std::move(callback); }
    /// The round was scored and the seats move to their result places.
    void setEndRoundCallback(Notice callback) { onEndRound_ = std::move(callback); }
    /// A turn started (the human player's: the box now answers touches).
    void setStartTurnCallback(Notice callback) { onStartTurn_ = std::move(callback); }
    /// A turn ended: 1 when it put a koma into the box, 0 when it dropped it.
    void setEndTurnCallback(IntNotice callback) { onEndTurn_ = std::move(callback); }
    /// A computer player (its seat) declared.
    void setDeclareCallback(IntNotice callback) { onDeclare_ = std::move(callback); }

    /// The writer told of every step of the round as the layer calls the rules (round started,
    /// dealt, each turn, each computer declaration, round ended); none records nothing. The
    /// writer must outlive the layer. The game's start and end, and the human player's
    /// declarations (made by the scene), are the scene's to tell.
    void setRecorder(CxGameRecordWriter* recorder) { recorder_ = recorder; }
    CxGameRecordWriter* getRecorder() const { return recorder_; }

    // --- The opening, in this order ----------------------------------------------------------
    void runShowPlayers();
    void createKomaBoxes();
    void runShowKomaStack();
    void startRound();
    void runActionOfDealKomas();
    void runActionOfLocate();
    void startedRound();

    // --- The turn cycle ----------------------------------------------------------------------
    /// Ends the round when the stock is empty; otherwise passes the turn on (unless
    /// `keepPlayer`) and plays the turn seat's turn.
    void turnAround(bool keepPlayer);
    void takeKoma();
    void invokeStartTurn();
    void invokeEndTurn(int put);

    // --- The human player's two touches (also reached by keys) -------------------------------
    /// A koma of the human player's box was touched: it is exchanged with the taken koma.
    void onTouchBoxKoma(eng::Ref* item);
    /// The taken koma was touched: it is dropped.
    void onTouchTakenKoma(eng::Ref* sender);

    void swapBoxKomaSelf(const CxMahoPos& cell);
    void dropKomaSelf();
    void swapBoxKomaOpponent(const CxMahoPos& cell, bool put);
    void dropKomaOpponent();
    /// The computer turn seat's move and declaration; true when it declared.
    bool judgeOpponent();

    void updateHand(unsigned seat);
    void updateBoxState(unsigned seat);

    /// Called by the scene every frame: runs the turn clock of a timed round and drops the taken
    /// koma for the human player whose time has run out (true then: the scene shows the
    /// message). False without a round or in an untimed one.
    bool updateTime(float dt);

    void endRound();
    /// On: every seat at its result place counted from the screen's centre (the human's
    /// centred); off: back to the scaled result places.
    void setScreenShotMode(bool on);

    // --- Read-only queries (the seam for tools that play through real touches) ---------------
    /// True while the human player's turn is open: its turn is running and its box answers
    /// touches. A touch or key does something on the board only then.
    bool isHumanTurnOpen() const;
    /// The centre of a cell of the human player's box, in world (design) units, where a touch
    /// hits that koma now (the box sways slowly); (0, 0) before the seats exist.
    eng::Vec2 getCellWorldPosition(const CxMahoPos& pos) const;
    /// The centre of the human player's taken koma in world units (its resting place when none
    /// is shown); (0, 0) before the seats exist.
    eng::Vec2 getTakenKomaWorldPosition() const;

    CxMahoGame* getGame() const { return game_.get(); }
    CxMahoGameRound* getRound() const { return round_.get(); }
    CxUiBoxNode* getBoxNode(unsigned seat) const { return seat < kSeats ? boxNodes_[seat] : nullptr; }
    CxUiMahoStack* getStack() const { return stack_; }
    CxUiMahoTimer* getTimer() const { return timer_; }
    CxUiMahoBoardKeys* getKeys() const { return keys_.get(); }
    uint32_t getFirstOpponent() const { return firstOpponent_; }
    uint32_t getLastOpponent() const { return lastOpponent_; }
    bool isTurnRunning() const { return turnRunning_; }
    bool isRoundEnded() const { return ended_; }
    float getSpeed() const { return speed_; }
    float getStep() const { return step_; }

    /// Whether a computer player's drop is shown as a put: a uniform draw of the engine's random
    /// numbers not above the share of the stock still left (0.8 with 144 of 180 left).
    static bool drawFeint(size_t stockLeft);
    /// Where discards fly (off screen, lower right), where the taken koma leaves the standing
    /// stock, and where the stock stands (all world points).
    static eng::Vec2 getDiscardPoint();
    static eng::Vec2 getStockTop();
    static eng::Vec2 getStandingPlace();

  private:
    static constexpr unsigned kSeats = 4;

    void setHumanBoxEnabled(bool enabled);
    void runHumanTurn();
    void runComputerTurn();
    void dropKomaSelf(bool timeout);

    eng::RefPtr<CxMahoGame> game_;
    eng::RefPtr<CxMahoGameRound> round_;
    CxGameRecordWriter* recorder_ = nullptr;
    uint32_t firstOpponent_ = kNone;
    uint32_t lastOpponent_ = kNone;
    // Children (owned by the node tree).
    CxUiMahoTimer* timer_ = nullptr;
    CxUiMahoStack* stack_ = nullptr;
    CxUiBoxNode* boxNodes_[kSeats] = {};
    std::unique_ptr<CxUiMahoBoardKeys> keys_;

    Notice onTakenKoma_;
    Notice onStartedRound_;
    Notice onEndRound_;
    Notice onStartTurn_;
    IntNotice onEndTurn_;
    IntNotice onDeclare_;

    bool turnRunning_ = false;
    bool entered_ = false;
    bool ended_ = false;
    bool timingOut_ = false;  ///< the drop under way is the one the human's clock forced
    float speed_ = kSpeedNormal;
    float step_ = kSpeedNormal * kStep;
};
