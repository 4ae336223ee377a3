// A short message on a ribbon that slides in from the left or right edge, stays and slides out.
#pragma once

#include <string>

#include "engine/base/color.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/margin.h"

/// A framed label on the ribbon "gu_ribbon_frame9_1.png" in a colour, anchored at the edge it
/// enters from (mirrored for the right edge). It starts hidden; `runShow` plays it once and leaves
/// it hidden in place (callers remove it).
class CxUiPopLabel : public ccx::CCxLabelFrame {
  public:
    /// `text` is shown as given (callers pass resolved texts); the margin is added to the
    /// ribbon's own. None when the ribbon or the font is missing.
    static CxUiPopLabel* create(const std::string& text, bool fromLeft, const eng::Color3B& color,
                                float fontSize, const ccx::CCxMargin& margin);
    using ccx::CCxLabelFrame::init;
    bool init(const std::string& text, bool fromLeft, const eng::Color3B& color, float fontSize,
              const ccx::CCxMargin& margin);

    /// After `delay`, slides in to the edge at the active centre's height + offsetY in 0.15 x
    /// duration, stays 0.7 x duration and slides out in 0.15 x duration, then hides.
    void runShow(float offsetY, float delay, float duration);
    /// A room icon (a frame name) on a white icon base, tinted with the ribbon's colour and sized
    /// to the text, left of the text. An empty name does nothing.
    using ccx::CCxLabelFrame::setIcon;
    void setIcon(const std::string& image);

    bool isFromLeft() const { return fromLeft_; }

  private:
    bool fromLeft_ = true;
    eng::Color3B color_;
};
