// The trash: every seat's name, declaration, game score and round wins, and the koma it has
// discarded this round.
#pragma once

#include "game/progress/maho_game.h"
#include "game/ui/meta/ui_window_popup.h"

/// A window popup opened from the dish's trash button during play; it removes itself when hidden.
/// While the stock still holds koma its buttons are 12017 (the rules), 12009 (close) and 12018
/// (pause: the leave query); with an empty stock only 12009. The scene binds them.
///
/// Keys: Escape and D press the close button.
class CxUiMahoTrashPopup : public CxUiWindowPopup {
  public:
    enum Tag : int { kTagHowto = 12017, kTagPause = 12018 };
    /// The discards: this many a line, this far apart, at this scale.
    static constexpr int kKomaPerLine = 10;
    static constexpr float kKomaPitch = 52;
    static constexpr float kKomaScale = 0.4f;
    /// Names of the pieces, for tools and tests ("seat_<seat>" for the name labels).
    static constexpr const char* kNameRound = "round";
    static constexpr const char* kNameScore = "game_score";
    static constexpr const char* kNameCrown = "crown";
    static constexpr const char* kNameDropped = "dropped";

    static CxUiMahoTrashPopup* create();
    bool init() override;

    /// The window, its buttons for the state of the round, the title and the content.
    void build(CxMahoGame* game);
    /// The room, the round and one block per seat, laid out downwards from 0; the content height
    /// (negative).
    float buildContents(CxMahoGame* game, eng::Node* content);

  protected:
    eng::MenuItem* getKeyButton(eng::KeyCode key) override;
};
