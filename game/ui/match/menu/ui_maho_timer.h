// The turn clock: the human player's remaining time as minutes and seconds on the clock plate.
#pragma once

#include "engine/base/color.h"
#include "framework/ui/label_frame.h"

/// A label frame "gu_time_frame9.png" in the number font, "--:--" until the first time is set.
/// It drops in from above the window to the top of the board and leaves the same way. It always
/// shows the human player's clock: white with a colon that blinks twice a second during the
/// player's turn, pale pink and steady during the others'.
class CxUiMahoTimer : public ccx::CCxLabelFrame {
  public:
    static constexpr const char* kFrame = "gu_time_frame9.png";
    /// The text colour outside the player's turn.
    static constexpr eng::Color3B kOtherColor{220, 180, 200};
    /// The tag of the drop in and out (a new one replaces a running one).
    static constexpr int kShowActionTag = 0x7100;

    static CxUiMahoTimer* create();
    using ccx::CCxLabelFrame::init;
    bool init() override;

    /// true: from 60 above the window's top edge down to 220 above the active centre (50 right
    /// of it) in 0.5 s, eased out; false: after 0.2 s back up in 0.5 s, eased in, then hidden.
    void show(bool shown);
    /// Shows `seconds` as "MM:SS" (the colon a blank in every odd half second of the player's own
    /// turn). Only a change of the half second or of `mine` redraws it.
    void setTime(float seconds, bool mine);

    /// The time last shown, in milliseconds rounded down to a multiple of 500 (-1 before any).
    int getShownHalfSeconds() const { return lastTime_; }
    bool isShownMine() const { return lastMine_; }

  private:
    int lastTime_ = -1;
    bool lastMine_ = false;
};
