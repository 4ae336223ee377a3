// The base of the game's scenes: the engine's scene with the application's background notices.
#pragma once

#include "engine/scene/scene.h"

/// Every scene of the game derives from this. The application object tells the running one when
/// the application goes to the background and when it comes back; both do nothing here.
class CxUiCommonScene : public eng::Scene {
  public:
    static CxUiCommonScene* create();
    using eng::Scene::init;

    /// The application went to the background (before the animation stops and the progress is
    /// saved).
    virtual void onEnterBackground() {}
    /// The application came back (after the animation and the music restarted).
    virtual void onEnterForeground() {}
};
