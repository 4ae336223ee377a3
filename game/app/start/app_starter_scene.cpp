// The starter scene's six steps.
#include "game/app/start/app_starter_scene.h"

#include "engine/scene/director.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/clock/time_manager.h"
#include "framework/app/text/string_resource.h"
#include "game/app/helper_locale.h"
#include "game/app/start/app_random_seed.h"
#include "game/match/maho_hand_analyst.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/meta/ui_notification_layer.h"
#include "platform/common/platform_access.h"

namespace {

// The pause before each step.
constexpr float kStepDelay = 0.01f;
// The music voice plays a little under the effects.
constexpr float kMusicBaseVolume = 0.9f;
// Where the gate splash sits in a scene.
constexpr int kGateSplashZ = 12;

}  // namespace

CxAppStarterScene* CxAppStarterScene::create(FinishCallback finish, Setup setup) {
    return eng::createAutoreleased<CxAppStarterScene>(std::move(finish), std::move(setup));
}

bool CxAppStarterScene::init(FinishCallback finish, Setup setup) {
    if (!eng::Scene::init()) return false;
    finish_ = std::move(finish);
    setup_ = std::move(setup);
    coroutine_ = ccx::CCxCoroutine::create();
    coroutine_->setDefaultDelay(kStepDelay);
    coroutine_->add([this] { stepSeedAndLayers(); });
    coroutine_->add([this] { stepClockAndTexts(); });
    coroutine_->add([this] { stepProgressAndAudio(); });
    coroutine_->add([this] { stepNothing(); });
    coroutine_->add([this] { stepBackup(); });
    coroutine_->add([this] { stepNextScene(); });
    coroutine_->run(this);
    return true;
}

void CxAppStarterScene::stepSeedAndLayers() {
    seedUsed_ = setup_.seed ? *setup_.seed : CxAppRandomSeed::fromTimeOfDay();
    CxAppRandomSeed::seedGenerators(seedUsed_);
    addChild(CxHelperFx::showGateSplash(-1, 0), kGateSplashZ);
    eng::Director::getInstance()->setNotificationNode(CxUiNotificationLayer::create());
}

void CxAppStarterScene::stepClockAndTexts() {
    ccx::CCxTimeManager::ref()->schedule();
    auto* texts = ccx::CCxStringResource::ref();
    for (const char* table : {"string/string.xml", "string/string_ui.xml", "string/string_room.xml"}) {
        texts->load(CxHelper::getLocalized(table));
    }
    // The hand names are read from the tables once; the analyst may have been made before them
    // (a gallery page deals its game early), so they are read again now.
    CxMahoHandAnalyst::ref()->rebuildNames();
}

void CxAppStarterScene::stepProgressAndAudio() {
    CxGameEntity* progress = CxGameEntity::ref();
    loaded_ = progress->load(0);
    progress->incBootCount();
    if (progress->isProtected()) {
        ccx::CCxPlatformAccess::ref()->sendAnalyticsEvent("protected_store_userdefault", "", 0);
    }
    ccx::CCxAudioManager* audio = ccx::CCxAudioManager::ref();
    audio->setEffectsVolume(1.0f);
    audio->getMusic()->setBaseVolume(kMusicBaseVolume);
    audio->setEnabledEffect(progress->enabled_sound != 0);
    audio->getMusic()->setEnabled(progress->enabled_music != 0);
}

void CxAppStarterScene::stepBackup() {
    if (loaded_ && !backedUp_ && setup_.savesEnabled) backedUp_ = CxGameEntity::ref()->saveBackup(1);
}

void CxAppStarterScene::stepNextScene() {
    if (setup_.nextScene) {
        if (eng::Scene* next = setup_.nextScene()) eng::Director::getInstance()->replaceScene(next);
    }
    // Called last: the callback may let go of this scene's last holder.
    if (FinishCallback finish = finish_) finish();
}
