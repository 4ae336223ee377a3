// The game's scenes wired together where no screen library can do it itself: the title after
// start-up, and the match scene that the title's rooms open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Scene;
}  // namespace eng

/// The screens link downwards only: the match scene leaves for the award and the title through
/// their own libraries, so the title cannot link the match screen in turn. The start hooks (the
/// desktop's and the phone's) call `install` once, before the application runs.
namespace CxAppScenes {

/// Gives the title its way into a game (`CxUiTitleScene::setMatchSceneFactory`).
void install();

/// The title's match factory: a match scene with its four-player game started in the room, or
/// none when the rules refuse the game (nothing is paid then).
eng::Scene* createMatchScene(uint32_t roomId);

/// The scene start-up opens: the title with its gate splash opening at once (0, 1).
eng::Scene* createTitleOpening();

/// The sprite sheets on the way to the title's first frame: the gate splash's (the starter scene
/// and the title show it) and the title's own.
std::vector<std::string> titleOpeningSheets();

}  // namespace CxAppScenes
