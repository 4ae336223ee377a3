// The scene at the end of a game: the award window over a white back, until the player leaves
// for the title (after a full-screen advertisement when one is due).
#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "game/app/start/ui_common_scene.h"
#include "game/progress/maho_game.h"

namespace eng {
class LayerColor;
}  // namespace eng

class CxUiAwardPopup;
class CxUiOverDecor;

/// Shows a finished game (ranked by `endGame`) in a `CxUiAwardPopup`. The match scene creates it
/// and calls `showAward(game)`; the scene keeps the game while it lives.
class CxUiAwardScene : public CxUiCommonScene {
  public:
    /// The award popup among the scene's children.
    static constexpr int kTagPopup = 10001;
    /// The scene's children: the white back, the popup, the over decoration, the cover laid
    /// over everything while the title comes.
    enum Z : int { kZBack = 0, kZPopup = 1, kZOverDecor = 2, kZCover = 3 };
    /// Inside the white back: the four corners and the advertisement band.
    enum BackZ : int { kZCorner = 1, kZAdBack = 2 };
    /// The window comes from below and leaves downwards, 1 s after the show starts.
    static constexpr uint32_t kFrontActionMode = 983044;
    static constexpr float kFrontDelay = 1.0f;
    /// The over decoration's frame fades to this opacity over 8 s.
    static constexpr uint8_t kOverDecorOpacity = 100;
    static constexpr float kOverDecorFade = 8.0f;
    /// The fade through black to the title.
    static constexpr float kTitleFade = 0.3f;

    static CxUiAwardScene* create();
    bool init() override;

    /// Keeps the game and shows its award: the popup at z 1 (tag 10001), built from the game,
    /// its OK button leaving for the title, sliding in from below after 1 s. A second call
    /// replaces the first popup. Nothing without a game.
    void showAward(CxMahoGame* game);

    /// The OK button: the full-screen advertisement when one is due, the title, the forward
    /// sound. Nothing once the scene is leaving.
    void onOk();
    /// Asks the platform for the advertisement "ad_spot_full_award" when the progress says one
    /// is due after this game (a draw in one-round rooms); whether it asked.
    bool showFullAdIfDue();
    /// Lays a touch- and key-swallowing cover over the scene and replaces it with a new title
    /// (its gate splash opening after 1 s) through a 0.3 s fade through black. Once only.
    void goTitle();
    /// The scene the award leaves for, its gate splash added (delay 1, duration 1).
    static eng::Scene* openTitleScene();

    CxMahoGame* getGame() const { return game_.get(); }
    CxUiAwardPopup* getPopup() const { return popup_; }
    CxUiOverDecor* getOverDecor() const { return overDecor_; }
    eng::LayerColor* getBack() const { return back_; }
    bool isLeaving() const { return leaving_; }

  private:
    void buildBack();

    eng::RefPtr<CxMahoGame> game_;
    eng::LayerColor* back_ = nullptr;     // a child
    CxUiOverDecor* overDecor_ = nullptr;  // a child
    CxUiAwardPopup* popup_ = nullptr;     // a child
    bool leaving_ = false;
};
