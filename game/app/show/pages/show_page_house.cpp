// Gallery pages of the house pieces that stand on a screen: "rooms" (the room panels, unlocked
// and locked), "ad_back" (the advertisement's band) and "touch_hint" (the touch hints).
#include <string>

#include "engine/menu/menu.h"
#include "engine/scene/scene.h"
#include "engine/sprite/scale9_sprite.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/menu_item_sprite.h"
#include "game/app/show/pages/show_page_scene.h"
#include "game/app/show/show_pages.h"
#include "game/app/touch_this/helper_touch_this.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_lead_line_label.h"
#include "game/ui/meta/ui_template.h"

namespace {

// Builds three gallery pages and registers each under a short name with a description. Each
// builder makes a CxShowPageScene, returns nullptr if that fails, and puts pieces from the
// designer on it, measuring down from getCaptionY() where the page has a paper. What the rooms
// page shows depends on the player's progress in CxGameEntity at the moment it is built.
// placePanel and addHintedButton leave out a piece that could not be made, so the rest of the page
// still appears.
const eng::Color4B kPaper(250, 246, 238, 255);
const eng::Color3B kNoteOnPaper(110, 90, 100);

// The first room the demonstration player has not unlocked, or the last room.
uint32_t lockedRoomId() {
    const CxGameEntity* progress = CxGameEntity::ref();
    const CxMahoRoom::Room* last = nullptr;
    for (int index = 0; index < CxMahoRoom::kCount; ++index) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(index));
        // An index without a room is skipped, so last only ever holds a real room.
        if (!room) continue;
        last = room;
        // The search goes by index, not by lowest level, and a room at exactly the player's level
        // counts as unlocked. At level 5, rooms of levels 1, 5 and 8 give the id of the third.
        if (room->level > static_cast<int32_t>(progress->getLevel())) return room->id;
    }
    // Reached when the player's level opens every room; the 1 is used only if no index gave a room
    // at all.
    return last ? last->id : 1;
}

// A panel (anchored at its bottom centre) on the paper with its builder's name beside it.
void placePanel(CxShowPageScene* page, eng::Node* paper, eng::Node* panel, float y, const std::string& name,
                const std::string& note) {
    // A missing panel drops its note too, so no builder's name stands beside an empty place.
    if (!panel) return;
    // The panel becomes a child of the paper, so x and y count from the paper's lower left corner.
    panel->setPosition(paper->getContentSize().width / 2, y);
    panel->setName(name);
    paper->addChild(panel, 1);
    // The note is a child of the page, not of the paper, so the paper's position is added; the
    // paper must therefore be in its place before this call. For the room name, y 320 on a paper
    // at top - 440 puts the note at top - 136.
    page->addNote(note, paper->getPosition() + eng::Vec2(12, y - 16), {0, 0.5f}, 14, kNoteOnPaper);
}

eng::Scene* buildRoomsPage() {
    CxShowPageScene* page = CxShowPageScene::create("room panels");
    if (!page) return nullptr;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float top = page->getCaptionY();
    const uint32_t open = static_cast<uint32_t>(CxGameEntity::ref()->current_room_id);
    const uint32_t locked = lockedRoomId();

    eng::LayerColor* unlocked = eng::LayerColor::create(kPaper, screen->getWinWidth() - 20, 400);
    // 400 high from top - 440, this paper ends at top - 40, and the one for the locked room spans
    // top - 690 to top - 470, which leaves a gap of 30 between them. A change of one height has to
    // be carried into the other's position.
    unlocked->setPosition(10, top - 440);
    page->addChild(unlocked, CxShowPageScene::kZPiece);
    placePanel(page, unlocked, CxUiDesigner::createRoomName(open), 320, "room_name", "createRoomName");
    placePanel(page, unlocked, CxUiDesigner::createRoomDetail(open, false, eng::Color3B::BLACK), 240,
               "room_detail", "createRoomDetail");
    placePanel(page, unlocked, CxUiDesigner::createRoomDetail(open, true, kCxThemeColor), 150,
               "room_detail_compact", "compact");
    placePanel(page, unlocked, CxUiDesigner::createRoomReward(open, eng::Color3B::BLACK), 60, "room_reward",
               "createRoomReward");

    eng::LayerColor* closed = eng::LayerColor::create(kPaper, screen->getWinWidth() - 20, 220);
    closed->setPosition(10, top - 690);
    page->addChild(closed, CxShowPageScene::kZPiece);
    placePanel(page, closed, CxUiDesigner::createRoomNameLocked(locked), 130, "room_name_locked",
               "createRoomNameLocked");
    placePanel(page, closed, CxUiDesigner::createRoomDetailLocked(locked), 40, "room_detail_locked",
               "createRoomDetailLocked");
    page->addNote("unlocked: room " + std::to_string(open) + "; locked: room " + std::to_string(locked),
                  eng::Vec2(20, top - 30), {0, 0.5f}, 16);
    return page;
}

eng::Scene* buildAdBackPage() {
    CxShowPageScene* page = CxShowPageScene::create("advertisement backing");
    if (!page) return nullptr;
    if (eng::Node* back = CxUiDesigner::createAdBack()) {
        back->setName("ad_back");
        // The 6 lies between kZMenu (5) and kZNote (8), so the note below is drawn over the band
        // where they overlap.
        page->addChild(back, 6);
    }
    page->addNote("across the bottom of the window, over the place of the banner",
                  eng::Vec2(ccx::CCxScreenUtils::ref()->getActiveCenterX(), 160), {0.5f, 0.5f}, 16);
    return page;
}

// A standard button with a touch hint placed in it, as the map and the room popup place theirs.
void addHintedButton(CxShowPageScene* page, const eng::Vec2& at, const eng::Vec2& pointTo,
                     const eng::Vec2& placed, const std::string& name) {
    ccx::CCxMenuItemSprite* button = CxUiDesigner::createButtonM(0, at, "gu_btn_icon_ok.png");
    if (!button) return;
    button->setName(name);
    // The page's menu stands at the origin, so the button's point is also a point on the page.
    page->getMenu()->addChild(button);
    // The button is already in the menu here, so a hint that could not be made leaves a plain
    // button.
    if (CxUiLeadLineLabel* hint = CxHelper::createTouchThis(pointTo)) {
        // As a child of the button the hint is placed in the button's own coordinates, and moves
        // with it.
        hint->setPosition(placed);
        hint->setName("hint");
        button->addChild(hint, 10);
    }
}

eng::Scene* buildTouchHintPage() {
    CxShowPageScene* page = CxShowPageScene::create("touch hints");
    if (!page) return nullptr;
    eng::LayerColor* paper =
        eng::LayerColor::create(kPaper, ccx::CCxScreenUtils::ref()->getWinWidth() - 40, 620);
    const float top = page->getCaptionY();
    paper->setPosition(20, top - 700);
    // One above the back (-9) keeps the paper under the menu at 5, and so under the buttons and
    // their hints.
    page->addChild(paper, CxShowPageScene::kZBack + 1);
    // The map's (pointing from (-80, -30), placed at (20, 20)) and the room popup's ((-30, 30) at (26, 87)).
    addHintedButton(page, eng::Vec2(500, top - 160), eng::Vec2(-80, -30), eng::Vec2(20, 20), "map_hint");
    addHintedButton(page, eng::Vec2(500, top - 420), eng::Vec2(-30, 30), eng::Vec2(26, 87), "popup_hint");
    // A positive x in the pointing offset mirrors the two above, which is why this button stands
    // near the left edge with its hint to the right.
    addHintedButton(page, eng::Vec2(100, top - 560), eng::Vec2(80, 40), eng::Vec2(60, 60), "right_hint");
    page->addNote("the text pulses between black and the hint colour", eng::Vec2(40, top - 680), {0, 0.5f},
                  15, kNoteOnPaper);
    return page;
}

const CxShowPageRegistration kRoomsPage{
    {"rooms", "the room panels: name, detail (full and compact) and reward; locked name and detail",
     buildRoomsPage}};
const CxShowPageRegistration kAdBackPage{
    {"ad_back", "the advertisement backing across the bottom of the window", buildAdBackPage}};
const CxShowPageRegistration kTouchHintPage{
    {"touch_hint", "touch hints in buttons, pointing left (as on the map and in the room popup) and right",
     buildTouchHintPage}};

}  // namespace
