// The director.
#include "engine/scene/director.h"

#include <algorithm>
#include <thread>

#include "engine/core/frame_hooks.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"

namespace eng {
namespace {

// Runs the frame loop and owns the stack of scenes. Scene requests do not act at once: they park a
// retained scene in nextScene_ with flags for push, pop and cleanup, and mainLoop lets
// setNextScene apply them after the updates and before drawing. Each full frame reads events,
// advances the scheduler and actions by one time step, switches scenes, draws, and drains the
// autorelease pool. reset takes everything down again but keeps the view.
Director* g_director = nullptr;

// The longest step a windowed frame takes: a stall (a breakpoint, a dragged window) must not make
// animations jump.
constexpr float kMaxFrameTime = 0.1f;

// Allocated once and not deleted, so the list stays usable while other statics are destroyed.
// Hooks also outlive reset and destroyInstance.
std::vector<std::function<void()>>& sceneLeftHooks() {
    static auto* hooks = new std::vector<std::function<void()>>();
    return *hooks;
}

}  // namespace

void Director::addSceneLeftHook(std::function<void()> hook) {
    // An empty std::function would throw when called at the end of a frame.
    if (hook) sceneLeftHooks().push_back(std::move(hook));
}

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

void Director::destroyInstance() {
    if (!g_director) return;
    // The reset runs while the global pointer is still set. Exit callbacks that call getInstance
    // would otherwise create a second director.
    g_director->reset();
    Director* director = g_director;
    g_director = nullptr;
    delete director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() {
    if (view_) view_->release();
}

// --- Scenes --------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Retained before the pending scene is released, so asking for the same scene twice is
    // harmless. The latest request wins, and the flags of an earlier push or pop are dropped with
    // it.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
    cleanupOnSwitch_ = true;
    pendingPush_ = false;
    pendingPop_ = false;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    replaceScene(scene);
    // Set after replaceScene, which resets these flags. The covered scene must not be cleaned up,
    // as a pop brings it back.
    cleanupOnSwitch_ = false;
    pendingPush_ = true;
}

void Director::popScene() {
    if (scenes_.size() <= 1) {
        end();
        return;
    }
    // With [A, B, C] this asks for B. The stack changes only in setNextScene, so a second pop in
    // the same frame asks for B again and just C goes.
    Scene* below = scenes_[scenes_.size() - 2];
    replaceScene(below);
    pendingPop_ = true;
}

void Director::setNextScene() {
    Scene* old = runningScene_;
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    auto* oldTransition = dynamic_cast<TransitionScene*>(old);
    auto* nextTransition = dynamic_cast<TransitionScene*>(next);
    // A transition that finished hands its in scene over already entered.
    const bool handedOver =
        oldTransition && oldTransition->hasHandedOver() && oldTransition->getInScene() == next;

    if (nextTransition) {
        // The transition takes charge of the old scene, including whether to clean it up, so no
        // exit callbacks are sent from here.
        nextTransition->setOutScene(old, cleanupOnSwitch_);
    } else if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        // A finished transition is not coming back, so it is cleaned up even if the switch was
        // asked for without cleanup.
        if (cleanupOnSwitch_ || handedOver) old->cleanup();
    }

    // The stack: a push adds, a pop drops the top, a replace swaps the top.
    Scene* dropped = nullptr;
    // From [A, B], a pop drops B and leaves [A], a push of C gives [A, B, C], and a replace with C
    // gives [A, C]. Push and replace pass the reference held by nextScene_ to the stack; a pop has
    // one too many and releases it.
    if (pendingPop_) {
        dropped = scenes_.back();
        scenes_.pop_back();
        next->release();  // the stack already holds it
    } else if (pendingPush_ || scenes_.empty()) {
        scenes_.push_back(next);
    } else {
        dropped = scenes_.back();
        scenes_.back() = next;
    }
    pendingPush_ = false;
    pendingPop_ = false;
    runningScene_ = next;

    // An in scene that was handed over has already entered; entering it again would run its
    // callbacks twice.
    if (!handedOver) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // Released after the new scene has entered. The flag makes mainLoop run the hooks once the
    // pool is drained.
    if (dropped) {
        dropped->release();
        sceneLeft_ = true;
    }
}

void Director::setNotificationNode(Node* node) {
    if (node == notificationNode_) return;
    if (node) node->retain();
    if (Node* old = notificationNode_) {
        // Cleared before the exit callbacks, so code they run no longer finds the leaving node
        // through the director.
        notificationNode_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    notificationNode_ = node;
    if (node) {
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

// --- Time ----------------------------------------------------------------------------------------

void Director::setAnimationInterval(float seconds) {
    // Zero, negative and NaN values are ignored, so the interval stays positive.
    if (seconds > 0.0f) animationInterval_ = seconds;
}

void Director::stopAnimation() {
    animationStopped_ = true;
}

void Director::startAnimation() {
    animationStopped_ = false;
    resetTimeNextFrame_ = true;
}

void Director::resume() {
    paused_ = false;
    resetTimeNextFrame_ = true;
}

// With a window, a stall of 0.5 s gives 0.1. The first frame after a reset of the clock gives the
// interval, by default 1/60 s. lastFrame_ moves on in both cases, so the next measurement covers
// one frame.
float Director::nextDeltaTime() {
    const auto now = std::chrono::steady_clock::now();
    float dt = animationInterval_;
    const bool measured = view_ && !view_->isHeadless();
    if (measured && !resetTimeNextFrame_) {
        dt = std::clamp(std::chrono::duration<float>(now - lastFrame_).count(), 0.0f, kMaxFrameTime);
    }
    resetTimeNextFrame_ = false;
    lastFrame_ = now;
    return dt;
}

bool Director::isIdle() const {
    // A pending scene or a running transition needs frames even when nothing is scheduled.
    if (nextScene_ || dynamic_cast<TransitionScene*>(runningScene_)) return false;
    return !scheduler_->hasActiveWork() && !actionManager_->hasActiveActions();
}

void Director::mainLoop() {
    if (ending_) return;
    const bool windowed = view_ && !view_->isHeadless();
    if (animationStopped_) {
        // In the background: no drawing and no spinning, only the events that may wake us.
        if (view_) {
            if (windowed) view_->waitEvents(0.5f);
            view_->pollEvents();
        }
        FrameHooks::run();  // sounds still end in the background
        resetTimeNextFrame_ = true;
        return;
    }
    // Taken before the idle wait, so time spent waiting for input counts against the frame budget
    // below.
    const auto frameStart = std::chrono::steady_clock::now();
    // Nothing moves on screen: wait for input instead of drawing the same frame again.
    if (windowed && isIdle()) view_->waitEvents(0.5f);
    if (view_) view_->pollEvents();
    // The events just read may have ended the director or stopped the animation; the frame is then
    // given up before updates and drawing.
    if (ending_ || animationStopped_) return;

    // The services' bookkeeping (ended sounds call back) comes with the events, before the updates.
    FrameHooks::run();
    // Computed even while paused, which keeps the clock current.
    deltaTime_ = nextDeltaTime();
    if (!paused_) {
        scheduler_->update(deltaTime_);
        actionManager_->update(deltaTime_);
        eventDispatcher_->dispatchCustomEvent(EVENT_AFTER_UPDATE);
    }
    // After the updates, so a scene asked for during them is drawn in this same frame, and no
    // scene is taken down in the middle of its own update.
    if (nextScene_) setNextScene();
    drawScene();
    ++totalFrames_;
    AutoreleasePool::current().drain();
    if (sceneLeft_) {
        sceneLeft_ = false;
        for (const std::function<void()>& hook : sceneLeftHooks()) hook();
    }

    if (windowed) {
        // Without vertical sync the present returns at once: keep to the frame interval.
        const auto spent = std::chrono::steady_clock::now() - frameStart;
        const auto budget = std::chrono::duration<float>(animationInterval_);
        // With an interval of 16.7 ms and 5 ms spent, this sleeps about 11.7 ms. A frame over
        // budget does not sleep.
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
}

void Director::visitScene() {
    queue_.clear();
    AffineTransform transform;
    if (view_) {
        transform = view_->getDesignToFrameTransform();
        const Size frame = view_->getFrameSize();
        queue_.setTargetBounds(Rect(0.0f, 0.0f, frame.width, frame.height));
    }
    if (runningScene_) runningScene_->visit(queue_, transform, Color3B::WHITE, 255);
    // Visited after the scene, with the same transform, so it lands above it.
    if (notificationNode_) notificationNode_->visit(queue_, transform, Color3B::WHITE, 255);
}

void Director::drawScene() {
    visitScene();
    eventDispatcher_->dispatchCustomEvent(EVENT_AFTER_VISIT);
    if (view_) view_->render(queue_, clearColor_);
    eventDispatcher_->dispatchCustomEvent(EVENT_AFTER_DRAW);
    if (view_) view_->present();
}

// Scenes leave first, then the notification node, and the services are emptied after that, so
// whatever the exit callbacks scheduled or started is removed too. The pool is drained last to let
// go of objects autoreleased on the way.
void Director::reset() {
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    pendingPush_ = pendingPop_ = false;
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
    }
    // Scenes below the running one left when they were covered.
    while (!scenes_.empty()) {
        Scene* scene = scenes_.back();
        // Taken off the stack before its cleanup, so code run by the cleanup no longer finds it
        // counted.
        scenes_.pop_back();
        scene->cleanup();
        scene->release();
    }
    runningScene_ = nullptr;
    setNotificationNode(nullptr);
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    queue_.clear();
    paused_ = false;
    animationStopped_ = false;
    // Cleared so that the main loop can run again after a reset.
    ending_ = false;
    resetTimeNextFrame_ = true;
    AutoreleasePool::current().drain();
}

// --- View ----------------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    // The new view is retained before the old one is released. The clock is reset because time
    // measured under the old view says nothing about the new one.
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
    resetTimeNextFrame_ = true;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2::ZERO;
}

Vec2 Director::convertToGL(const Vec2& framePixel) const {
    // Without a view there is nothing to convert by, so the point comes back unchanged.
    return view_ ? view_->convertToDesign(framePixel) : framePixel;
}

}  // namespace eng
