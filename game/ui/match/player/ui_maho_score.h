// The framed number that shows a box's hand score, coloured by how high it is.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/geometry.h"
#include "framework/ui/label_frame.h"

/// A label frame of "gu_label_frame9_edge2.png" showing a prefix and a score through a printf
/// format ("%d" by default, given the score as an int). The frame runs from the house colour
/// through magenta to orange as the score rises to 3650 opes.
class CxUiMahoScore : public ccx::CCxLabelFrame {
  public:
    static constexpr const char* kFrame = "gu_label_frame9_edge2.png";
    /// The score at which the colour is at its end.
    static constexpr unsigned kTopScore = 3650;
    /// The elastic move's period.
    static constexpr float kMovePeriod = 0.3f;

    /// Showing "0" in the font (bitmap fonts; a TrueType or system font at 32) on the house colour.
    static CxUiMahoScore* create(std::string_view fontFile);
    using ccx::CCxLabelFrame::init;
    bool init(std::string_view fontFile);

    /// Stores and shows the score and colours the frame for it.
    void setScore(unsigned score);
    /// After `delay`, together over `duration`: moves to `position` (by it when relative) with an
    /// elastic ease-out, and counts the shown score from its present value up (or down) to `score`.
    void setScoreWithAction(unsigned score, float delay, float duration, const eng::Vec2& position,
                            bool relative);

    unsigned getScore() const { return score_; }
    void setPrefix(std::string_view prefix) { prefix_ = prefix; }
    const std::string& getPrefix() const { return prefix_; }
    /// A printf format of one int.
    void setFormat(std::string_view format) { format_ = format; }
    const std::string& getFormat() const { return format_; }

    /// The frame colour of a score: from (140, 0, 80) to (255, 0, 255) over the lower half of
    /// the range, then on towards (255, 64, 0).
    static eng::Color3B getScoreColor(unsigned score);

  private:
    unsigned score_ = 0;
    std::string prefix_;
    std::string format_ = "%d";
};
