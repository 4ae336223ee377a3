// The gallery's pages of menus, scroll views, clipping, particles and sounds.
#pragma once

#include "engine/gallery/gallery_assets.h"

namespace eng {
class Scene;
}

namespace gallery {

/// Menus of label, sprite and disabled items, and toggles; the last activation is shown.
void menusPage(eng::Scene* scene, const Assets& assets);
/// A vertical scroll view of button rows (bounce, fling, a bar) and a horizontal one of tiles.
void scrollPage(eng::Scene* scene, const Assets& assets);
/// Clipping nodes nested in each other, and a layout with clipping on beside one with it off.
void clippingPage(eng::Scene* scene, const Assets& assets);
/// Particle effects configured in code, and the game's particle files when they were built.
void particlesPage(eng::Scene* scene, const Assets& assets);
/// A sound board: effects, a streamed track, pause, resume, stop and volume, with ids and states.
void soundsPage(eng::Scene* scene, const Assets& assets);

}  // namespace gallery
