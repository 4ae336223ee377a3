// The application object.
#include "game/app/start/application.h"

#include <ctime>

#include "engine/base/random.h"
#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image_prefetch.h"
#include "engine/scene/director.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/clock/time_manager.h"
#include "framework/app/screen/screen_utils.h"
#include "game/app/start/app_memory.h"
#include "game/app/start/ui_common_scene.h"
#include "game/match/maho_seed_source.h"
#include "game/progress/game_entity.h"
#include "platform/common/platform_access.h"

namespace {

constexpr const char* kConfigFile = "config_app.plist";
constexpr float kFrameInterval = 1.0f / 60.0f;
// The headless frame: one pixel per design unit.
const eng::Size kHeadlessFrame(640, 1024);

}  // namespace

CxApplication::CxApplication() : CxApplication(Options()) {}

CxApplication::CxApplication(Options options) : options_(std::move(options)) {}

CxApplication::~CxApplication() {
    // A start-up that never finished leaves its pictures decoded ahead: they go with it.
    eng::ImagePrefetch::finish();
}

CxApplication* CxApplication::getInstance() {
    return dynamic_cast<CxApplication*>(eng::Application::getInstance());
}

bool CxApplication::applicationDidFinishLaunching() {
    ccx::CCxPlatformAccess::ref()->onLaunched();
    config_ = eng::readPlistFile(kConfigFile);
    prefetchOpeningSheets();

    eng::Director* director = eng::Director::getInstance();
    if (!director->getOpenGLView()) createView();
    if (!director->getOpenGLView()) return false;
    ccx::CCxScreenUtils::ref()->init(true, kDesignWidth, kDesignHeight, 0, kBottomMargin);
    director->setAnimationInterval(kFrameInterval);

    if (options_.seed) {
        // The sources the starter does not seed: the visual jitter and the computer's decisions.
        eng::setRandomSeed(*options_.seed);
        seedSequence_ = std::make_unique<CxMahoSeedSource::ScopedSequence>(*options_.seed);
    }
    if (director->getOpenGLView()->isHeadless()) installSimulatedClock();
    CxAppMemory::install();

    CxAppStarterScene::Setup setup;
    setup.seed = options_.seed;
    setup.nextScene = options_.nextScene;
    setup.savesEnabled = options_.savesEnabled;
    CxAppStarterScene* starter = CxAppStarterScene::create([this] { onStarterFinished(); }, std::move(setup));
    if (!starter) return false;
    director->runWithScene(starter);
    return true;
}

void CxApplication::prefetchOpeningSheets() {
    // The GL driver takes a good part of the launch to start on the main thread; the sheets'
    // pictures decode meanwhile (paths are resolved here, on the main thread).
    std::vector<std::string> paths;
    for (const std::string& sheet : options_.openingSheets) {
        std::string full = eng::FileUtils::getInstance()->fullPathForFilename(sheet + ".png");
        if (!full.empty()) paths.push_back(std::move(full));
    }
    eng::ImagePrefetch::start(std::move(paths));
}

void CxApplication::createView() {
    eng::GLContextAttrs attrs;
    attrs.depthBits = 16;  // 8 bits of each colour and of stencil, no multisampling
    eng::GLView::setGLContextAttrs(attrs);

    eng::GLViewImpl* view = nullptr;
    if (options_.headless) {
        const eng::Size frame = options_.frameSize.isEmpty() ? kHeadlessFrame : options_.frameSize;
        view = eng::GLViewImpl::createHeadless(kViewName, frame);
    } else {
        eng::Size window = options_.frameSize;
        if (window.isEmpty()) {
            const int width = eng::valueAt(config_, "window_width").asInt();
            const int height = eng::valueAt(config_, "window_height").asInt();
            window = width > 0 && height > 0 ? eng::Size(width, height) : kHeadlessFrame;
        }
        view = eng::GLViewImpl::createWithRect(kViewName, eng::Rect(eng::Vec2::ZERO, window));
    }
    if (!view) return;
    const eng::Value& title = eng::valueAt(config_, "window_title");
    view->setWindowTitle(title.isString() && !title.stringRef().empty() ? title.stringRef() : "maho");
    if (options_.fullscreen && !view->isHeadless()) view->setFullscreen(true);
    eng::Director::getInstance()->setOpenGLView(view);
}

void CxApplication::installSimulatedClock() {
    // Headless time is the frames drawn: the clock follows it, so a run gives the same times
    // however fast the machine is (and, with a seed, from the same start).
    const int64_t start = options_.seed ? kSeededClockStart : static_cast<int64_t>(std::time(nullptr));
    ccx::CCxTimeManager::ref()->setClockSource([start] {
        const eng::Director* director = eng::Director::getInstance();
        const double elapsed =
            static_cast<double>(director->getTotalFrames()) * director->getAnimationInterval();
        return start + static_cast<int64_t>(elapsed);
    });
}

void CxApplication::onStarterFinished() {
    eng::ImagePrefetch::finish();
    ccx::CCxPlatformAccess::ref()->onStarted();
    started_ = true;
}

void CxApplication::applicationDidEnterBackground() {
    if (!active_) return;
    active_ = false;
    eng::Director* director = eng::Director::getInstance();
    if (auto* scene = dynamic_cast<CxUiCommonScene*>(director->getRunningScene())) scene->onEnterBackground();
    director->stopAnimation();
    saveProgress();
    ccx::CCxAudioManager::ref()->onBackground();
}

void CxApplication::applicationWillEnterForeground() {
    if (active_) return;
    active_ = true;
    eng::Director* director = eng::Director::getInstance();
    director->startAnimation();
    ccx::CCxAudioManager::ref()->onForeground();
    if (auto* scene = dynamic_cast<CxUiCommonScene*>(director->getRunningScene())) scene->onEnterForeground();
}

void CxApplication::applicationWillTerminate() {
    saveProgress();
}

std::optional<bool> CxApplication::saveProgress() {
    // An interrupted start-up must never overwrite the save file.
    if (!started_) return std::nullopt;
    lastSave_ = options_.savesEnabled && CxGameEntity::ref()->save(0);
    ++saveCount_;
    return lastSave_;
}
