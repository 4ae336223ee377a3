// The game's application object: launch, background and foreground, and the end of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/value.h"
#include "engine/scene/application.h"
#include "game/app/start/app_starter_scene.h"

namespace CxMahoSeedSource {
class ScopedSequence;
}  // namespace CxMahoSeedSource

/// The one application object. Launching tells the platform, reads the engine configuration,
/// makes the view (unless one is installed), sets the screen metrics and the frame interval and
/// runs the starter scene. Going to the background stops the animation, saves the progress once
/// start-up has finished and quiets the audio; coming back restarts them. Quitting saves like the
/// background does.
class CxApplication : public eng::Application {
  public:
    /// How this run starts; the defaults are a player's run.
    struct Options {
        /// No window to show: SDL's offscreen driver, and time advances by exactly one frame
        /// interval per frame. The clock then follows that simulated time.
        bool headless = false;
        /// The frame in pixels (windowed: the window's first size in points); zero for the
        /// default (the configuration's window size, or 640 x 1024 headless).
        eng::Size frameSize;
        bool fullscreen = false;
        /// Seeds every random source from this number instead of the time of day and the random
        /// device; headless, the clock then also starts at `kSeededClockStart`.
        std::optional<uint32_t> seed;
        /// The scene after start-up: the title (`CxAppScenes::createTitleOpening`, given by the
        /// start hooks) or a gallery page; none leaves the starter scene on screen.
        CxAppStarterScene::NextSceneFactory nextScene;
        /// False when the writable folder cannot be written: saves (and the start-up backup) are
        /// then not attempted, and report that nothing was saved.
        bool savesEnabled = true;
        /// Sprite sheets (base names) that the first scenes load: their pictures are decoded on a
        /// worker thread while the view starts (`eng::ImagePrefetch`), and what start-up did not
        /// take is dropped once it has finished.
        std::vector<std::string> openingSheets;
    };

    /// Where the clock of a headless run with a seed starts: 2025-01-01 00:00:00 UTC.
    static constexpr int64_t kSeededClockStart = 1735689600;
    /// The design size and the band at the bottom (the place of the banner advertisement).
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 1024;
    static constexpr float kBottomMargin = 100;
    /// The view's name.
    static constexpr const char* kViewName = "ZENTROVA";

    /// A player's run.
    CxApplication();
    explicit CxApplication(Options options);
    ~CxApplication() override;

    /// The application object, or none (none while another kind of application runs).
    static CxApplication* getInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// Saves the progress once start-up has finished.
    void applicationWillTerminate() override;

    /// False while the application is in the background.
    bool isActive() const { return active_; }
    /// True once the starter scene has finished.
    bool isStarted() const { return started_; }
    /// The result of the last save attempted by the application (none before any).
    std::optional<bool> getLastSaveResult() const { return lastSave_; }
    /// How many saves the application attempted so far.
    uint64_t getSaveCount() const { return saveCount_; }
    /// The engine configuration read at launch (empty when it could not be read).
    const eng::ValueMap& getConfig() const { return config_; }
    const Options& getOptions() const { return options_; }

    /// Saves the progress (slot 0) when start-up has finished; the save's result, or none when
    /// it was too early to save.
    std::optional<bool> saveProgress();

  private:
    void prefetchOpeningSheets();
    void createView();
    void installSimulatedClock();
    void onStarterFinished();

    Options options_;
    eng::ValueMap config_;
    std::unique_ptr<CxMahoSeedSource::ScopedSequence> seedSequence_;
    std::optional<bool> lastSave_;
    uint64_t saveCount_ = 0;
    bool active_ = true;
    bool started_ = false;
};
