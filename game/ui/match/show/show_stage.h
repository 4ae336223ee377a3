// The scene of the match pieces' gallery pages: a backdrop, a stage the demonstration plays on,
// replayed at a fixed period so that a window keeps showing it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/app/start/ui_common_scene.h"

class CxGameEntity;

/// A page's scene. The demonstration runs when the scene enters and then every `period` seconds
/// (never again when the period is 0), each time on a cleared stage, so that any moment after the
/// start of a run shows the same picture; a tap anywhere starts it again at once. Escape quits.
/// Nodes a demonstration puts elsewhere (the notification layer) clean themselves up.
class CxUiShowStage : public CxUiCommonScene {
  public:
    using Play = std::function<void(CxUiShowStage*)>;
    enum Z : int { kZBack = 0, kZStage = 1, kZCaption = 20 };
    /// The key of the scheduled replay.
    static constexpr const char* kReplayKey = "show_replay";

    /// `caption` is written small at the top left (empty: none).
    static CxUiShowStage* create(const std::string& caption, float period, Play play);
    using CxUiCommonScene::init;
    bool init(const std::string& caption, float period, Play play);
    ~CxUiShowStage() override;

    void onEnter() override;
    /// Clears the stage and runs the demonstration again.
    void replay();

    /// The node the demonstration builds on (at the scene's origin).
    eng::Node* getStage() const { return stage_; }
    /// Puts the match background of a room (its back colour and pattern) under the stage.
    void setRoomBack(uint32_t roomId);
    /// A progress of the page's own (a new player), for games the page starts without touching
    /// the player's; made on first use and kept as long as the scene.
    CxGameEntity* getOwnProgress();
    /// How many times the demonstration has run.
    int getPlays() const { return plays_; }

  private:
    Play play_;
    float period_ = 0;
    eng::Node* stage_ = nullptr;  // a child
    eng::Node* back_ = nullptr;   // a child
    std::unique_ptr<CxGameEntity> progress_;
    int plays_ = 0;
    bool started_ = false;
};
