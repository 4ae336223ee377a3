// The title after start-up, and the title's way into a game.
#include "game/app/scenes/app_scenes.h"

#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "game/ui/meta/title/ui_title_scene.h"

namespace CxAppScenes {
namespace {

// The title's players: the human and the room's three opponents.
constexpr uint32_t kPlayerCount = 4;

}  // namespace

eng::Scene* createMatchScene(uint32_t roomId) {
    CxUiMahoScene* match = CxUiMahoScene::create();
    if (!match || !match->startGame(kPlayerCount, roomId)) return nullptr;
    return match;
}

void install() {
    // The match scene comes back to the title (and through the award) by its own library; the
    // title reaches the match scene only through this factory.
    CxUiTitleScene::setMatchSceneFactory(createMatchScene);
}

std::vector<std::string> titleOpeningSheets() {
    std::vector<std::string> sheets{CxHelperFx::getGateSplashSheet()};
    for (const char* sheet : CxUiTitleScene::kSheets) sheets.emplace_back(sheet);
    return sheets;
}

eng::Scene* createTitleOpening() {
    return CxUiTitleScene::createOpening();
}

}  // namespace CxAppScenes
