// Work the main loop does once per frame for services beneath the scene graph, such as the audio engine.
#pragma once

namespace eng {

/// Functions the director's main loop calls once per frame, before the frame's updates. A service
/// that the scene graph does not know (the audio engine, which lives in a library of its own)
/// adds its per-frame bookkeeping here when it starts and removes it when it ends, so the loop
/// needs no link to it. Main thread only.
class FrameHooks {
  public:
    using Hook = void (*)();

    /// Adds a hook; a hook added already stays once, in its place.
    static void add(Hook hook);
    /// Removes a hook (also from within a running hook: it is not called again).
    static void remove(Hook hook);
    static bool contains(Hook hook);
    /// Calls every hook in the order they were added. Hooks added while they run wait for the
    /// next call.
    static void run();
};

}  // namespace eng
