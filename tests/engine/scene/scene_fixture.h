// A director with a windowless view and a running scene, stepped one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace eng::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

/// A 640 x 1024 design area on a frame of the same size; the scene runs from the first frame.
class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        director->reset();
        GLView* view = GLView::create(Size(640, 1024));
        view->setDesignResolutionSize(640, 1024, ResolutionPolicy::kShowAll);
        director->setOpenGLView(view);
        director->setAnimationInterval(kFrame);
        scene_ = Scene::create();
        director->runWithScene(scene_);
        step(1);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        Director::getInstance()->setOpenGLView(nullptr);
    }
    /// Runs frames of exactly 1/60 s.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop();
    }
    Scene* scene() const { return scene_; }

  private:
    Scene* scene_ = nullptr;
};

/// A node (or scene) that writes its lifecycle calls into a shared journal as "name:call".
template <typename Base = Node>
class Journaled : public Base {
  public:
    static Journaled* create(std::string name, std::vector<std::string>* journal) {
        auto* node = createAutoreleased<Journaled>();
        node->label_ = std::move(name);
        node->journal_ = journal;
        return node;
    }
    void onEnter() override {
        Base::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        note("leaving");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Base::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Base::cleanup();
    }

  private:
    void note(const char* what) {
        if (journal_) journal_->push_back(label_ + ":" + what);
    }
    std::string label_;
    std::vector<std::string>* journal_ = nullptr;
};

}  // namespace eng::testing
