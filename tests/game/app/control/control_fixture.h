// The control channel in the test program: a headless view, a scene of the test's making, and a
// channel whose answers are read back as JSON.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/gl_view_impl.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "game/app/control/control_channel.h"

namespace control_test {

class ControlFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        view = eng::GLViewImpl::createHeadless("control-test", eng::Size(640, 1024));
        ASSERT_NE(view, nullptr);
        director->setOpenGLView(view);
        view->setDesignResolutionSize(640, 1024, eng::ResolutionPolicy::kShowAll);
        scene = eng::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override {
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        director->setOpenGLView(nullptr);
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::AutoreleasePool::current().drain();
    }

    /// Runs one command line and gives its answer.
    nlohmann::json send(const std::string& line) {
        out.str("");
        channel.executeLine(line);
        const std::string text = out.str();
        EXPECT_EQ(text.empty() ? '\n' : text.back(), '\n') << "one answer line";
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        return nlohmann::json::parse(text, nullptr, false);
    }

    std::ostringstream out;
    CxControlChannel channel{out};
    eng::GLViewImpl* view = nullptr;
    eng::Scene* scene = nullptr;
};

}  // namespace control_test
