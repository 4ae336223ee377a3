// The base of the game's scenes.
#include "game/app/start/ui_common_scene.h"

CxUiCommonScene* CxUiCommonScene::create() {
    return eng::createAutoreleased<CxUiCommonScene>();
}
