// The match scene's gallery pages: a seeded game in a room on the real scene, run unseen up to
// the page's moment with the human seat played by touches, then left to the viewer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/node.h"
#include "game/match/maho_seed_source.h"

class CxUiMahoScene;

/// A node in the match scene that, from the frame after the scene runs, steps the game's time
/// without drawing (in the main loop's frame hooks, outside every event's delivery) until the
/// page's moment: the human seat's open turns are played with a tap on the taken koma, or on the
/// cell the room's first fighter would exchange; every result goes on with "next". At the moment
/// (and `after` seconds more) `atMoment` runs once (opening a popup, say) and the driver stops: from then on
/// the screen is the viewer's to play.
class CxUiMahoSceneShowDriver : public eng::Node {
  public:
    /// Frames the unseen run takes at most (ten minutes of play).
    static constexpr int kFramesAtMost = 60 * 600;
    struct Setup {
        uint32_t roomId = 1;
        /// The 48-bit draws and the computer players' decisions.
        long seed = 7;
        std::function<bool(CxUiMahoScene&)> moment;
        std::function<void(CxUiMahoScene&)> atMoment;
        /// Seconds the unseen run goes on past the moment (before `atMoment`).
        float after = 0;
    };

    /// The page's scene: a match scene whose game is started in the room (the demonstration
    /// progress pays it), with its driver; none when the game does not start.
    static CxUiMahoScene* createPage(Setup setup);

    void onEnter() override;
    void onExit() override;
    /// One frame hook: the unseen run while the scene is the running one.
    void onFrameHook();
    bool isDone() const { return done_; }

  private:
    void step(CxUiMahoScene& scene);

    Setup setup_;
    /// The computer players' decisions from the page's seed until the moment, so that every
    /// showing reaches the same moment of the same game.
    std::unique_ptr<CxMahoSeedSource::ScopedSequence> decisions_;
    int frames_ = 0;
    bool done_ = false;
};
