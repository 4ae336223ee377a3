// The master draw: the plates of the game's four players, the hops (one 48-bit draw r, r + 30
// hops t / (master + r + 29) apart) landing on the game's master for every master and every r,
// the callbacks at t and 2t at both speeds, and the layer gone before the second; the background.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/text/label.h"
#include "framework/ui/label_frame.h"
#include "framework/ui/tile_spread.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/menu/ui_maho_back.h"
#include "game/ui/match/menu/ui_maho_decide_master.h"
#include "game/ui/match/player/ui_maho_player.h"
#include "tests/game/ui/match/fx/fx_fixture.h"

namespace {

using fx_test::FxTest;
using fx_test::near;

const eng::Vec2 kCentre(320, 562);

class DecideMasterTest : public FxTest {
  protected:
    void SetUp() override {
        FxTest::SetUp();
        // A skip in FxTest::SetUp only returns from that function, so this one has to stop by
        // itself; TearDown makes the same test.
        if (IsSkipped()) return;
        progress_ = std::make_unique<CxGameEntity>();
        progress_->getRoomRecord(1)->lock_state = 1;
    }
    void TearDown() override {
        if (IsSkipped()) return;
        // The flag is cleared while the entity still exists, and progress_ is released last, so
        // the entity outlives whatever FxTest::TearDown takes down.
        CxGameEntity::ref()->enabled_fast_game = 0;
        FxTest::TearDown();
        progress_.reset();
    }
    /// A game of room 1 started with the 48-bit seed (which draws its master).
    eng::RefPtr<CxMahoGame> startGame(long seed) {
        const CxMahoRoom::Room& room = *CxMahoRoom::getWithId(1);
        // The balance is set, not added to, on every call: a loop starting many games on one
        // entity has the fee plus 100 each time.
        progress_->getWallet()->setItemOwn(kGameItemCoin, room.feeCoin + 100);
        eng::RefPtr<CxMahoGame> game(CxMahoGame::create(progress_.get()));
        CxMahoRandom::State state = CxMahoRandom::State::fromSeed(seed);
        // Draws made while scoped lives come from this state, so the same seed gives the same
        // master.
        CxMahoRandom::ScopedState scoped(state);
        EXPECT_TRUE(game->startGame(4, 1));
        return game;
    }
    /// A state whose next draw modulo 10 is r.
    static CxMahoRandom::State stateDrawing(int r) {
        // Tries seeds 1, 2, 3 and so on with no upper limit, so r has to be 0 to 9; a remainder of
        // 10 would never come up. The trial draw is made on the copy, which leaves the returned
        // state still before that draw.
        for (long seed = 1;; ++seed) {
            CxMahoRandom::State state = CxMahoRandom::State::fromSeed(seed);
            CxMahoRandom::State probe = state;
            CxMahoRandom::ScopedState scoped(probe);
            if (CxMahoRandom::next() % 10 == r) return state;
        }
    }
    std::unique_ptr<CxGameEntity> progress_;
};

TEST_F(DecideMasterTest, TheIconLandsOnTheGamesMasterForEveryMasterAndEveryDraw) {
    // Games whose drawn masters cover all four seats.
    std::map<uint32_t, eng::RefPtr<CxMahoGame>> games;
    // emplace keeps the first game for a master and drops later ones, so the loop ends once four
    // different masters are held or after seed 499.
    for (long seed = 1; games.size() < 4 && seed < 500; ++seed) {
        eng::RefPtr<CxMahoGame> game = startGame(seed);
        games.emplace(game->getMaster(), game);
    }
    ASSERT_EQ(games.size(), 4u);
    CxGameEntity::ref()->enabled_fast_game = 1;  // t = 0.6 s: the same hops, sooner
    for (const auto& [master, game] : games) {
        for (int r = 0; r < 10; ++r) {
            SCOPED_TRACE(testing::Message() << "master " << master << ", r " << r);
            CxUiMahoDecideMaster* draw = CxUiMahoDecideMaster::create();
            const eng::RefPtr<CxUiMahoDecideMaster> held(draw);
            scene()->addChild(draw, 5);
            CxMahoRandom::State state = stateDrawing(r);
            {
                // The scope covers show alone, since that is where the hop draw is made.
                CxMahoRandom::ScopedState scoped(state);
                draw->show(game.get(), nullptr, nullptr);
            }
            // With master 2 and r 3 the counter starts at 34 and 33 hops bring it to 1. A hop goes
            // to the seat of the counter modulo 4 before counting down, so the last one uses 2,
            // the master. For master 0 the counter ends at -1.
            const int start = static_cast<int>(master) + r + 29;
            EXPECT_EQ(draw->getHopCount(), r + 30);
            EXPECT_EQ(draw->getHopCounter(), start);
            EXPECT_FLOAT_EQ(draw->getHopInterval(), 0.6f / static_cast<float>(start));
            eng::Sprite* icon = draw->getIcon();
            ASSERT_NE(icon, nullptr);
            startClock();
            // Starting from 34, the hops are 0.6 / 34 = 0.0176 s apart, so the extra 0.02 s would
            // also let one hop too many show up in the counter.
            runTo(draw->getHopInterval() * static_cast<float>(r + 30) + 0.02f);
            EXPECT_EQ(draw->getHopCounter(), static_cast<int>(master) - 1) << "every hop made";
            EXPECT_TRUE(near(icon->getPosition(),
                             kCentre + CxUiMahoDecideMaster::getSeatOffset(master) - eng::Vec2(0, 50),
                             0.01f));
            // The pass ends at about 0.6 s, before the layer would remove itself at 1.2 s, so it
            // is taken out here.
            draw->removeFromParent();
        }
    }
}

TEST_F(DecideMasterTest, PlatesOfTheFourPlayersThenShownAtTAndFinishedAt2T) {
    eng::RefPtr<CxMahoGame> game = startGame(3);
    for (bool fast : {false, true}) {
        SCOPED_TRACE(fast);
        CxGameEntity::ref()->enabled_fast_game = fast ? 1 : 0;
        const float t = fast ? 0.6f : 2.0f;
        CxUiMahoDecideMaster* draw = CxUiMahoDecideMaster::create();
        const eng::RefPtr<CxUiMahoDecideMaster> held(draw);
        scene()->addChild(draw, 5);
        int shown = 0, finished = 0;
        bool goneBeforeFinished = false;
        draw->show(
            game.get(), [&] { ++shown; },
            [&] {
                ++finished;
                // draw is read here after the layer has left the scene; held above keeps the
                // pointer valid.
                goneBeforeFinished = draw->getParent() == nullptr;
            });
        // Seats 0 to 3 lie below, left, above and right of the centre. They are written out here
        // rather than taken from getSeatOffset, which the other test relies on.
        const eng::Vec2 seats[4] = {{0, -200}, {-200, 0}, {0, 200}, {200, 0}};
        for (unsigned j = 0; j < 4; ++j) {
            SCOPED_TRACE(j);
            CxUiMahoPlayer* plate = draw->getPlate(j);
            ASSERT_NE(plate, nullptr);
            EXPECT_TRUE(near(plate->getPosition(), kCentre + seats[j]));
            EXPECT_FLOAT_EQ(plate->getScale(), 0.666f);
            EXPECT_EQ(plate->getNameLabel()->getLabel()->getString(), game->getPlayer(j)->getName());
        }
        EXPECT_EQ(frameOf(draw->getIcon()), "gu_icon_master.png");
        startClock();
        // Single hops are checked at the slow speed only: there they are at least 2 / 41 = 0.049 s
        // apart, about three frames of 1/60 s, against at most 0.6 / 29 = 0.021 s at the fast one.
        if (!fast) {
            // t / h apart, counting the seats down from h modulo 4.
            const float interval = draw->getHopInterval();
            // r is left to chance here, so the count is read from the layer. From 34 the seats
            // would be 2, 1, 0, 3, 2, 1.
            int counter = draw->getHopCounter();
            for (int hop = 1; hop <= 6; ++hop, --counter) {
                SCOPED_TRACE(hop);
                runTo(interval * static_cast<float>(hop) + 1 / 120.0f);
                EXPECT_EQ(draw->getHopCounter(), counter - 1);
                EXPECT_TRUE(near(draw->getIcon()->getPosition(),
                                 kCentre + seats[static_cast<unsigned>(counter % 4)] - eng::Vec2(0, 50)));
            }
        }
        runTo(t - 0.02f);
        EXPECT_EQ(shown, 0);
        runTo(t);
        EXPECT_EQ(shown, 1);
        runTo(2 * t - 0.02f);
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(inScene(draw));
        runTo(2 * t);
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(goneBeforeFinished) << "the layer removed itself before calling on";
        EXPECT_EQ(shown, 1);
    }
}

TEST_F(FxTest, TheBackgroundIsTheRoomColourUnderAFaintDriftingPattern) {
    CxHelperFx::s_roomBackColor = eng::Color3B(30, 110, 70);
    CxUiMahoBack* back = CxUiMahoBack::create();
    ASSERT_NE(back, nullptr);
    eng::LayerColor* colour = back->getColorLayer();
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(back->getChildByTag(0), colour);
    EXPECT_EQ(colour->getLocalZOrder(), 1);
    EXPECT_EQ(colour->getColor(), eng::Color3B(30, 110, 70));
    EXPECT_EQ(colour->getOpacity(), 255);
    EXPECT_EQ(colour->getContentSize(), eng::Size(640, 1024));
    ccx::CCxTileSpread* tiles = back->getInnerDecoration();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->getLocalZOrder(), 2);
    EXPECT_EQ(tiles->getOpacity(), 16);
    EXPECT_EQ(tiles->getColor(), eng::Color3B::BLACK);
    // The tiles are child nodes, so the opacity of 16 and the black reach them only by cascading.
    EXPECT_TRUE(tiles->isCascadeOpacityEnabled());
    EXPECT_TRUE(tiles->isCascadeColorEnabled());
    EXPECT_FLOAT_EQ(tiles->getSpeed(), 5);
    EXPECT_NEAR(tiles->getVelocity().x, tiles->getVelocity().y, 1e-4f) << "along 45 degrees";
    EXPECT_GT(tiles->getChildrenCount(), 0u);
    // The colour is read when the background is made: a later room makes its own.
    CxHelperFx::s_roomBackColor = eng::Color3B::WHITE;
    EXPECT_EQ(colour->getColor(), eng::Color3B(30, 110, 70));
}

}  // namespace
