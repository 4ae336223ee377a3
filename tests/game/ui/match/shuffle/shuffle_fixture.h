// Test fixture: a headless 640 x 1024 view with the game's metrics and the ui_game sheet, a dark
// scene, the dummy audio driver, and helpers to step frames and read the koma.
#pragma once

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/core/file_utils.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "framework/app/screen/screen_utils.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/shuffle/b2_koma.h"
#include "game/ui/match/shuffle/barrier_vesel.h"
#include "game/ui/match/shuffle/shuffle_layer.h"
#include "tests/engine/render/render_fixture.h"

namespace shuffle_test {

inline constexpr const char* kRear = "koma_rear_base_check.png";
inline constexpr float kFrame = 1.0f / 60.0f;

class ShuffleTest : public eng::testing::RenderTest {
  protected:
    void SetUp() override {
        const std::filesystem::path resources = MAHO_TEST_RESOURCES_DIR;
        if (!std::filesystem::exists(resources / "ui_game.plist")) {
            GTEST_SKIP() << "the resources are not built (the `resources` target): no koma to show";
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RenderTest::SetUp();
        eng::Director::getInstance()->setAnimationInterval(kFrame);
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setDefaultResourceRootPath(resources.string());
        files->setSearchPaths({});
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_game.plist"));
        ASSERT_TRUE(ccx::CCxScreenUtils::ref()->init(true, 640, 1024, 0, 100));
        CxGameEntity::ref()->enabled_sound = 1;
        CxBarrierVesel::setOrbitAngle(0.0f);
        eng::setRandomSeed(1234);
    }
    void TearDown() override {
        if (IsSkipped()) return;
        RenderTest::TearDown();
        eng::AutoreleasePool::current().drain();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::AudioEngine::end();
    }

    /// A layer with its koma, as the match scene makes it (anchored at its lower-left corner),
    /// not yet in the scene.
    static CxUiB2ShuffleLayer* newFilledLayer() {
        CxUiB2ShuffleLayer* layer = CxUiB2ShuffleLayer::create();
        layer->setAnchorPoint(eng::Vec2(0, 0));
        layer->createKomas(kRear);
        return layer;
    }
    static std::vector<CxB2Koma*> komasOf(const CxUiB2WorldLayer* layer) {
        std::vector<CxB2Koma*> komas;
        for (CxUiB2BodySprite* sprite : layer->getBodies()) {
            if (auto* koma = dynamic_cast<CxB2Koma*>(sprite)) komas.push_back(koma);
        }
        return komas;
    }
    /// Every body of the layer's koma, position and angle, in order.
    static std::vector<float> snapshot(const CxUiB2WorldLayer* layer) {
        std::vector<float> values;
        for (const CxB2Koma* koma : komasOf(layer)) {
            const b2Body* body = koma->getBody();
            values.push_back(body->GetPosition().x);
            values.push_back(body->GetPosition().y);
            values.push_back(body->GetAngle());
        }
        return values;
    }
    /// Frames of the director (1/60 s each).
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop();
    }
};

}  // namespace shuffle_test
