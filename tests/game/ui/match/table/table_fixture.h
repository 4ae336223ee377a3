// The stage of the table tests: the dialog tests' headless stage (the built sheet "ui_game", the
// string tables, a new player's progress) with silent audio, a fixed visual seed, and helpers to
// deal boxes through the rules and to read the koma views.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/director.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_random.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/table/ui_maho_koma.h"
#include "tests/game/ui/meta/meta_fixture.h"

namespace table_test {

using ccx::testing::kFrame;
using ccx::testing::step;
using ccx::testing::stepSeconds;

/// Room 1 (the pub, rear "koma_rear_base_ship.png") unless a test says otherwise.
inline constexpr uint32_t kRoom = 1;

/// The frame name a sprite shows ("" for none).
inline std::string frameOf(const eng::Sprite* sprite) {
    if (!sprite || !sprite->getSpriteFrame()) return "";
    return sprite->getSpriteFrame()->getName();
}

/// Every frame name a koma view shows, face sprites included, in drawing order of the koma.
inline std::vector<std::string> framesOf(const CxUiMahoKoma* koma) {
    std::vector<std::string> names;
    for (const eng::Sprite* s :
         {koma->getInner(), koma->getVocation(), koma->getBase(), koma->getGradeSprite(), koma->getRear(),
          koma->getSide(), koma->getHollow(), koma->getShine()}) {
        if (s) names.push_back(frameOf(s));
    }
    return names;
}

/// A round dealt through the rules from a seeded 48-bit sequence: four seats, master 0, the
/// computer seats dealt from the top as the human is (no proposals).
inline eng::RefPtr<CxMahoGameRound> dealRound(long seed) {
    CxMahoRandom::seed(seed);
    eng::RefPtr<CxMahoGameRound> round(CxMahoGameRound::create());
    round->startRound(4, 0, 0);
    for (uint32_t seat = 1; seat < 4; ++seat) round->dealKoma(seat, CxMahoBox());
    round->dealKoma(0);
    return round;
}

class TableTest : public cx::testing::MetaTest {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        cx::testing::MetaTest::SetUp();
        if (IsSkipped()) return;
        CxMahoHandAnalyst::ref()->rebuildNames();
        eng::setRandomSeed(20250101);
        CxGameEntity::ref()->enabled_fast_game = 0;
    }
    void TearDown() override {
        if (IsSkipped()) return;
        cx::testing::MetaTest::TearDown();
        eng::AudioEngine::end();
    }

    /// Loads the tables of a language ("" or "-ja") and the hand names with them.
    static void useLanguage(const std::string& suffix) {
        cx::testing::loadStrings(suffix);
        CxMahoHandAnalyst::ref()->rebuildNames();
    }
    /// Marks the sounds started from now on for `soundsSince`.
    static int soundMark() { return probeSoundId(); }
    /// The files ("sounds/...") of the sounds started since the mark.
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
    /// Actions running on a node.
    static size_t actionsOn(const eng::Node* node) {
        return eng::Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(node);
    }

  private:
    // Sound ids count up: a silent sound started and stopped at once gives the next one.
    static int probeSoundId() {
        const int id = eng::AudioEngine::play2d("sounds/se_btn_fwd_00.mp3", false, 0.0f);
        eng::AudioEngine::stop(id);
        return id;
    }
};

}  // namespace table_test
