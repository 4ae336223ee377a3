// The game's scenes wired together where no screen library can do it itself: the title after
// start-up, and the match scene that the title's rooms open.
#pragma once

namespace eng {
class Scene;
}  // namespace eng

/// The screens link downwards only: the match and award scenes come back to the title through
/// its own library, so the title cannot link the match screen in turn. The start hooks (the
/// desktop's and the phone's) call `install` once, before the application runs.
namespace CxAppScenes {

/// Gives the title its way into a game (`CxUiTitleScene::setMatchSceneFactory`).
void install();

/// The scene start-up opens: the title with its gate splash opening at once (0, 1).
eng::Scene* createTitleOpening();

}  // namespace CxAppScenes
