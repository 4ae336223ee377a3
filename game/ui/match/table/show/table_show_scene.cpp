// The table pages' scene: the back, the cycle and the seeds.
#include "game/ui/match/table/show/table_show_scene.h"

#include "engine/base/random.h"
#include "engine/scene/scene.h"
#include "framework/ui/key_press.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/match/menu/ui_maho_back.h"
#include "platform/common/platform_access.h"

namespace {
constexpr const char* kCycleKey = "table_show_cycle";
// The over decoration's sway in a match.
constexpr uint8_t kDecorOpacity = 192;
constexpr float kDecorSway = 5.0f;
constexpr uint8_t kDecorOpacityA = 144;
constexpr uint8_t kDecorOpacityB = 220;
}  // namespace

CxUiTableShowScene* CxUiTableShowScene::create(uint32_t roomId, float cycle, Builder builder,
                                               bool overDecor) {
    return eng::createAutoreleased<CxUiTableShowScene>(roomId, cycle, std::move(builder), overDecor);
}

bool CxUiTableShowScene::init(uint32_t roomId, float cycle, Builder builder, bool overDecor) {
    if (!CxUiCommonScene::init() || !builder) return false;
    roomId_ = roomId;
    cycle_ = cycle;
    builder_ = std::move(builder);
    // The match screen's sheet, as the match scene loads it.
    ccx::CCxNodeFactory::spriteframe("ui_game");
    // The names are the string tables' as they are now (the page opens after start-up).
    CxMahoHandAnalyst::ref()->rebuildNames();

    // The room's colours as a match sets them when its game starts.
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    CxHelperFx::s_roomBackColor = room ? ccx::toNodeColor(room->color) : eng::Color3B::WHITE;
    addChild(CxUiMahoBack::create(), kZBack);
    if (overDecor) {
        CxUiOverDecor* decor = CxUiOverDecor::create();
        decor->runActionSwayFrame(kDecorOpacity, kDecorSway, kDecorOpacityA, kDecorOpacityB);
        addChild(decor, kZOverDecor);
    }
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
