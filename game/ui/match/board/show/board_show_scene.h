// The scene of the board's gallery pages: a round of a seeded game played on the real board, run
// quickly up to the page's moment and shown from there, again every cycle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "game/app/start/ui_common_scene.h"
#include "game/match/maho_koma.h"

class CxGameEntity;
class CxMahoGame;
class CxMahoPlayerAi;
class CxUiMahoLayer;

namespace CxMahoSeedSource {
class ScopedSequence;
}  // namespace CxMahoSeedSource

namespace eng {
class Label;
}  // namespace eng

/// A page. Each cycle starts a new game in the room on a progress of the page's own, from the
/// page's fixed seeds, and adds a board for its first round as the match scene does (the scene's
/// clock call every frame). Until the page's moment comes, the round runs unseen and silent: its
/// frames' steps (the scheduler, then the actions, 1/60 s each) run before the first frame of
/// the cycle is drawn, so the page opens on that moment and any run shows the same. From there it plays at
/// its own pace; the next cycle begins `cycle` seconds later (never with 0). The human seat is played through
/// the same touches and keys a player uses, or left alone. A tap on the page does what a tap on the board
/// does.
class CxUiBoardShowScene : public CxUiCommonScene {
  public:
    /// How the human seat plays.
    enum class Human {
        kFighter,  ///< taps the cell the room's first fighter would exchange, or the taken koma
        kKeys,     ///< walks the highlight with the arrows, then presses Return
        kIdle,     ///< never moves (its clock runs out in a timed room)
    };
    using Moment = std::function<bool(const CxUiBoardShowScene&)>;
    struct Setup {
        std::string caption;
        uint32_t roomId = 1;
        bool fastGame = false;
        Human human = Human::kFighter;
        /// Seconds the human seat waits in its open turn before it moves.
        float humanHold = 0.8f;
        /// Run unseen until this holds (none: from the start).
        Moment moment;
        float cycle = 0;
        long rulesSeed = 4242;
        uint32_t decisionSeed = 77;
        uint32_t visualSeed = 20250101;
    };
    enum Z : int { kZBack = 1, kZBoard = 3, kZOverDecor = 7, kZCaption = 20 };
    /// The most frames run unseen before the page gives up waiting for its moment.
    static constexpr int kFramesAtMost = 60 * 600;

    static CxUiBoardShowScene* create(Setup setup);
    using CxUiCommonScene::init;
    bool init(Setup setup);
    ~CxUiBoardShowScene() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    CxUiMahoLayer* getLayer() const { return layer_; }
    CxMahoGame* getGame() const { return game_.get(); }
    /// Turns ended, declarations and time-outs of the running cycle.
    int getTurns() const { return turns_; }
    int getDeclarations() const { return declarations_; }
    int getTimeOuts() const { return timeOuts_; }
    /// Whether the page's moment has come (always, without one).
    bool isAtMoment() const { return !fastForward_; }
    /// Once a frame, before its updates: builds the next cycle when it is due, and runs the round
    /// unseen up to its moment.
    void onFrameHook();

  private:
    void rebuild();
    void runUnseen();
    void reachMoment();
    void onHumanTurn();
    void playHuman();
    void tapAt(const eng::Vec2& world);
    /// The readouts: what the last step was, and the last declaration, time-out or end.
    void setState(const std::string& text);
    void setEvent(const std::string& text);

    Setup setup_;
    std::unique_ptr<CxGameEntity> progress_;
    std::unique_ptr<CxMahoSeedSource::ScopedSequence> decisions_;
    eng::RefPtr<CxMahoGame> game_;
    eng::RefPtr<CxMahoPlayerAi> fighter_;
    CxUiMahoLayer* layer_ = nullptr;  // a child
    eng::Label* state_ = nullptr;     // a child
    eng::Label* event_ = nullptr;     // a child
    int turns_ = 0;
    int declarations_ = 0;
    int timeOuts_ = 0;
    int unseenFrames_ = 0;
    bool fastForward_ = false;
    bool rebuildPending_ = false;
    bool started_ = false;
};
