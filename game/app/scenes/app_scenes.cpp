// The title after start-up, and the title's way into a game.
#include "game/app/scenes/app_scenes.h"

#include "game/ui/meta/title/ui_title_scene.h"

namespace CxAppScenes {

void install() {
    // The match screen joins here once it is part of the game; until then the title says that
    // it is not there (`CxUiTitleScene::kNoMatchText`).
}

eng::Scene* createTitleOpening() {
    return CxUiTitleScene::createOpening();
}

}  // namespace CxAppScenes
