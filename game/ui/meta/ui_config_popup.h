// The settings popup: music, sound effects and fast game, each an on/off switch kept in the
// progress and applied at once.
#pragma once

#include "game/ui/meta/ui_window_popup.h"

namespace eng {
class Node;
}  // namespace eng

/// A window of three switches and a close button (12009), which hides the popup with the back
/// sound unless the opener gives it another callback.
class CxUiConfigPopup : public CxUiWindowPopup {
  public:
    /// The switches' menu and the switches.
    static constexpr int kTagMenu = 12017;
    static constexpr int kTagMusic = 12018;
    static constexpr int kTagSound = 12019;
    static constexpr int kTagFastGame = 12020;
    static constexpr const char* kMusicFile = "sounds/bgm_step_by_step.mp3";
    static constexpr const char* kSoundForward = "sounds/se_btn_fwd_00.mp3";
    static constexpr const char* kSoundBack = "sounds/se_btn_back_00.mp3";

    static CxUiConfigPopup* create();

    /// Builds the window, the switches and their callbacks.
    void build();
    /// The switches' menu and rows in the parent; the height the content needs (negative, from
    /// y = 0 downwards).
    float buildContents(eng::Node* parent);
    /// Each switch shows its setting and gets its callback.
    void buildCallback();

  private:
    void onMusic(eng::Ref* sender);
    void onSound(eng::Ref* sender);
    void onFastGame(eng::Ref* sender);
};
