// Scene transitions: a scene that shows the old and the new scene while it runs, then hands over.
#pragma once

#include "engine/scene/scene.h"

namespace eng {

class LayerColor;

/// The base of transitions. Run it with Director::replaceScene (or pushScene): the old scene
/// gets onExitTransitionDidStart and the new one onEnter when it starts; when it is over the old
/// scene gets onExit (and cleanup, unless it was pushed down) and the new one
/// onEnterTransitionDidFinish, and the new scene runs. Touches and keys are not delivered while
/// a transition runs.
class TransitionScene : public Scene {
  public:
    using Scene::init;  // the plain scene's init stays visible beside this one
    bool init(float duration, Scene* scene);
    ~TransitionScene() override;

    Scene* getInScene() const { return in_; }
    float getDuration() const { return duration_; }
    /// True once the new scene has been handed over.
    bool hasHandedOver() const { return handedOver_; }
    /// Set by the director: the scene that leaves, and whether it is cleaned up afterwards.
    void setOutScene(Scene* out, bool cleanupOut);
    /// Ends the transition: the new scene takes over at the next scene switch.
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(RenderQueue& queue, const AffineTransform& transform) override;

  protected:
    /// Starts the transition's own animation (the scene is running).
    virtual void startTransition() {}
    /// Which of the two scenes is drawn (both may be).
    bool drawOut_ = true;
    bool drawIn_ = false;

  private:
    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    float duration_ = 0.0f;
    bool cleanupOut_ = true;
    bool outLeft_ = false;
    bool inEntered_ = false;
    bool handedOver_ = false;
};

/// Fades to a colour over the first half of the duration and from it, onto the new scene, over
/// the second half.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    using TransitionScene::init;
    bool init(float duration, Scene* scene, const Color3B& color);

  protected:
    void startTransition() override;

  private:
    Color3B color_;
};

}  // namespace eng
