// Scene transitions.
#include "engine/scene/transition.h"

#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"

namespace eng {

// Runs a hand-over between two retained scenes. The leaving scene is given through setOutScene
// before onEnter, which turns event delivery off, enters the new scene and calls startTransition.
// The subclass's animation ends in finish, which retires the old scene and has the director
// replace the transition. From then on handedOver_ makes onExit and cleanup leave both scenes
// alone; without it they shut both down themselves.
bool TransitionScene::init(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    duration_ = duration;
    in_ = scene;
    in_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionScene::setOutScene(Scene* out, bool cleanupOut) {
    // Retaining before releasing keeps the scene alive when the same one is set again.
    if (out) out->retain();
    if (out_) out_->release();
    out_ = out;
    cleanupOut_ = cleanupOut;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    getEventDispatcher()->setEnabled(false);
    if (out_) out_->onExitTransitionDidStart();
    if (!in_->isRunning()) in_->onEnter();
    inEntered_ = true;
    startTransition();
}

void TransitionScene::finish() {
    if (handedOver_) return;
    // Set before the calls below, so that a repeated finish returns at once and the transition's
    // own onExit does not take the new scene down with it.
    handedOver_ = true;
    if (out_ && !outLeft_) {
        outLeft_ = true;
        out_->onExit();
        if (cleanupOut_) out_->cleanup();
    }
    in_->onEnterTransitionDidFinish();
    getEventDispatcher()->setEnabled(true);
    Director::getInstance()->replaceScene(in_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (handedOver_) return;
    // Cut short (another scene replaced the transition): both scenes leave now.
    if (out_ && !outLeft_) {
        outLeft_ = true;
        out_->onExit();
    }
    if (inEntered_) {
        in_->onExitTransitionDidStart();
        in_->onExit();
    }
    getEventDispatcher()->setEnabled(true);
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (handedOver_) return;
    if (out_ && cleanupOut_) out_->cleanup();
    in_->cleanup();
}

void TransitionScene::draw(RenderQueue& queue, const AffineTransform& transform) {
    if (drawOut_ && out_) out_->visit(queue, transform, Color3B::WHITE, 255);
    if (drawIn_) in_->visit(queue, transform, Color3B::WHITE, 255);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    color_ = color;
    return TransitionScene::init(duration, scene);
}

void TransitionFade::startTransition() {
    drawOut_ = true;
    drawIn_ = false;
    // The cover starts with opacity 0, so the old scene shows first. The drawn scene is switched
    // between the two fades, while the colour hides the change. With a duration of 1 second, the
    // switch comes after 0.5.
    LayerColor* layer = LayerColor::create(Color4B(color_, 0));
    addChild(layer, 1);
    const float half = getDuration() / 2.0f;
    layer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] {
                                          drawOut_ = false;
                                          drawIn_ = true;
                                      }),
                                      FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

}  // namespace eng
