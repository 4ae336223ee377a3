// The score label: its text, its colour and its counting move.
#include "game/ui/match/player/ui_maho_score.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/ref.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_interval.h"
#include "framework/ui/node_color.h"

namespace {

// Keeps a number, its text and its frame colour in step. After init, setScore is the one place
// that changes the three; setScoreWithAction calls it with each interpolated value, so the colour
// runs along with the count. Prefix and format are read when the text is made, so they must be set
// before the score that is to show them.
const eng::Rect kInsets(26, 26, 28, 28);
const ccx::CCxMargin kMargin(14, 14, 25, 25);
constexpr float kOutlineFontSize = 32;
const eng::Color3B kLow(140, 0, 80);
const eng::Color3B kMiddle(255, 0, 255);
const eng::Color3B kHigh(255, 64, 0);

}  // namespace

CxUiMahoScore* CxUiMahoScore::create(std::string_view fontFile) {
    return eng::createAutoreleased<CxUiMahoScore>(fontFile);
}

bool CxUiMahoScore::init(std::string_view fontFile) {
    if (!ccx::CCxLabelFrame::init(kFrame, kInsets, kMargin, "0", fontFile, kOutlineFontSize, kFontAuto))
        return false;
    setBackColor(kLow);
    return true;
}

eng::Color3B CxUiMahoScore::getScoreColor(unsigned score) {
    // The top score and above stay one step short of the end colour, as the scale's last step.
    if (score >= kTopScore) return ccx::getAlphaBlendColor3B(254, kMiddle, kHigh);
    // Below the top score v runs from 0 to 254, and each half of it drives one blend: 1825 gives
    // 127 and a blend of 254, almost magenta; 1833 gives 128 and a blend of 0, the start of the
    // second half.
    const int v = static_cast<int>(static_cast<uint64_t>(score) * 255 / kTopScore);
    if (v < 128) return ccx::getAlphaBlendColor3B(2 * v, kLow, kMiddle);
    return ccx::getAlphaBlendColor3B(2 * v - 256, kMiddle, kHigh);
}

void CxUiMahoScore::setScore(unsigned score) {
    score_ = score;
    char number[64];
    std::snprintf(number, sizeof number, format_.c_str(), static_cast<int>(score));
    setString(prefix_ + number);
    setBackColor(getScoreColor(score));
}

void CxUiMahoScore::setScoreWithAction(unsigned score, float delay, float duration, const eng::Vec2& position,
                                       bool relative) {
    eng::ActionInterval* move =
        relative ? static_cast<eng::ActionInterval*>(eng::MoveBy::create(duration, position))
                 : eng::MoveTo::create(duration, position);
    // The count starts from the score at the time of this call, not at the end of the delay, so a
    // setScore in between is overwritten once the count runs. The cast cuts off the fraction,
    // hence the 0.5: 99.6 becomes 100.
    auto* count =
        eng::ActionFloat::create(duration, static_cast<float>(score_), static_cast<float>(score),
                                 [this](float value) { setScore(static_cast<unsigned>(value + 0.5f)); });
    // The ease wraps the move alone; the count beside it stays linear.
    runAction(
        eng::Sequence::create(eng::DelayTime::create(delay),
                              eng::Spawn::create(eng::EaseElasticOut::create(move, kMovePeriod), count)));
}
