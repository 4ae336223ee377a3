// The director: runs scenes, steps time, dispatches input and draws each frame through the view.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/render_queue.h"
#include "engine/base/scheduler.h"
#include "engine/core/ref.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Scene;

/// The single director. One frame (`mainLoop`): the view's events (input, window changes), then
/// unless paused the scheduler (per-frame updates by priority, keyed callbacks) and the actions,
/// then a pending scene change, then the running scene and the notification node above it are
/// drawn and presented, and the autorelease pool is drained.
///
/// Time: with a headless view (or none) every frame advances by exactly the animation interval;
/// with a window, by the measured time, at most 0.1 s.
class Director {
  public:
    /// Named events dispatched every frame (EventListenerCustom).
    static constexpr const char* EVENT_AFTER_UPDATE = "director_after_update";
    static constexpr const char* EVENT_AFTER_VISIT = "director_after_visit";
    /// After the frame is drawn and before it is presented: the moment to read its pixels.
    static constexpr const char* EVENT_AFTER_DRAW = "director_after_draw";

    static Director* getInstance();
    /// Leaves every scene and deletes the director. Only at the very end: nodes still alive
    /// afterwards must not be released.
    static void destroyInstance();

    // --- Scenes --------------------------------------------------------------------------------
    /// Runs the first scene (the same as replaceScene when one runs already).
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame's drawing. With a transition
    /// scene the old scene leaves through it.
    void replaceScene(Scene* scene);
    /// Suspends the running scene (it leaves, without cleanup) and runs a new one above it.
    void pushScene(Scene* scene);
    /// Ends the running scene and resumes the one below; with none below, ends the director.
    void popScene();
    Scene* getRunningScene() const { return runningScene_; }
    /// Runs `hook` at the end of every frame in which a scene left the stack (replaced or popped,
    /// or a finished transition with the scene it took out), once the autorelease pool is
    /// drained: the left scene's nodes are gone by then, so caches can drop what only it held.
    /// A scene's own init runs while the scene before it still stands, too early for that.
    static void addSceneLeftHook(std::function<void()> hook);
    /// How many scenes are stacked (the running one included).
    size_t getSceneCount() const { return scenes_.size(); }
    /// A node drawn above every scene and kept across scene changes (retained).
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_; }

    // --- Time ----------------------------------------------------------------------------------
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return animationInterval_; }
    /// The time the current frame advances by.
    float getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// Stops the main loop's work: no updates, no drawing (events are still read, without
    /// spinning). startAnimation resumes, without a jump in time.
    void stopAnimation();
    void startAnimation();
    bool isAnimationStopped() const { return animationStopped_; }
    /// Pauses updates and actions; drawing goes on.
    void pause() { paused_ = true; }
    void resume();
    bool isPaused() const { return paused_; }

    /// One frame.
    void mainLoop();
    /// Ends at the next frame: every scene leaves, the view closes.
    void end() { ending_ = true; }
    /// True once end() was called (the application's loop stops).
    bool isEnding() const { return ending_; }
    /// Leaves every scene (exit callbacks, cleanup), removes the notification node and all
    /// scheduled work, listeners and actions; keeps the view. For tests and the end of a run.
    void reset();

    // --- View ----------------------------------------------------------------------------------
    /// Sets the view (retained). The director draws through it and reads its events.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    /// The design resolution (zero without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Frame pixels (y down) to design units (y up).
    Vec2 convertToGL(const Vec2& framePixel) const;
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    const Color4B& getClearColor() const { return clearColor_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    /// The queue the last frame was drawn from (for tests and tools).
    const RenderQueue& getRenderQueue() const { return queue_; }
    /// Visits the running scene and the notification node into the render queue (no drawing).
    void visitScene();

  private:
    Director();
    ~Director();
    void setNextScene();
    void drawScene();
    float nextDeltaTime();
    bool isIdle() const;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::vector<Scene*> scenes_;  // retained; the back one runs
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;  // retained until it runs
    bool cleanupOnSwitch_ = true;
    bool pendingPush_ = false;
    bool pendingPop_ = false;
    bool sceneLeft_ = false;  // a scene left the stack in this frame
    Node* notificationNode_ = nullptr;
    GLView* view_ = nullptr;
    RenderQueue queue_;
    Color4B clearColor_ = Color4B::BLACK;
    float animationInterval_ = 1.0f / 60.0f;
    float deltaTime_ = 0.0f;
    uint64_t totalFrames_ = 0;
    bool animationStopped_ = false;
    bool paused_ = false;
    bool ending_ = false;
    bool resetTimeNextFrame_ = true;
    std::chrono::steady_clock::time_point lastFrame_;
};

}  // namespace eng
