// The title scene: its pieces by tag and z, the area tints, the slide between areas in the gate's
// direction and back, a gate above the player's level, unlocking a room in place, every reason a
// room cannot start and the start itself, the bonus coin, and the frame draw of the random source.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/scene/transition.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_frame.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/clock/time_manager.h"
#include "game/match/maho_random.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/meta/title/ui_room_popup.h"
#include "game/ui/meta/ui_pop_label.h"
#include "game/ui/meta/ui_status_panel.h"
#include "tests/game/ui/meta/title/title_fixture.h"

namespace {

using title_test::TitleTest;
using Title = CxUiTitleScene;
using Map = CxUiTitleMapLayer;

// Drives the title scene as a whole: taps and direct calls go in, and the results are read from
// the scene's children, the shared progress, the recording bridge and the director. Progress that
// shapes the opening, such as the level or the current area, is set before the title is opened.
// Time moves only as the tests step it, so what is read straight after a tap is the state before
// any slide or fade has advanced. A match scene comes from a static factory, which the fixture
// takes away again after the test. Maps that the scene is about to drop are held by a reference
// while they are examined.
TEST_F(TitleTest, TheTitleStacksItsPiecesAndTintsThemToTheArea) {
    CxUiTitleScene* scene = openTitle();
    struct Piece {
        int tag;
        int z;
    };
    for (const Piece& piece : {Piece{Title::kTagBack, 0}, Piece{Title::kTagCorners, 1},
                               Piece{Title::kTagMapLayer, 2}, Piece{Title::kTagMenuLayer, 4}}) {
        eng::Node* node = scene->getChildByTag(piece.tag);
        ASSERT_NE(node, nullptr) << piece.tag;
        EXPECT_EQ(node->getLocalZOrder(), piece.z) << piece.tag;
    }
    EXPECT_EQ(scene->getChildByTag(Title::kTagMapLayer), scene->getMapLayer());
    EXPECT_EQ(scene->getChildByTag(Title::kTagCorners)->getChildrenCount(), 4u);
    CxUiStatusPanel* panel = scene->getStatusPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), Title::kZStatus);
    // The window is 640 wide, so x 320 is its middle. The anchor centres the panel across and
    // stands its bottom edge at y 100.
    EXPECT_EQ(panel->getPosition(), eng::Vec2(320, 100));
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(0.5f, 0));
    auto* decor = findNode<CxUiOverDecor>(scene, [](CxUiOverDecor*) { return true; });
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->getLocalZOrder(), Title::kZOverDecor);

    // The six buttons of the frame, at their places from the active area's corners.
    struct Button {
        int tag;
        eng::Vec2 at;
    };
    // The buttons mirror each other in pairs across the 640 wide window: 75 and 565 are both 75
    // from their side, 135 and 505 both 135, 50 and 590 both 50.
    for (const Button& b : {Button{4001, {75, 185}}, Button{4002, {565, 185}}, Button{4003, {135, 959}},
                            Button{4004, {50, 924}}, Button{4005, {505, 959}}, Button{4006, {590, 924}}}) {
        eng::MenuItem* item = menuButton(b.tag);
        ASSERT_NE(item, nullptr) << b.tag;
        EXPECT_EQ(item->getPosition(), b.at) << b.tag;
    }
    EXPECT_EQ(ccx::getTextKey(captionOf(menuButton(4001))), "title_btn_record");

    // After 2 s: the black intro is gone, the background and the corners wear the area's colours.
    ccx::testing::stepSeconds(2.1f);
    EXPECT_EQ(scene->getChildByTag(Title::kTagBack)->getColor(), eng::Color3B(30, 136, 22));
    EXPECT_EQ(scene->getChildByTag(Title::kTagCorners)->getColor(), eng::Color3B(16, 120, 10));
    for (eng::Node* child : scene->getChildren()) EXPECT_NE(child->getLocalZOrder(), Title::kZIntro);
    // Together with the 2.1 s above this makes 8.1 s, just past the 8 s the decoration takes to
    // settle.
    ccx::testing::stepSeconds(6.0f);
    EXPECT_EQ(decor->getFrame()->getOpacity(), 100) << "the over decoration settles in 8 s";
    keepShot(drawFrame(), "title_new_player");
}

TEST_F(TitleTest, GatesSlideTheMapInFromTheirSideAndBackTheOppositeWay) {
    setExperience(310000);  // level 11: every gate opens
    CxUiTitleScene* scene = openTitle();
    const float w = 640;
    const float h = 1024;
    // For the first leg, verona minus negrar is (0 + 0.2, 0 - 1) = (0.2, -1). The larger part is
    // already 1, so the new map starts at (0.2 * 640, -1024) = (128, -1024). The last leg, (-1,
    // -0.5), starts at (-640, -512).
    struct Leg {
        int gate;
        uint32_t to;
        eng::Vec2 from;  // where the new map starts: the direction's larger part is one window
    };
    // negrar (-0.2, 1) -> verona (0, 0): (0.2, -1); back: (-0.2, 1); verona -> mantova (-1, -0.5).
    const Leg legs[] = {
        {3102, 2, {0.2f * w, -h}},
        {3101, 1, {-0.2f * w, h}},
        {3102, 2, {0.2f * w, -h}},
        {3103, 3, {-w, -0.5f * h}},
    };
    // The legs form one route, each starting on the map where the one before ended, because the
    // gate button is looked up on the current map. The third repeats the first only to get back to
    // verona, where gate 3103 is.
    for (const Leg& leg : legs) {
        // Held, so that it can be asked about once the scene has let it go.
        eng::RefPtr<CxUiTitleMapLayer> old = scene->getMapLayer();
        tapNode(mapButton(leg.gate));
        // The scene already names the new map as its own, although the old one is still on screen
        // and sliding out.
        CxUiTitleMapLayer* map = scene->getMapLayer();
        ASSERT_NE(map, old.get()) << leg.gate;
        EXPECT_EQ(map->getAreaId(), leg.to);
        EXPECT_EQ(progress()->current_area_id, static_cast<int32_t>(leg.to));
        EXPECT_NEAR(map->getPositionX(), leg.from.x, 0.01f);
        EXPECT_NEAR(map->getPositionY(), leg.from.y, 0.01f);
        EXPECT_FALSE(map->isEnabled()) << "no button works while it slides";
        EXPECT_FALSE(old->isEnabled());
        // Both maps move by the same amount, so the old one's place is the new one's less its
        // start, however far the easing has got. With the new map of the first leg at (64, -512),
        // the old one is at (-64, 512).
        ccx::testing::stepSeconds(0.25f);
        // Half way, eased: the old map has gone as far out as the new one has come in.
        EXPECT_NEAR(old->getPositionX(), map->getPositionX() - leg.from.x, 0.5f);
        EXPECT_NEAR(old->getPositionY(), map->getPositionY() - leg.from.y, 0.5f);
        // This brings the slide to 0.55 s, a little beyond twice the half-way point, so the new
        // map must be home and its buttons working again.
        ccx::testing::stepSeconds(0.3f);
        EXPECT_EQ(map->getPosition(), eng::Vec2::ZERO);
        EXPECT_TRUE(map->isEnabled());
        EXPECT_EQ(old->getParent(), nullptr) << "the old map is gone";
        // Text keys are compared rather than shown words, so the check holds in any language.
        EXPECT_EQ(ccx::getTextKey(scene->getStatusPanel()->getChildByTag(CxUiStatusPanel::kAreaName)),
                  CxMahoArea::getWithId(leg.to)->getName());
        ccx::testing::stepSeconds(1.5f);  // the gate button's lock-out
    }
    // The route ends in area 3, so once the tint has run its course the background must wear that
    // area's colour and not one of those passed through.
    ccx::testing::stepSeconds(2.0f);
    EXPECT_EQ(scene->getChildByTag(Title::kTagBack)->getColor(), eng::Color3B(48, 92, 160));
}

TEST_F(TitleTest, AGateAboveThePlayersLevelSaysSoAndLeadsNowhere) {
    CxUiTitleScene* scene = openTitle();
    CxUiTitleMapLayer* map = scene->getMapLayer();
    tapNode(mapButton(3102));  // level 4 needed, level 1 held
    EXPECT_EQ(scene->getMapLayer(), map);
    EXPECT_EQ(progress()->current_area_id, 1);
    EXPECT_EQ(popLabelKeys(scene), std::vector<std::string>{"msg_lack_level"});
    // The first argument is the level needed and the second the area to go to. The player holds
    // level 1, so 4 is refused while 1 is let through: an equal level is enough.
    EXPECT_FALSE(scene->checkAndCreateMapLayer(4, 2));
    EXPECT_TRUE(scene->checkAndCreateMapLayer(1, 2));
    EXPECT_EQ(scene->getMapLayer()->getAreaId(), 2u);
    // The labels leave the scene after their show.
    ccx::testing::stepSeconds(3.5f);
    EXPECT_TRUE(popLabelKeys(scene).empty());
}

TEST_F(TitleTest, UnlockingARoomRebuildsTheMapInPlaceAndOpensTheRoom) {
    // Level 2 and 12 coins are exactly what the family room asks for, so this also covers the case
    // where the player has just enough.
    setExperience(4000);  // level 2
    give(5, 12, 0, 0, false);
    CxUiTitleScene* scene = openTitle();
    tapNode(mapButton(3205));
    ccx::testing::stepSeconds(0.5f);
    CxUiRoomLockedPopup* locked = popupOf<CxUiRoomLockedPopup>(scene);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->getFrontActionMode(), ccx::CCxPopupView::ActionMode(Title::kSlideLeft));
    // Without this reference the scene could free the old map during the press, and the checks on
    // it below would read freed memory.
    eng::RefPtr<CxUiTitleMapLayer> old = scene->getMapLayer();  // held past its removal
    ASSERT_TRUE(press(locked, 12018));

    EXPECT_EQ(progress()->getRoomRecord(5)->lock_state, 1u);
    EXPECT_EQ(progress()->current_room_id, 5);
    // The 12 coins are a condition and not a price, so the count is the same after unlocking.
    EXPECT_EQ(progress()->getItemOwn(1), 12) << "unlocking costs nothing";
    CxUiTitleMapLayer* map = scene->getMapLayer();
    ASSERT_NE(map, old.get());
    EXPECT_EQ(map->getPosition(), eng::Vec2::ZERO) << "no slide";
    EXPECT_TRUE(map->isEnabled());
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(iconOf(map->getButton(3205)), "gu_btn_icon_room_family.png");
    EXPECT_NE(map->getContent()->getChildByTag(Map::kTagFocusRoom), nullptr);
    // Unlocking also made room 5 the current one, so the rebuilt map has to put its mark on that
    // room's button.
    EXPECT_EQ(map->getContent()->getChildByTag(Map::kTagFocusRoom)->getPosition(),
              map->getButton(3205)->getPosition());
    bool banner = false;
    for (eng::Node* child : scene->getChildren()) banner |= child->getLocalZOrder() == Title::kZRoomUnlocked;
    EXPECT_TRUE(banner) << "the room-unlocked banner";
    ccx::testing::stepSeconds(0.5f);
    // The room's own popup comes up in place of the locked one, which by now is hiding, hidden or
    // gone.
    CxUiRoomPopup* room = popupOf<CxUiRoomPopup>(scene);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getRoomId(), 5u);
    EXPECT_EQ(room->getFrontActionMode(), ccx::CCxPopupView::ActionMode(Title::kSlideRight));
    EXPECT_EQ(popupOf<CxUiRoomLockedPopup>(scene), nullptr);
}

TEST_F(TitleTest, EveryRoomThatCannotStartSaysWhyAndOnlyAStartableOneStarts) {
    // The factory below keeps a reference to this list. The fixture removes the factory in
    // TearDown, so no later test can call into it.
    std::vector<uint32_t> opened;
    CxUiTitleScene::setMatchSceneFactory([&opened](uint32_t roomId) -> eng::Scene* {
        opened.push_back(roomId);
        return nullptr;  // a game that did not start: the title stays
    });
    struct Case {
        const char* what;
        uint32_t roomId;
        std::function<void()> set;
        const char* message;  // none: it starts
    };
    // Each shortage case gives enough of everything else, so only one reason can apply: room 3
    // gets 500 coins and 3 btally but no tickets, room 10 gets 500 coins and 3 tickets but only 2
    // btally. The give call also unlocks the room, which keeps the locked-room message out of the
    // way.
    const Case cases[] = {
        {"a locked room", 5, [] {}, "msg_dont_start"},
        {"no such room", 42, [] {}, "msg_dont_start"},
        {"coins short", 6, [] { give(6, 0); }, "msg_lack_coin"},
        {"a ticket short", 3, [] { give(3, 500, 0, 3); }, "msg_lack_ticket"},
        {"btally short", 10, [] { give(10, 500, 3, 2); }, "msg_lack_btally"},
        {"startable", 6, [] { give(6, 10); }, nullptr},
    };
    CxUiTitleScene* scene = openTitle();
    for (const Case& c : cases) {
        // The reset takes back the coins and unlocked rooms of the case before. The title was
        // opened earlier, so goGame has to read the progress at the moment it is called.
        progress()->resetAllData();
        c.set();
        opened.clear();
        const bool started = scene->goGame(c.roomId);
        // The result says whether the room may start, not whether a game came up: the last case
        // returns true although the factory gives no scene.
        EXPECT_EQ(started, c.message == nullptr) << c.what;
        // No time passes between the cases, so an earlier label would still be on the scene if
        // showing a new one did not remove it.
        const std::vector<std::string> keys = popLabelKeys(scene);
        if (c.message) {
            EXPECT_EQ(keys, std::vector<std::string>{c.message})
                << c.what << ": the one label, the old one removed";
            EXPECT_TRUE(opened.empty()) << c.what;
        } else {
            EXPECT_EQ(opened, std::vector<uint32_t>{c.roomId});
        }
    }
}

TEST_F(TitleTest, TheStartButtonLeavesForTheMatchSceneWithEverythingOff) {
    // Held here because the factory hands out a bare pointer, and the scene must outlive both the
    // press and the fade.
    eng::RefPtr<eng::Scene> match = eng::Scene::create();
    CxUiTitleScene::setMatchSceneFactory(
        [&match](uint32_t roomId) { return roomId == 6 ? match.get() : nullptr; });
    CxUiTitleScene* scene = openTitle();
    tapNode(mapButton(3206));
    ccx::testing::stepSeconds(0.5f);
    CxUiRoomPopup* room = popupOf<CxUiRoomPopup>(scene);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(press(room, CxUiRoomPopup::kTagStart));
    // Everything has to be off at once, before the next frame, so that a second tap or key cannot
    // start the game twice or open something over the fade.
    EXPECT_TRUE(scene->isLeavingForGame());
    EXPECT_EQ(room->getState(), ccx::CCxPopupView::kHiding);
    EXPECT_FALSE(scene->getMapLayer()->isEnabled());
    EXPECT_FALSE(scene->getMenuLayer()->isEnabled());
    bool blocker = false;
    for (eng::Node* child : scene->getChildren()) {
        auto* view = dynamic_cast<ccx::CCxTouchableView*>(child);
        // The cover must stop keys as well as touches, and the cast is null for children that are
        // not touchable views, so it is tested first.
        blocker |= view && child->getLocalZOrder() == Title::kZBlocker && view->isBlockKeys();
    }
    EXPECT_TRUE(blocker);
    // The change of scene takes effect with the next frame. While it fades, the transition itself
    // is the running scene, and the match scene takes its place only when the fade is done.
    ccx::testing::step(1);
    EXPECT_NE(dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    ccx::testing::stepSeconds(0.4f);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene(), match.get());
}

TEST_F(TitleTest, OnTheKeyboardTheRoomPopupsReturnOrSpaceStartsTheGame) {
    eng::RefPtr<eng::Scene> match = eng::Scene::create();
    CxUiTitleScene::setMatchSceneFactory(
        [&match](uint32_t roomId) { return roomId == 6 ? match.get() : nullptr; });
    for (eng::KeyCode start : {eng::KeyCode::kEnter, eng::KeyCode::kSpace}) {
        // The first round leaves its title on the way to the game, so the second key needs a new
        // one.
        CxUiTitleScene* scene = openTitle();
        key(eng::KeyCode::kTab);  // the highlight, on the current room
        key(eng::KeyCode::kEnter);
        ccx::testing::stepSeconds(0.5f);
        ASSERT_NE(popupOf<CxUiRoomPopup>(scene), nullptr);
        // The first Return only opened the popup from the map. From here on the keys belong to the
        // popup, where Return or Space presses start.
        key(start);
        EXPECT_TRUE(scene->isLeavingForGame()) << static_cast<int>(start);
    }
}

TEST_F(TitleTest, WithoutAMatchSceneTheTitleStaysAsItIs) {
    CxUiTitleScene* scene = openTitle();
    const int32_t coins = progress()->getItemOwn(1);
    // No factory is set in this test, so there is no scene to go to even though the room itself
    // could start.
    EXPECT_TRUE(scene->goGame(6)) << "the room could start";
    EXPECT_FALSE(scene->isLeavingForGame());
    EXPECT_EQ(scene->getChildByTag(Title::kTagPopLabel), nullptr) << "no message for a player";
    EXPECT_TRUE(scene->getMapLayer()->isEnabled());
    // The fee may be taken only when there is a match scene to go to, otherwise the player would
    // pay for a game that never opens.
    EXPECT_EQ(progress()->getItemOwn(1), coins) << "no fee paid";
}

TEST_F(TitleTest, TheBonusCoinGivesLevelPlusThreeOnceAndHides) {
    setExperience(14000);  // level 3
    // This is the time from which the bonus may be collected. Setting it to the present moment
    // checks that a bonus due right now already counts.
    progress()->own_time_bonus_coin = ccx::CCxTimeManager::ref()->getNow();
    CxUiTitleScene* scene = openTitle();
    eng::MenuItem* bonus = mapButton(Map::kTagBonusCoin);
    ASSERT_NE(bonus, nullptr);
    tapNode(bonus);
    // A new player's 10 coins, plus level 3 + 3 = 6 for the bonus.
    EXPECT_EQ(progress()->getItemOwn(1), 10 + 6);
    EXPECT_EQ(progress()->own_time_bonus_coin, ccx::CCxTimeManager::ref()->getNow() + 3600);
    EXPECT_FALSE(bonus->isVisible());
    EXPECT_EQ(popLabelKeys(scene), std::vector<std::string>{"msg_found_coin"});
    EXPECT_TRUE(dynamic_cast<CxUiPopLabel*>(scene->getChildByTag(Title::kTagPopLabel))->isFromLeft());
    // The matching calls are counted instead of comparing the whole list, so other calls to the
    // bridge do not matter here.
    EXPECT_EQ(std::count(bridge.calls.begin(), bridge.calls.end(), "event gain_bonus_coin  0"), 1);
    // The panel counts the coins in as they land.
    EXPECT_EQ(scene->getStatusPanel()->getCoin(), 10u);
    // The progress has all 16 coins at once, but the panel still shows 10 until the flying coins
    // arrive.
    ccx::testing::stepSeconds(2.5f);
    EXPECT_EQ(scene->getStatusPanel()->getCoin(), 16u);
    // A second press, had the button stayed, would find nothing to collect.
    scene->onBonusCoin(bonus);
    // The first press moved the due time an hour on, so calling the handler again adds no coins
    // and reports no second event.
    EXPECT_EQ(progress()->getItemOwn(1), 16);
    EXPECT_EQ(std::count(bridge.calls.begin(), bridge.calls.end(), "event gain_bonus_coin  0"), 1);
}

TEST_F(TitleTest, EveryShownFrameDrawsOnceFromTheGamesRandomSource) {
    // The same seed is used twice: first to write down the sequence, then to let the title draw
    // from its start. Where the next number stands in the list tells how many were taken before
    // it: if it is the one at index 61, then 61 have been drawn.
    CxMahoRandom::seed(1234);
    std::vector<long> sequence;
    for (int i = 0; i < 200; ++i) sequence.push_back(CxMahoRandom::next());
    CxMahoRandom::seed(1234);
    openTitle();
    ccx::testing::step(60);
    const long next = CxMahoRandom::next();
    const auto at = std::find(sequence.begin(), sequence.end(), next);
    ASSERT_NE(at, sequence.end());
    const long drawn = at - sequence.begin();
    EXPECT_GE(drawn, 60);
    EXPECT_LE(drawn, 62) << "one draw a frame (and the opening frame's)";
}

TEST_F(TitleTest, TheTitlesMusicStartsAfterASecondOrTakesOverTheTrackPlaying) {
    ccx::CCxAudio* music = ccx::CCxAudioManager::ref()->getMusic();
    // Which way the music starts depends on what is playing when the title opens, so anything left
    // over is stopped first to get the silent case.
    music->stop();
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    cx::testing::SoundLog sounds;
    openTitle();
    // The scheduler is asked rather than the sound, so this check also works where no sound can be
    // played.
    EXPECT_TRUE(scheduler->isScheduled(ccx::CCxAudio::kNextPlayKey, music)) << "queued, one second out";
    // The two steps, to 0.9 s and then 1.1 s, close in on the one second delay from both sides.
    ccx::testing::stepSeconds(0.9f);
    EXPECT_FALSE(music->isPlaying(Title::kMusic));
    ccx::testing::stepSeconds(0.2f);
    if (sounds.works()) {
        EXPECT_TRUE(music->isPlaying(Title::kMusic));
        EXPECT_TRUE(music->isLoop());

        // Another track playing (the match's): it fades out over 3 s, the title's comes in at 4.5 s.
        ASSERT_TRUE(music->play("sounds/jingle_award.mp3", true));
        openTitle();
        EXPECT_TRUE(scheduler->isScheduled(ccx::CCxAudio::kFadeVolumeKey, music));
        // At 4.0 s the old track's fade is over but the title's music is not yet due. The next
        // step leads to 4.7 s, just past its start at 4.5 s.
        ccx::testing::stepSeconds(4.0f);
        EXPECT_FALSE(music->isPlaying(Title::kMusic));
        ccx::testing::stepSeconds(0.7f);
        EXPECT_TRUE(music->isPlaying(Title::kMusic));
    }
    // The music player is shared and outlives the test, so the track must not play on into the
    // next one.
    music->stop();
}

TEST_F(TitleTest, ASavedAreaThatNamesNoAreaOpensOnTheCurrentRoomsArea) {
    // Room 2 lies in area 2, so the title has a real area to fall back on. The map layer alone
    // would build nothing for an area it does not know.
    progress()->current_area_id = 7;
    progress()->current_room_id = 2;
    CxUiTitleScene* scene = openTitle();
    ASSERT_NE(scene->getMapLayer(), nullptr);
    EXPECT_EQ(scene->getMapLayer()->getAreaId(), 2u);
    // The corrected area is written back to the progress, not just used for the map.
    EXPECT_EQ(progress()->current_area_id, 2);
}

}  // namespace
