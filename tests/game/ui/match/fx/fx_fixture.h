// The stage of the match pieces' tests: the dialog stage (ui_game, the string tables, a new
// player's progress) with the dummy audio driver, the splash sheet, and helpers to read nodes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/core/ref.h"
#include "engine/scene/node.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "game/ui/match/fx/helper_fx.h"
#include "tests/game/ui/meta/meta_fixture.h"

namespace fx_test {

using ccx::testing::kFrame;
using ccx::testing::step;
using ccx::testing::stepSeconds;

class FxTest : public cx::testing::MetaTest {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        MetaTest::SetUp();
        if (IsSkipped()) return;
        ccx::CCxNodeFactory::spriteframe("ui_splash");
        CxHelperFx::s_roomBackColor = eng::Color3B::WHITE;
    }
    void TearDown() override {
        if (IsSkipped()) return;
        MetaTest::TearDown();
        eng::AudioEngine::end();
    }

    /// Counts time from now: work started before the next frame has run `frames / 60` seconds
    /// after that many frames.
    void startClock() { frames_ = 0; }
    /// Steps frames until `seconds` after `startClock` (to the nearest frame).
    void runTo(float seconds) {
        const int target = static_cast<int>(std::lround(seconds / kFrame));
        if (target > frames_) step(target - frames_);
        frames_ = std::max(frames_, target);
    }
    float clock() const { return static_cast<float>(frames_) * kFrame; }

    /// Marks the sounds started from now on for `soundsSince`.
    static int soundMark() { return probeSoundId(); }
    /// The files of the sounds started since the mark and still playing (file names from
    /// "sounds/").
    static std::vector<std::string> soundsSince(int mark) {
        std::vector<std::string> files;
        const int now = probeSoundId();
        for (int id = mark + 1; id < now; ++id) {
            const std::string path = eng::AudioEngine::getPath(id);
            const size_t at = path.rfind("sounds/");
            if (at != std::string::npos) files.push_back(path.substr(at));
        }
        return files;
    }

    /// The frame a sprite or nine-slice shows, by the name it was cached under ("" for none).
    static std::string frameOf(const eng::Node* node) {
        const eng::SpriteFrame* frame = nullptr;
        if (auto* sprite = dynamic_cast<const eng::Sprite*>(node)) frame = sprite->getSpriteFrame();
        if (auto* nine = dynamic_cast<const eng::Scale9Sprite*>(node)) frame = nine->getSpriteFrame();
        return frame ? frame->getName() : "";
    }
    /// The first child of the type, or none.
    template <typename T>
    static T* childOf(const eng::Node* node) {
        for (eng::Node* child : node->getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child)) return hit;
        }
        return nullptr;
    }
    /// Whether the node is still somewhere under the scene.
    bool inScene(const eng::Node* node) const {
        for (const eng::Node* n = node; n; n = n->getParent()) {
            if (n == scene()) return true;
        }
        return false;
    }

  private:
    // Sound ids count up: a sound started and stopped at once gives the next one.
    static int probeSoundId() {
        const int id = eng::AudioEngine::play2d("sounds/se_btn_fwd_00.mp3", false, 0.0f);
        eng::AudioEngine::stop(id);
        return id;
    }

    int frames_ = 0;
};

/// Expects two positions within a hundredth of a unit.
inline ::testing::AssertionResult near(const eng::Vec2& a, const eng::Vec2& b, float tolerance = 0.01f) {
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

}  // namespace fx_test
