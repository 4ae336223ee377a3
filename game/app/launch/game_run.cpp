// The game executable's run.
#include "game/app/launch/game_run.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/render/gl_view_impl.h"
#include "engine/render/image.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "framework/app/text/string_resource.h"
#include "game/app/autoplay/autoplay.h"
#include "game/app/autoplay/autoplay_command.h"
#include "game/app/control/control_channel.h"
#include "game/app/control/control_input.h"
#include "game/app/launch/game_data_folder.h"
#include "game/app/launch/game_options.h"
#include "game/app/launch/game_resources.h"
#include "game/app/scenes/app_scenes.h"
#include "game/app/share_desktop/helper_sns_desktop.h"
#include "game/app/show/show_demo_progress.h"
#include "game/app/show/show_pages.h"
#include "game/app/start/application.h"
#include "game/progress/game_entity.h"
#include "game/record/game_record_writer.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "platform/common/platform_access.h"
#include "platform/desktop/desktop_main.h"

namespace CxGameMain {
namespace {

constexpr const char* kProgram = "maho-game";
// Start-up takes six steps 0.01 s apart; this many frames is far more than it ever needs.
constexpr int kStartupFrameLimit = 600;

// Ends the run after a number of frames, saving the last one as a picture when asked.
class FrameLimit {
  public:
    FrameLimit(int frames, std::string screenshot) : frames_(frames), screenshot_(std::move(screenshot)) {}

    void install() {
        if (frames_ <= 0) return;
        eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            eng::Director::EVENT_AFTER_DRAW, [this](eng::EventCustom*) { afterDraw(); });
    }
    bool failed() const { return failed_; }
    const std::string& failure() const { return failure_; }

  private:
    void afterDraw() {
        if (++drawn_ != frames_) return;
        eng::Director* director = eng::Director::getInstance();
        if (!screenshot_.empty()) {
            auto* view = dynamic_cast<eng::GLViewImpl*>(director->getOpenGLView());
            eng::Image* frame = view ? view->captureFrame() : nullptr;
            if (!frame || !frame->saveToFile(screenshot_, false)) {
                failed_ = true;
                failure_ = "the screenshot was not written to " + screenshot_;
            }
        }
        director->end();
    }

    int frames_;
    std::string screenshot_;
    int drawn_ = 0;
    bool failed_ = false;
    std::string failure_;
};

void listPages(std::ostream& out) {
    for (const CxShowPage* page : CxShowPages::list()) out << page->name << "\t" << page->description << "\n";
}

// The frames of start-up, then the first frame of the scene after it: the channel opens on a
// settled screen, after the same number of frames every time.
void runStartup(const CxApplication& app) {
    eng::Director* director = eng::Director::getInstance();
    for (int frame = 0; frame < kStartupFrameLimit && !app.isStarted() && !director->isEnding(); ++frame)
        director->mainLoop();
    if (!director->isEnding()) director->mainLoop();
}

void runControlled(const CxApplication& app, CxControlInput& input, CxControlChannel& channel) {
    eng::Director* director = eng::Director::getInstance();
    const eng::GLView* view = director->getOpenGLView();
    // Commands begin on the screen after start-up, whatever the view.
    runStartup(app);
    if (view && view->isHeadless()) {
        // Simulated time passes only inside commands.
        while (!director->isEnding()) {
            std::optional<std::string> line = input.nextLine(true);
            if (line) {
                channel.executeLine(*line);
            } else if (input.atEnd()) {
                break;
            } else if (eng::GLView* events = director->getOpenGLView()) {
                // A signal came: the view reads its events, where a quit asked for ends the run.
                events->pollEvents();
            }
        }
    } else {
        // With a window the frames go on; commands run between them as they arrive.
        while (!director->isEnding()) {
            while (!director->isEnding()) {
                std::optional<std::string> line = input.nextLine(false);
                if (!line) break;
                channel.executeLine(*line);
            }
            if (input.atEnd()) break;
            if (!director->isEnding()) director->mainLoop();
        }
    }
    // The end of the input quits as closing the window does.
    director->end();
}

CxAutoplay::Options autoplayOptions(const CxGameOptions& options) {
    CxAutoplay::Options autoplay;
    autoplay.mode = CxAutoplay::modeFromName(options.autoplay).value_or(CxAutoplay::Mode::kOff);
    autoplay.roomId = options.room;
    autoplay.games = options.games;
    autoplay.seed = options.seed.value_or(1);
    return autoplay;
}

void releaseEngine() {
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    ccx::CCxStringResource::destroy();
    eng::Director::destroyInstance();
    eng::AutoreleasePool::current().drain();
}

}  // namespace

int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CxGameOptions options;
    std::string error;
    if (!CxGameCommandLine::parse(args, options, error)) {
        err << kProgram << ": " << error << " (--help lists the options)\n";
        return 2;
    }
    if (options.help) {
        out << CxGameCommandLine::usage();
        return 0;
    }
    if (options.version) {
        out << CxGameCommandLine::versionText();
        return 0;
    }
    if (options.show == "list") {
        listPages(out);
        return 0;
    }
    const CxShowPage* page = nullptr;
    if (!options.show.empty()) {
        page = CxShowPages::find(options.show);
        if (!page) {
            err << kProgram << ": no page '" << options.show << "' to show (--show list prints them)\n";
            return 2;
        }
    }
    eng::setLogLevel(options.verbose ? eng::LogLevel::kDebug : eng::LogLevel::kWarning);
    // A player's run tells each problem once (a missing picture is asked for by every screen).
    eng::setLogRepeats(false);
    if (!options.lang.empty()) eng::Application::setLanguageOverride(options.lang);
    // Headless runs make no sound on the machine's device (a driver given by the caller stays).
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::string resources;
    if (!CxGameResources::locate(options.resources, resources, error)) {
        err << kProgram << ": " << error << "\n";
        return 1;
    }
    eng::FileUtils::getInstance()->setDefaultResourceRootPath(resources);

    CxControlInput input;
    if (!options.control.empty() && !input.open(options.control, error)) {
        err << kProgram << ": " << error << "\n";
        return 2;
    }

    // The writable folder; a page of the gallery never touches the player's own.
    std::string dataFolder = CxGameDataFolder::choose(options.dataDir);
    std::string temporaryFolder;
    if (page) {
        if (options.dataDir.empty()) {
            temporaryFolder = CxGameDataFolder::makeTemporary("show");
            dataFolder = temporaryFolder;
        } else if (CxGameDataFolder::isSameFolder(dataFolder, CxGameDataFolder::defaultFolder())) {
            err << kProgram << ": --show keeps away from the player's own save folder " << dataFolder
                << "; give another --data-dir or none\n";
            return 2;
        }
    }
    bool savesEnabled = !dataFolder.empty() && CxGameDataFolder::prepare(dataFolder, error);
    if (!savesEnabled) {
        err << kProgram << ": " << (dataFolder.empty() ? "no temporary folder" : error)
            << "; the game runs, but nothing will be saved\n";
    }
    if (!dataFolder.empty()) eng::FileUtils::getInstance()->setWritablePath(dataFolder);
    if (!savesEnabled && !dataFolder.empty()) {
        // The player was told; the engine notes a folder it cannot make once, and that would repeat it.
        const bool wasSilenced = eng::isLogSilenced();
        eng::setLogSilenced(true);
        eng::FileUtils::getInstance()->getWritablePath();
        eng::setLogSilenced(wasSilenced);
    }
    if (page && savesEnabled) {
        CxGameEntity* progress = CxGameEntity::ref();
        CxShowDemoProgress::apply(*progress);
        progress->save(0);
    }

    ccx::CCxPlatformBridgeDesktop* bridge =
        CxDesktopMain::startHook([] { eng::Director::getInstance()->end(); });
    // Every game the match screen plays goes into the record file, when one is given.
    std::unique_ptr<CxGameRecordWriter> recorder;
    if (!options.record.empty()) recorder = std::make_unique<CxGameRecordWriter>(options.record);
    CxUiMahoScene::setRecorder(recorder.get());
    ccx::CCxPlatformAccess::ref()->setAppVersion(MAHO_VERSION);
    CxAppScenes::install();
    CxAutoplayCommand::add();
    int status = 0;
    {
        CxApplication::Options appOptions;
        appOptions.headless = options.headless;
        if (options.windowWidth > 0)
            appOptions.frameSize =
                eng::Size(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight));
        appOptions.fullscreen = options.fullscreen;
        appOptions.seed = options.seed;
        appOptions.savesEnabled = savesEnabled;
        appOptions.nextScene = page ? page->build : CxAppScenes::createTitleOpening;
        if (!page) appOptions.openingSheets = CxAppScenes::titleOpeningSheets();
        CxApplication app(appOptions);

        FrameLimit limit(options.frames, options.screenshot);
        if (!app.applicationDidFinishLaunching()) {
            err << kProgram << ": no window could be opened"
                << (options.headless ? "" : " (without a display, --headless runs the game offscreen)")
                << "\n";
            status = 1;
        } else {
            // Shares reach the clipboard and report where their pictures went (needs the window).
            CxHelperSnsDesktop::connect(bridge);
            limit.install();
            if (!options.autoplay.empty()) CxAutoplay::ref()->start(autoplayOptions(options));
            if (!options.control.empty()) {
                CxControlChannel channel(out);
                runControlled(app, input, channel);
            } else {
                eng::Director* director = eng::Director::getInstance();
                while (!director->isEnding()) director->mainLoop();
            }
            if (limit.failed()) {
                err << kProgram << ": " << limit.failure() << "\n";
                status = 1;
            }
        }
        // Autoplay that had to give up (a room it cannot start, say) fails the run.
        if (const std::string& problem = CxAutoplay::ref()->getProblem(); !problem.empty()) {
            err << kProgram << ": autoplay stopped: " << problem << "\n";
            if (status == 0) status = 1;
        }
        CxAutoplay::ref()->stop();
        app.finishRun();
        releaseEngine();
    }
    CxUiMahoScene::setRecorder(nullptr);
    if (recorder && recorder->getFailures() > 0) {
        err << kProgram << ": " << recorder->getFailures() << " line(s) of the record were not written to "
            << options.record << ": " << recorder->getLastError() << "\n";
    }
    CxGameDataFolder::remove(temporaryFolder);
    return status;
}

}  // namespace CxGameMain
