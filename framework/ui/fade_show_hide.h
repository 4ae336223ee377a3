// The fade-in, hold and fade-out of a node that shows itself for a while (hints, banners).
#pragma once

namespace eng {
class FiniteTimeAction;
}  // namespace eng

namespace ccx {

/// Hides the node and makes it transparent; after `delay` shows it and fades it in over `fadeIn`,
/// keeps it `hold` seconds, fades it out over `fadeOut`, and removes it at the end when asked.
eng::FiniteTimeAction* createActionFadeShowHide(float delay, float fadeIn, float hold, float fadeOut,
                                                bool removeAtEnd);

}  // namespace ccx
