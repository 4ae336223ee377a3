// The area map: its buttons by tag and place, what a locked, an open and an unlockable room show,
// the gates' levels, the bonus coin's button, the current room's mark, the first guide, and the
// keys that move the highlight and press a button.
#include <gtest/gtest.h>

#include "engine/menu/menu.h"
#include "engine/particle/particle_system.h"
#include "framework/app/clock/time_manager.h"
#include "game/match/maho_area.h"
#include "game/ui/meta/title/ui_room_popup.h"
#include "game/ui/meta/title/ui_title_key_focus.h"
#include "game/ui/meta/ui_lead_line_label.h"
#include "tests/game/ui/meta/title/title_fixture.h"

namespace {

using title_test::TitleTest;
using Map = CxUiTitleMapLayer;

CxUiTitleMapLayer* buildMap(eng::Node* parent, uint32_t areaId) {
    CxUiTitleMapLayer* map = CxUiTitleMapLayer::create();
    map->build(areaId);
    parent->addChild(map);
    return map;
}

// The text keys of the labels right inside a button.
std::vector<std::string> keysIn(eng::Node* button) {
    std::vector<std::string> keys;
    for (eng::Node* child : button->getChildren()) {
        const std::string& key = ccx::getTextKey(child);
        if (!key.empty()) keys.push_back(key);
    }
    return keys;
}

std::string captionTextIn(eng::Node* button) {
    for (eng::Node* child : button->getChildren()) {
        if (auto* label = dynamic_cast<eng::Label*>(child); label && ccx::getTextKey(label).empty())
            return label->getString();
    }
    return "";
}

TEST_F(TitleTest, ANewPlayersFirstAreaHasItsRoomsGateAndNoBonusYet) {
    CxUiTitleMapLayer* map = buildMap(scene(), 1);
    EXPECT_EQ(map->getAreaId(), 1u);
    EXPECT_EQ(progress()->current_area_id, 1) << "building makes it the current area";
    ASSERT_NE(map->getMenu(), nullptr);
    EXPECT_EQ(map->getMenu()->getTag(), Map::kTagMenu);
    std::vector<int> tags;
    for (eng::Node* child : map->getMenu()->getChildren()) tags.push_back(child->getTag());
    EXPECT_EQ(tags, (std::vector<int>{3205, 3206, 3201, 3102})) << "rooms in table order, then the gate";

    // The table's place (315, 90) on a 536 x 500 image at scale 1.2, centred 20 below the active centre.
    eng::MenuItem* farm = map->getButton(3206);
    EXPECT_NEAR(farm->getPositionX(), -1.6f + 1.2f * 315, 0.01f);
    EXPECT_NEAR(farm->getPositionY(), 542 - 300 + 1.2f * (500 - 90), 0.01f);

    EXPECT_EQ(iconOf(farm), "gu_btn_icon_room_farm.png") << "the only open room";
    EXPECT_EQ(keysIn(farm), std::vector<std::string>{"room_place_farm"});
    EXPECT_EQ(iconOf(map->getButton(3205)), "gu_btn_icon_lock.png");
    EXPECT_EQ(captionTextIn(map->getButton(3205)), "LV.2");
    EXPECT_EQ(captionTextIn(map->getButton(3102)), "LV.4") << "level 1 cannot pass a gate of level 4";
    EXPECT_EQ(map->getButton(Map::kTagBonusCoin), nullptr)
        << "the first bonus comes 15 minutes after a reset";

    // The current room (6) is marked; nothing else sparkles for a new player.
    const eng::Node* mark = map->getContent()->getChildByTag(Map::kTagFocusRoom);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPosition(), farm->getPosition());
    int particles = 0;
    for (eng::Node* child : map->getContent()->getChildren())
        particles += dynamic_cast<eng::ParticleSystem*>(child) ? 1 : 0;
    EXPECT_EQ(particles, 1);
}

TEST_F(TitleTest, TheMapMarksUnlockableRoomsOpensGatesAtTheirLevelAndShowsTheBonusOnceDue) {
    setExperience(30000);       // level 4
    give(5, 100, 0, 0, false);  // family needs level 2 and 12 coins: unlockable, still locked
    progress()->own_time_bonus_coin = ccx::CCxTimeManager::ref()->getNow() - 1;
    CxUiTitleMapLayer* map = buildMap(scene(), 1);
    EXPECT_EQ(captionTextIn(map->getButton(3102)), "") << "level 4 passes";
    ASSERT_NE(map->getButton(Map::kTagBonusCoin), nullptr);
    EXPECT_EQ(iconOf(map->getButton(Map::kTagBonusCoin)), "gu_btn_icon_bonus_coin.png");
    // Level 4 with 100 coins can open the family room (level 2, 12 coins) and the pub (3, 18).
    std::vector<eng::Vec2> marked;
    for (eng::Node* child : map->getContent()->getChildren()) {
        if (dynamic_cast<eng::ParticleSystem*>(child) && child->getTag() != Map::kTagFocusRoom)
            marked.push_back(child->getPosition());
    }
    EXPECT_EQ(marked, (std::vector<eng::Vec2>{map->getButton(3205)->getPosition(),
                                              map->getButton(3201)->getPosition()}));

    // Unlocked, a room shows its icon, its place and its details instead of the level.
    progress()->unlockRoom(5);
    map->build(1);
    eng::MenuItem* family = map->getButton(3205);
    EXPECT_EQ(iconOf(family), "gu_btn_icon_room_family.png");
    EXPECT_EQ(captionTextIn(family), "");
}

TEST_F(TitleTest, WithoutACurrentRoomNothingIsMarked) {
    progress()->current_room_id = 0;
    CxUiTitleMapLayer* map = buildMap(scene(), 2);
    EXPECT_EQ(map->getContent()->getChildByTag(Map::kTagFocusRoom), nullptr);
    // And a room of another area is not marked either.
    progress()->current_room_id = 6;
    map->build(2);
    EXPECT_EQ(map->getContent()->getChildByTag(Map::kTagFocusRoom), nullptr);
}

TEST_F(TitleTest, AnUnknownAreaBuildsNothingButIsStillTheCurrentOne) {
    CxUiTitleMapLayer* map = buildMap(scene(), 9);
    EXPECT_EQ(map->getMenu(), nullptr);
    EXPECT_EQ(map->getContent()->getChildrenCount(), 0u);
    EXPECT_EQ(progress()->current_area_id, 9);
}

TEST_F(TitleTest, TheFirstGuidePointsAtTheFarmOnlyWhereItIs) {
    CxUiTitleMapLayer* map = buildMap(scene(), 1);
    map->showFirstGuide();
    auto* hint = findNode<CxUiLeadLineLabel>(map->getButton(3206), [](CxUiLeadLineLabel*) { return true; });
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), eng::Vec2(20, 20));
    CxUiTitleMapLayer* other = buildMap(scene(), 2);
    other->showFirstGuide();  // no farm there: nothing happens
    EXPECT_EQ(findNode<CxUiLeadLineLabel>(other, [](CxUiLeadLineLabel*) { return true; }), nullptr);
}

TEST_F(TitleTest, ArrowsTabAndReturnWorkTheMapAsTouchesDo) {
    setExperience(52000);  // level 5: room 2 opens in verona
    give(2, 100);
    give(7, 100);
    progress()->current_room_id = 7;
    CxUiTitleScene* scene = openTitle();
    progress()->setCurrentAreaId(2);
    scene->createMapLayer(2);
    ccx::testing::stepSeconds(0.6f);  // the slide
    CxUiTitleMapLayer* map = scene->getMapLayer();
    ASSERT_EQ(map->getAreaId(), 2u);
    EXPECT_FALSE(map->isKeyFocusShown());

    key(eng::KeyCode::kDown);  // the first key shows the highlight where the player last was
    ASSERT_TRUE(map->isKeyFocusShown());
    EXPECT_EQ(map->getKeyFocus()->getTargetTag(), 3207);
    EXPECT_TRUE(map->getKeyFocus()->isVisible());
    EXPECT_EQ(map->getKeyFocus()->getPosition(), map->getButton(3207)->getPosition());

    // The market (360, 80) is at the top right: down leads to the acrobats (330, 240) in line
    // below it, rather than to the shaman further down; left to the expert (100, 160), and on to
    // the gate up at (65, 25), the last thing to the left.
    key(eng::KeyCode::kDown);
    EXPECT_EQ(map->getKeyFocus()->getTargetTag(), 3203);
    key(eng::KeyCode::kLeft);
    EXPECT_EQ(map->getKeyFocus()->getTargetTag(), 3202);
    key(eng::KeyCode::kLeft);
    EXPECT_EQ(map->getKeyFocus()->getTargetTag(), 3101);
    key(eng::KeyCode::kLeft);
    EXPECT_EQ(map->getKeyFocus()->getTargetTag(), 3101) << "nothing further left: it stays";
    // Tab goes on in the menu's order (rooms, then gates) and wraps.
    key(eng::KeyCode::kTab);
    EXPECT_EQ(map->getKeyFocus()->getTargetTag(), 3103);
    key(eng::KeyCode::kTab);
    EXPECT_EQ(map->getKeyFocus()->getTargetTag(), 3207);

    // Return presses the highlighted room: its popup opens.
    key(eng::KeyCode::kEnter);
    ccx::testing::stepSeconds(0.5f);
    CxUiRoomPopup* room = popupOf<CxUiRoomPopup>(scene);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getRoomId(), 7u);
    // Over the popup the arrows are the popup's: the highlight stays.
    key(eng::KeyCode::kLeft);
    EXPECT_EQ(map->getKeyFocus()->getTargetTag(), 3207);
}

TEST_F(TitleTest, AGatePressedByKeyKeepsTheHighlightOnTheWayBack) {
    setExperience(30000);
    CxUiTitleScene* scene = openTitle();
    CxUiTitleMapLayer* map = scene->getMapLayer();
    key(eng::KeyCode::kTab);  // shows it on the farm
    key(eng::KeyCode::kTab);
    key(eng::KeyCode::kTab);
    ASSERT_EQ(map->getKeyFocus()->getTargetTag(), 3102);
    key(eng::KeyCode::kEnter);
    ASSERT_NE(scene->getMapLayer(), map) << "the gate led on";
    EXPECT_EQ(scene->getMapLayer()->getAreaId(), 2u);
    ASSERT_TRUE(scene->getMapLayer()->isKeyFocusShown());
    EXPECT_EQ(scene->getMapLayer()->getKeyFocus()->getTargetTag(), 3101) << "on the gate back";
    // Keys wait for the slide.
    key(eng::KeyCode::kTab);
    EXPECT_EQ(scene->getMapLayer()->getKeyFocus()->getTargetTag(), 3101);
    ccx::testing::stepSeconds(0.6f);
    key(eng::KeyCode::kTab);
    EXPECT_NE(scene->getMapLayer()->getKeyFocus()->getTargetTag(), 3101);
}

}  // namespace
