// The table pages' scene: the back, the cycle and the seeds.
#include "game/ui/match/table/show/table_show_scene.h"

#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/key_press.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "platform/common/platform_access.h"

namespace {
constexpr const char* kCycleKey = "table_show_cycle";
}  // namespace

CxUiTableShowScene* CxUiTableShowScene::create(uint32_t roomId, float cycle, Builder builder) {
    return eng::createAutoreleased<CxUiTableShowScene>(roomId, cycle, std::move(builder));
}

bool CxUiTableShowScene::init(uint32_t roomId, float cycle, Builder builder) {
    if (!CxUiCommonScene::init() || !builder) return false;
    roomId_ = roomId;
    cycle_ = cycle;
    builder_ = std::move(builder);
    // The match screen's sheet, as the match scene loads it.
    ccx::CCxNodeFactory::spriteframe("ui_game");
    // The names are the string tables' as they are now (the page opens after start-up).
    CxMahoHandAnalyst::ref()->rebuildNames();

    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    const eng::Color3B back = room ? ccx::toNodeColor(room->color) : eng::Color3B(40, 40, 40);
    addChild(eng::LayerColor::create(eng::Color4B(back.r, back.g, back.b, 255), screen->getWinWidth(),
                                     screen->getWinHeight()),
             kZBack);
    ccx::CCxBackKey::attach(this, [] { ccx::CCxPlatformAccess::ref()->finishApplication(); });
    rebuild();
    if (cycle_ > 0) schedule([this](float) { rebuild(); }, cycle_, kCycleKey);
    return true;
}

void CxUiTableShowScene::rebuild() {
    if (content_) content_->removeFromParent();
    eng::setRandomSeed(kVisualSeed);
    CxMahoRandom::seed(kRulesSeed);
    content_ = eng::Layer::create();
    addChild(content_, kZContent, kTagContent);
    builder_(this, content_);
}
