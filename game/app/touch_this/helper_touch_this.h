// The "touch this" hint that points at a button.
#pragma once

#include "engine/base/geometry.h"

class CxUiLeadLineLabel;

namespace CxHelper {
/// A leader-line label pointing at `position` (from the node's origin) with the text of
/// "msg_touch_this" on a label frame; the text pulses between black and the hint colour.
CxUiLeadLineLabel* createTouchThis(const eng::Vec2& position);
}  // namespace CxHelper
