// The turn clock: its plate, its drop and its text.
#include "game/ui/match/menu/ui_maho_timer.h"

#include <cstdio>

#include "engine/core/ref.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/node_helpers.h"
#include "game/ui/meta/ui_fonts.h"

namespace {

const eng::Rect kInsets(32, 32, 110, 40);
const ccx::CCxMargin kMargin(12, 12, 32, 32);
constexpr float kDrop = 0.5f;
constexpr float kEaseRate = 2;

eng::Vec2 shownPlace() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveCenterX() + 50, screen->getActiveCenterY() + 220);
}

// Above the window's top edge, measured from the window and not the active area, with the same x
// as the shown place, so the clock moves straight up and down.
eng::Vec2 hiddenPlace() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveCenterX() + 50, screen->getWinHeight() + 60);
}

}  // namespace

CxUiMahoTimer* CxUiMahoTimer::create() {
    return eng::createAutoreleased<CxUiMahoTimer>();
}

bool CxUiMahoTimer::init() {
    if (!ccx::CCxLabelFrame::init(kFrame, kInsets, kMargin, "--:--", CxUiFont::kNumber, 0, kFontAuto))
        return false;
    setBackColor(eng::Color3B::WHITE);
    setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    return true;
}

// Coming in, the clock jumps above the window and drops, slowing as it arrives. Going out, it
// waits 0.2 s, leaves from where it stands and is hidden at the end. Both share one tag, so a new
// call replaces the running move, including a pending hide.
void CxUiMahoTimer::show(bool shown) {
    eng::Action* move = nullptr;
    if (shown) {
        setPosition(hiddenPlace());
        setVisible(true);
        move = eng::EaseOut::create(eng::MoveTo::create(kDrop, shownPlace()), kEaseRate);
    } else {
        move = eng::Sequence::create(
            eng::DelayTime::create(0.2f),
            eng::EaseIn::create(eng::MoveTo::create(kDrop, hiddenPlace()), kEaseRate), eng::Hide::create());
    }
    ccx::Node_restartAction(this, kShowActionTag, move);
}

void CxUiMahoTimer::setTime(float seconds, bool mine) {
    const int t = seconds > 0 ? static_cast<int>(seconds * 1000) : 0;
    // Rounded down to the half second, the blink's step: 65.7 s is 65700 ms and gives 65500. Calls
    // within the same half second for the same side return early and leave the label alone.
    const int half = t - t % 500;
    if (half == lastTime_ && mine == lastMine_) return;
    lastTime_ = half;
    lastMine_ = mine;
    // The colon blinks only while the player's own time runs.
    const char* separator = mine && (t / 500) % 2 == 1 ? " " : ":";
    char text[32];
    // 65700 ms gives minute 1 and second 5. 65700 / 500 is 131, odd, so the player's own clock
    // reads "01 05" and another's "01:05".
    std::snprintf(text, sizeof text, "%02d%s%02d", t / 60000, separator, (t / 1000) % 60);
    setString(text);
    setLabelColor(mine ? eng::Color3B::WHITE : kOtherColor);
}
