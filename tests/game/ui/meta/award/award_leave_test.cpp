// Leaving the award: OK asks for the full-screen advertisement when the progress draws one for
// the room (never in a level-1 room, 6 times in 10 in one-round rooms, always otherwise), then
// covers the scene and fades to a new title; the desktop shows no advertisement and goes on at
// once; keys press OK once it is enabled; the award leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/menu/menu.h"
#include "engine/scene/director.h"
#include "engine/scene/transition.h"
#include "framework/ui/touchable_view.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "game/match/maho_random.h"
#include "game/ui/match/fx/helper_fx.h"
#include "platform/desktop/platform_bridge_desktop.h"
#include "tests/game/ui/meta/award/award_fixture.h"

namespace award_test {
namespace {

const std::string kAdCall = "fullAd ad_spot_full_award";

int adCalls(const std::vector<std::string>& calls) {
    int n = 0;
    for (const std::string& call : calls) n += call == kAdCall ? 1 : 0;
    return n;
}

eng::Node* okButton(CxUiAwardPopup* popup) {
    return popup->getMenu()->getChildByTag(CxUiAwardPopup::kTagOk);
}

TEST_F(AwardTest, TheAdvertisementDrawHasTheOddsOfItsRoom) {
    // Seeded draws of the game's 48-bit source; the same seed replayed gives the expected count.
    constexpr int kPresses = 2000;
    constexpr long kSeed = 4242;
    const struct {
        uint32_t roomId;
        bool draws;  // one round: a draw per press
        int always;  // 0 never, 1 always, -1 by the draw
    } rooms[] = {{kFarm, false, 0}, {kFamily, true, -1}, {kPub, false, 1}, {kAcro, false, 1}};
    for (const auto& room : rooms) {
        SCOPED_TRACE(testing::Message() << "room " << room.roomId);
        eng::RefPtr<CxMahoGame> game = finishedGame(room.roomId, {5200, 4800, 5100, 4900});
        CxUiAwardScene* award = showAward(game.get(), false);
        bridge.calls.clear();
        CxMahoRandom::State state = CxMahoRandom::State::fromSeed(kSeed);
        int asked = 0;
        long after = 0;  // the source's next draw once the presses are done
        {
            CxMahoRandom::ScopedState scoped(state);
            for (int i = 0; i < kPresses; ++i) asked += award->showFullAdIfDue() ? 1 : 0;
            after = CxMahoRandom::next();
        }
        EXPECT_EQ(adCalls(bridge.calls), asked);
        CxMahoRandom::State replay = CxMahoRandom::State::fromSeed(kSeed);
        CxMahoRandom::ScopedState scoped(replay);
        int expected = 0;
        for (int i = 0; i < (room.draws ? kPresses : 0); ++i)
            expected += static_cast<unsigned long>(CxMahoRandom::next()) % 10 <= 5 ? 1 : 0;
        // One draw per press where the room needs one, none elsewhere.
        EXPECT_EQ(CxMahoRandom::next(), after);
        if (room.always == 0) {
            EXPECT_EQ(asked, 0);
        } else if (room.always == 1) {
            EXPECT_EQ(asked, kPresses);
        } else {
            EXPECT_EQ(asked, expected) << "true for 0..5 of ten";
            EXPECT_NEAR(static_cast<double>(asked) / kPresses, 0.6, 0.035);
        }
    }
}

TEST_F(AwardTest, OkAsksForTheAdvertisementThenCoversTheSceneAndFadesToTheTitle) {
    for (const uint32_t roomId : {kPub, kFarm}) {
        SCOPED_TRACE(testing::Message() << "room " << roomId);
        eng::RefPtr<CxMahoGame> game = finishedGame(roomId, {5200, 4800, 5100, 4900});
        CxUiAwardScene* award = showAward(game.get(), false);
        runTo(popup()->getMenuEnableTime() + 0.1f);
        reveal();
        bridge.calls.clear();
        const int mark = soundMark();
        tapNode(okButton(popup()));
        EXPECT_EQ(adCalls(bridge.calls), roomId == kPub ? 1 : 0) << "level 1: never";
        EXPECT_TRUE(award->isLeaving());
        EXPECT_EQ(soundsSince(mark), std::vector<std::string>{"sounds/se_btn_fwd_00.mp3"});
        auto* cover = dynamic_cast<ccx::CCxTouchableView*>(award->getChildren().back());
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->getLocalZOrder(), CxUiAwardScene::kZCover);
        EXPECT_TRUE(cover->isTouchListenerOn());
        EXPECT_TRUE(cover->isSwallowTouches());

        // A second press, a tap or a key on the way out does nothing more.
        ccx::testing::step(1);
        award->onOk();
        tapNode(okButton(popup()));
        key(eng::KeyCode::kBack);
        EXPECT_EQ(adCalls(bridge.calls), roomId == kPub ? 1 : 0);

        eng::Director* director = eng::Director::getInstance();
        EXPECT_NE(dynamic_cast<eng::TransitionFade*>(director->getRunningScene()), nullptr);
        ccx::testing::stepSeconds(0.3f);
        ccx::testing::step(2);
        auto* title = dynamic_cast<CxUiTitleScene*>(director->getRunningScene());
        ASSERT_NE(title, nullptr);
        bool splash = false;
        for (eng::Node* child : title->getChildren())
            splash |= child->getName() == CxHelperFx::kGateSplashName;
        EXPECT_TRUE(splash) << "opening over the title";
        // Nothing else holds the award once it has gone; the notifications it played have gone too.
        EXPECT_EQ(held->getReferenceCount(), 1u);
        EXPECT_EQ(director->getNotificationNode()->getChildByTag(CxUiNotificationLayer::kPanelTag), nullptr);
        held = nullptr;
    }
}

TEST_F(AwardTest, TheDesktopShowsNoAdvertisementAndTheAwardGoesOnAtOnce) {
    ccx::CCxPlatformBridgeDesktop desktop;
    ccx::CCxPlatformAccess::ref()->setBridge(&desktop);
    eng::RefPtr<CxMahoGame> game = finishedGame(kPub, {5200, 4800, 5100, 4900});
    CxUiAwardScene* award = showAward(game.get(), false);
    runTo(popup()->getMenuEnableTime() + 0.1f);
    reveal();
    EXPECT_TRUE(award->showFullAdIfDue()) << "asked: the draw was made";
    tapNode(okButton(popup()));
    ccx::testing::step(1);
    EXPECT_NE(dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance()->getRunningScene()), nullptr)
        << "the fade starts in the frame after OK";
    ccx::testing::stepSeconds(0.3f);
    ccx::testing::step(2);
    EXPECT_NE(dynamic_cast<CxUiTitleScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    ccx::CCxPlatformAccess::ref()->setBridge(&bridge);
}

TEST_F(AwardTest, ReturnAndEscapePressOkOnceItIsEnabled) {
    for (const eng::KeyCode code : {eng::KeyCode::kEnter, eng::KeyCode::kBack}) {
        SCOPED_TRACE(code == eng::KeyCode::kEnter ? "Return" : "Escape");
        eng::RefPtr<CxMahoGame> game = finishedGame(kPub, {5200, 4800, 5100, 4900});
        CxUiAwardScene* award = showAward(game.get(), false);
        runTo(popup()->getMenuEnableTime() - 0.2f);
        reveal();
        key(code);
        tapNode(okButton(popup()));
        ccx::testing::step(1);
        EXPECT_FALSE(award->isLeaving()) << "held back while the rewards play";
        runTo(popup()->getMenuEnableTime() + 0.2f);
        key(code);
        ccx::testing::step(1);
        EXPECT_TRUE(award->isLeaving());
        ccx::testing::stepSeconds(0.4f);
        held = nullptr;
    }
}

}  // namespace
}  // namespace award_test
