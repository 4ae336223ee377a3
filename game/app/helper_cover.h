// The input cover that screens lay over themselves while a transition runs.
#pragma once

#include <functional>

namespace ccx {
class CCxTouchableView;
}  // namespace ccx

namespace CxHelper {
/// A full-screen view that takes every touch and key while it is up; after `delay` seconds (a
/// one-shot step "cover_callback" on the view) it calls `callback`, if any, and removes itself.
/// The caller adds it on top of the screen.
ccx::CCxTouchableView* createCover(float delay, std::function<void()> callback);
}  // namespace CxHelper
