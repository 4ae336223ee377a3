// The gallery's pages: each shows one group of engine features.
#pragma once

#include <string>

#include "engine/gallery/gallery_assets.h"

namespace eng {
class Scene;
}

namespace gallery {

/// The pages, in order.
inline constexpr const char* kPageNames[] = {"sprites", "nine-slice", "labels",    "eases",
                                             "jumps",   "touch",      "capture",   "menus",
                                             "scroll",  "clipping",   "particles", "sounds"};
inline constexpr int kPageCount = static_cast<int>(sizeof kPageNames / sizeof kPageNames[0]);

/// The page's index for a number or a name; -1 when there is no such page.
int pageIndex(const std::string& text);

/// A new scene showing page `index` (wrapped into range), with its title and the arrows that
/// lead to the neighbouring pages (touch, or the left and right keys; Escape quits).
eng::Scene* makePage(int index, const Assets& assets);

}  // namespace gallery
