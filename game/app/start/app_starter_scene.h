// The first scene: loads texts and progress in six small steps, then opens the next scene.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/ref.h"
#include "engine/scene/scene.h"
#include "framework/app/coroutine/coroutine.h"

/// Runs the start-up steps 0.01 s apart as a coroutine on itself:
/// 1. seeds the random sources, adds the gate splash (still) and installs the notification layer
///    as the engine's notification node;
/// 2. starts the clock and loads the three string tables through their localised names;
/// 3. loads the progress, counts the start, reports a refused save file to the platform and sets
///    up the audio from the progress's settings;
/// 4. nothing;
/// 5. takes the start-up backup of a save file that loaded;
/// 6. replaces itself with the next scene and calls the finish callback.
class CxAppStarterScene : public eng::Scene {
  public:
    using FinishCallback = std::function<void()>;
    /// Builds the scene that follows start-up, its gate splash already started; none leaves the
    /// starter scene running.
    using NextSceneFactory = std::function<eng::Scene*()>;
    struct Setup {
        /// The seed of the random sources; none takes it from the time of day.
        std::optional<uint32_t> seed;
        NextSceneFactory nextScene;
        /// False when the writable folder cannot be written: no start-up backup is attempted.
        bool savesEnabled = true;
    };

    static CxAppStarterScene* create(FinishCallback finish, Setup setup);
    bool init(FinishCallback finish, Setup setup);
    using eng::Scene::init;

    ccx::CCxCoroutine* getCoroutine() const { return coroutine_.get(); }
    /// The result of the progress load (false until step 3, and after a refused file).
    bool isLoaded() const { return loaded_; }
    /// Whether the start-up backup was taken.
    bool isBackedUp() const { return backedUp_; }
    /// The seed step 1 used (0 before it ran).
    uint32_t getSeed() const { return seedUsed_; }

    /// The six steps, in order (the coroutine runs them; tests may call them one by one).
    void stepSeedAndLayers();
    void stepClockAndTexts();
    void stepProgressAndAudio();
    void stepNothing() {}
    void stepBackup();
    void stepNextScene();

  private:
    eng::RefPtr<ccx::CCxCoroutine> coroutine_;
    FinishCallback finish_;
    Setup setup_;
    bool loaded_ = false;
    bool backedUp_ = false;
    uint32_t seedUsed_ = 0;
};
