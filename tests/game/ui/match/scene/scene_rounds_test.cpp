// The match scene's rounds: the master draw before the first shuffle, the shuffle and its round
// label, the board with its menu and dish, the result and "next" (the next round with nothing left
// of the last one, or the award after the last round).
#include <string>

#include <functional>

#include "engine/scene/transition.h"
#include "framework/app/audio/audio_manager.h"
#include "game/ui/match/menu/ui_maho_back.h"
#include "game/ui/match/menu/ui_maho_decide_master.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/shuffle/shuffle_layer.h"
#include "game/ui/match/table/ui_maho_dish.h"
#include "game/ui/meta/award/ui_award_scene.h"
#include "game/ui/meta/ui_window_popup.h"
#include "tests/game/ui/match/scene/scene_fixture.h"

namespace scene_test {
namespace {

// The first round opens with the master draw and only then the shuffle, with the room's name as
// its label; the board, menu and dish come when the shuffle is over.
TEST_F(SceneTest, TheFirstRoundDecidesTheMasterBeforeTheShuffle) {
    skipGuide();
    ASSERT_NE(startScene(kPub), nullptr);
    CxUiMahoScene* s = scene();
    EXPECT_EQ(childrenOf<CxUiMahoDecideMaster>(s).size(), 1u);
    EXPECT_TRUE(childrenOf<CxUiB2ShuffleLayer>(s).empty());
    EXPECT_EQ(s->getBoard(), nullptr);
    ASSERT_NE(s->getBack(), nullptr);
    EXPECT_EQ(s->getBack()->getLocalZOrder(), CxUiMahoScene::kZBack);
    ASSERT_TRUE(tickUntil([s] { return !childrenOf<CxUiB2ShuffleLayer>(s).empty(); }, 20));
    // The master was named while the draw showed.
    const std::string master = game()->getPlayer(game()->getMaster())->getName();
    const std::vector<std::string> said = messagesOf(s);
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[0], ccx::CCxGetStr("txt_master_is1") + master + ccx::CCxGetStr("txt_master_is2"));
    EXPECT_EQ(said[1], game()->getRoomName());
    EXPECT_EQ(s->getBoard(), nullptr) << "the board waits for the shuffle";
    ASSERT_TRUE(tickUntil([s] { return s->getBoard() != nullptr; }, 5));
    EXPECT_TRUE(childrenOf<CxUiB2ShuffleLayer>(s).empty()) << "the shuffle removed itself";
    EXPECT_EQ(s->getBoard()->getLocalZOrder(), CxUiMahoScene::kZBoard);
    ASSERT_NE(s->getMenu(), nullptr);
    EXPECT_EQ(s->getMenu()->getLocalZOrder(), CxUiMahoScene::kZMenu);
    EXPECT_NE(s->getDish(), nullptr);
    EXPECT_EQ(events("room_start"), std::vector<std::string>{"event room_start room 'pub'"});
}

// A five-round game played through: every later round shuffles at once (no master draw), the
// third one's label reads "Round 3 / 5"; "next" leaves no result, board, menu, dish, background or
// message of the last round behind; "next" on the fifth result goes to the award.
TEST_F(SceneTest, NextStartsTheNextRoundCleanAndTheLastGoesToTheAward) {
    skipGuide();
    ASSERT_NE(startScene(kTheatrum), nullptr);
    CxUiMahoScene* s = scene();
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(playToResult());
        EXPECT_EQ(s->getResultPopup()->getTag(), CxUiMahoScene::kTagResultPopup);
        EXPECT_EQ(s->getResultPopup()->getLocalZOrder(), CxUiMahoScene::kZPopup);
        if (round == 5) break;
        const CxUiMahoResultPopup* oldResult = s->getResultPopup();
        pressNext();
        EXPECT_EQ(s->getResultPopup(), nullptr);
        EXPECT_TRUE(childrenOf<CxUiMahoDecideMaster>(s).empty());
        ASSERT_EQ(childrenOf<CxUiB2ShuffleLayer>(s).size(), 1u) << "the shuffle starts at once";
        EXPECT_EQ(s->getBoard(), nullptr);
        if (round == 2) {
            const std::vector<std::string> said = messagesOf(s);
            ASSERT_FALSE(said.empty());
            EXPECT_EQ(said.back(), ccx::CCxGetStr("txt_round") + " 3 / 5");
        }
        ASSERT_TRUE(tickUntil([s] { return s->getBoard() != nullptr; }, 5));
        // One of each piece; the old result hid and removed itself.
        EXPECT_EQ(childrenOf<CxUiMahoLayer>(s).size(), 1u);
        EXPECT_EQ(childrenOf<CxUiMahoMenu>(s).size(), 1u);
        EXPECT_EQ(childrenOf<CxUiMahoBack>(s).size(), 1u);
        EXPECT_TRUE(childrenOf<CxUiMahoResultPopup>(s).empty());
        EXPECT_TRUE(childrenOf<CxUiWindowPopup>(s).empty());
        (void)oldResult;
    }
    // Messages leave once they have played: none of the earlier rounds is left.
    EXPECT_LE(messagesOf(s).size(), 2u);
    EXPECT_EQ(game()->getRoundNo(), 5u);
    pressNext();
    EXPECT_TRUE(s->isLeaving());
    EXPECT_EQ(events("room_award"), std::vector<std::string>{"event room_award room 'theatrum'"});
    ccx::testing::step(2);
    auto* fade = dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    ccx::testing::stepSeconds(0.4f);
    auto* award = dynamic_cast<CxUiAwardScene*>(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->getGame(), game());
}

// Behind the result: "board" hides it (held in the scene) and brings the menu's back-to-result
// button, which shows it again; the result's help opens over it at z 11 and, closing, brings the
// result back.
TEST_F(SceneTest, TheResultComesBackFromTheBoardAndFromItsHelp) {
    skipGuide();
    ASSERT_NE(startScene(kFarm), nullptr);
    CxUiMahoScene* s = scene();
    ASSERT_TRUE(playToResult());
    CxUiMahoResultPopup* result = s->getResultPopup();
    press(pressable(result->getMenu(), CxUiMahoResultPopup::kTagWatch));
    EXPECT_EQ(s->getCurrentPopup(), nullptr);
    ASSERT_TRUE(tickUntil(
        [s] { return pressable(s->getMenu()->getBackResult(), CxUiMahoMenu::kTagBackToResult); }, 3));
    EXPECT_EQ(s->getResultPopup(), result) << "held while hidden";
    EXPECT_EQ(result->getParent(), s);
    press(pressable(s->getMenu()->getBackResult(), CxUiMahoMenu::kTagBackToResult));
    EXPECT_EQ(s->getCurrentPopup(), result);
    ASSERT_TRUE(tickUntil([this] { return resultReady(); }, 3));

    press(pressable(result->getMenu(), CxUiMahoResultPopup::kTagHowto));
    CxUiWindowPopup* help = s->getCurrentPopup();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getName(), "help_on_result");
    EXPECT_EQ(help->getLocalZOrder(), CxUiMahoScene::kZPopupOnResult);
    ASSERT_TRUE(tickUntil([help] { return help->getState() == ccx::CCxPopupView::kShown; }, 2));
    press(pressable(help, CxUiTag::kButton));
    EXPECT_EQ(s->getCurrentPopup(), result);
    ASSERT_TRUE(tickUntil([this] { return resultReady(); }, 3));
}

// Fast game shortens the shuffle (and the background's zoom with it) from 2.0 s to 0.6 s, and the
// music's hand-over from the title's track from 15 s to 6 s.
TEST_F(SceneTest, FastGameShortensTheShuffleAndTheMusicHandOver) {
    struct Case {
        bool fast;
        double shuffle;
        double musicStart;
    } const cases[] = {{true, 0.6, 6.0}, {false, 2.0, 15.0}};
    skipGuide();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fast);
        ccx::CCxAudio* music = ccx::CCxAudioManager::ref()->getMusic();
        ASSERT_NE(music, nullptr);
        music->stop();
        ASSERT_TRUE(music->play("sounds/bgm_step_by_step.mp3", true));
        ASSERT_NE(startScene(kPub, c.fast), nullptr);
        CxUiMahoScene* s = scene();
        double now = 0;
        auto until = [&now](const std::function<bool()>& done, double seconds) {
            for (int frames = static_cast<int>(seconds / kFrame); frames > 0 && !done(); --frames) {
                tick();
                now += kFrame;
            }
            return done();
        };
        ASSERT_TRUE(until([s] { return !childrenOf<CxUiB2ShuffleLayer>(s).empty(); }, 20));
        const double shuffleFrom = now;
        const float backScale = s->getBack()->getScale();
        ASSERT_TRUE(until([s] { return s->getBoard() != nullptr; }, 5));
        EXPECT_NEAR(now - shuffleFrom, c.shuffle, 3 * kFrame);
        EXPECT_GT(backScale, 0.99f);
        EXPECT_FLOAT_EQ(s->getBack()->getScale(), 1.0f) << "the zoom ends where it began";
        ASSERT_LT(now, c.musicStart - 0.2);
        until([] { return false; }, c.musicStart - 0.2 - now);
        EXPECT_NE(music->getPath(), CxUiMahoScene::kMusic);
        until([] { return false; }, 0.4);
        EXPECT_EQ(music->getPath(), CxUiMahoScene::kMusic);
    }
}

}  // namespace
}  // namespace scene_test
