// Autoplay: a player's whole games made by the program through the same touches a player makes,
// from the title's map through every round and result to the award and back, for watching and
// for whole-game tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/base/geometry.h"
#include "engine/core/ref.h"

class CxMahoPlayerAi;
class CxUiAwardScene;
class CxUiMahoScene;
class CxUiTitleScene;
class CxUiWindowPopup;

namespace eng {
class Node;
class Scene;
}  // namespace eng

/// One per process (`ref`), stepped every frame by the director's scheduler once started. It acts
/// only when the screen would take a player's touch, and only on a button that has stood still
/// for a frame (popups shown, slides over): on the title the gates towards the room's area, the
/// room's button and the room popup's start (the room of the options, else the current room when
/// the wallet pays it, else the first room it pays); in the match the human player's open turn on
/// the board (a cell of the box or the taken koma), the declaration buttons of the menu and "yes"
/// in their query, the guide book's close and the guide's OK, and "next" on every result once it
/// works; OK on the award. Other popups of the title (a question) are answered "no" or closed.
/// Every touch is a press and, a frame later, a release at a node's place on screen, so the
/// screen's own handlers do the work and the game is recorded and booked as a player's.
///
/// Modes: `kFighter` moves and declares as a computer player of the room (`thinkSwap` and
/// `thinkDeclare` of a fighter of the room, through the rules); `kRandom` picks the taken koma or
/// one of the nine cells uniformly from a generator seeded with the options' seed; `kFirst` always
/// takes cell 0. With a number of games it ends the run once it has played them (back on the title).
class CxAutoplay {
  public:
    enum class Mode { kOff, kFighter, kRandom, kFirst };
    struct Options {
        Mode mode = Mode::kOff;
        /// The room of the games started from the hub (0: the player's current room).
        uint32_t roomId = 0;
        /// Games to play before the run ends (0: no limit).
        int games = 0;
        /// The random mode's generator.
        uint32_t seed = 1;
    };
    /// What a finished run calls (the application's end); by default the director ends.
    using Finished = std::function<void()>;
    /// The pause after the screen allows a touch before autoplay makes it, as a quick player's.
    static constexpr float kThink = 0.1f;
    /// The touch's id (the mouse's is 0).
    static constexpr int kTouchId = 1;
    /// How long the title may stay without a game starting before autoplay gives up (seconds).
    static constexpr float kTitlePatience = 20.0f;

    static CxAutoplay* ref();

    /// Starts (or switches) autoplay with these options; `kOff` stops it.
    void start(const Options& options);
    /// Changes only the mode (a running count of games stays).
    void setMode(Mode mode);
    void stop();
    Mode getMode() const { return options_.mode; }
    const Options& getOptions() const { return options_; }
    /// Games whose award autoplay left with OK.
    int getGamesPlayed() const { return gamesPlayed_; }
    /// Touches made so far.
    int getTouches() const { return touches_; }
    /// The reason autoplay stopped on its own ("" while it runs or after `stop`).
    const std::string& getProblem() const { return problem_; }
    void setFinished(Finished finished) { finished_ = std::move(finished); }

    /// The mode a word names ("off", "fighter", "random", "first").
    static std::optional<Mode> modeFromName(const std::string& name);
    static const char* nameOf(Mode mode);

    /// One frame of autoplay.
    void update(float dt);

  private:
    CxAutoplay() = default;
    void onTitle(CxUiTitleScene* title);
    /// The room popup's start, or the answer to any other popup of the title.
    void onTitlePopup(CxUiWindowPopup* popup, uint32_t roomId);
    void onMatch(CxUiMahoScene* scene);
    void onAward(CxUiAwardScene* award);
    void playTurn(CxUiMahoScene* scene);
    /// The room the next game is played in: the options' room, else one the wallet pays (the
    /// current room first); 0 when none can start.
    uint32_t chooseRoom() const;
    /// Presses at a node's centre (it is released next frame) once the node stood at the same
    /// place in the frame before; false while it moves or for none.
    bool touchNode(const eng::Node* node);
    void touchAt(const eng::Vec2& point);
    void finish(const std::string& problem);

    Options options_;
    Finished finished_;
    std::mt19937 random_;
    eng::RefPtr<CxMahoPlayerAi> fighter_;
    uint32_t fighterRoom_ = 0;
    std::optional<eng::Vec2> pendingRelease_;
    float wait_ = 0;
    float titleTime_ = 0;
    /// The node last aimed at and its place then (a touch waits until both repeat).
    const eng::Node* aimed_ = nullptr;
    eng::Vec2 aimedAt_;
    int gamesPlayed_ = 0;
    int touches_ = 0;
    bool scheduled_ = false;
    /// The turn whose declaration was settled (the stock's size at that turn), so each turn asks once.
    long declaredTurn_ = -1;
    /// The declaration button the turn still has to press (-1: none).
    int declareTag_ = -1;
    std::string problem_;
};
