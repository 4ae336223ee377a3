// The gallery pages of the match screen's pieces: the background of every room, the menu with its
// gauge and declarations, the turn clock running out, the master draw of a seeded game and the
// player plates with score labels.
#include <memory>
#include <string>

#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_item_bill.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/menu/ui_maho_decide_master.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/menu/ui_maho_timer.h"
#include "game/ui/match/player/ui_maho_player.h"
#include "game/ui/match/player/ui_maho_score.h"
#include "game/ui/match/show/show_stage.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_pop_label.h"

namespace {

// The room of the menu, clock and master pages.
constexpr uint32_t kShowRoom = 4;
// The seeds of the master page's game (which draws the master) and of its hops.
constexpr long kGameSeed = 11;
// Kept apart from the game's seed, so the hops can be changed without changing which master is
// drawn.
constexpr long kHopSeed = 5;

eng::Vec2 activeCentre() {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    return eng::Vec2(screen->getActiveCenterX(), screen->getActiveCenterY());
}

// Writes to the shared progress, not to the stage's own, so the setting outlasts the page. That is
// why showMenu and runMasterDraw both set it explicitly instead of relying on what an earlier page
// left behind.
void setFastGame(bool fast) {
    CxGameEntity::ref()->enabled_fast_game = fast ? 1 : 0;
}

// Like a plain stage, but with the background of the given room. Returns null when the stage
// cannot be created.
eng::Scene* roomStage(const std::string& caption, uint32_t roomId, float period, CxUiShowStage::Play play) {
    CxUiShowStage* scene = CxUiShowStage::create(caption, period, std::move(play));
    if (scene) scene->setRoomBack(roomId);
    return scene;
}

// --- Backgrounds ----------------------------------------------------------------------------------

// One page per room, registered once the program starts (the room table is made on first use).
const struct RoomBackPages {
    RoomBackPages() {
        // Walks the table by index, while the pages use the room's id; an index that yields no
        // room gets no page.
        for (uint32_t index = 0; index < static_cast<uint32_t>(CxMahoRoom::kCount); ++index) {
            const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(index);
            if (!room) continue;
            const uint32_t id = room->id;
            // The room's key makes each page's name distinct. The factory holds its own copies of
            // the id and key, so it does not depend on the room pointer after the constructor has
            // finished.
            CxShowPages::add({"match-back-" + room->key,
                              "the match background of room " + std::to_string(id) + " (" + room->key + ")",
                              [id, key = room->key] {
                                  return roomStage("background: " + key, id, 0, [](CxUiShowStage*) {});
                              }});
        }
    }
} kRoomBackPages;

// --- The menu -------------------------------------------------------------------------------------

CxUiMahoMenu* showMenu(CxUiShowStage* s, float power) {
    // Clears the fast setting that the fast master page may have left on, so the menu pages look
    // the same in whatever order they are opened.
    setFastGame(false);
    CxUiMahoMenu* menu = CxUiMahoMenu::create();
    s->getStage()->addChild(menu, 2);
    // Enabled state and gauge are set before runShow, so the menu already has them when it begins
    // to rise.
    menu->setEnabled(true);
    menu->setEuphoriaPower(power);
    menu->runShow();
    return menu;
}

// Builds a page around a freshly shown menu with the gauge at 0, then lets the page alter it
// through then. That function is moved into the play function and stays there, so it runs again on
// each repeat with a new menu. It may be empty, as on the plain menu page.
eng::Scene* menuPage(const std::string& caption, float period, std::function<void(CxUiMahoMenu*)> then) {
    return roomStage(caption, kShowRoom, period, [then = std::move(then)](CxUiShowStage* s) {
        CxUiMahoMenu* menu = showMenu(s, 0);
        if (then) then(menu);
    });
}

const CxShowPageRegistration kMenu{{"match-menu", "the menu rising, the euphoria gauge at 0",
                                    [] { return menuPage("menu, gauge 0", 0, nullptr); }}};
// The menu is first shown at 0 and then set to 0.5, since the page's function runs after showMenu.
const CxShowPageRegistration kMenuHalf{
    {"match-menu-half", "the menu with the euphoria gauge at half power",
     [] { return menuPage("menu, gauge 0.5", 0, [](CxUiMahoMenu* m) { m->setEuphoriaPower(0.5f); }); }}};
const CxShowPageRegistration kMenuFull{
    {"match-menu-full", "the menu with the euphoria gauge at full power",
     [] { return menuPage("menu, gauge 1", 0, [](CxUiMahoMenu* m) { m->setEuphoriaPower(1.0f); }); }}};
// The gauge is given a value before the panel opens, so the declaration is shown with a partly
// filled gauge instead of an empty one.
const CxShowPageRegistration kMenuEuphoria{
    {"match-menu-euphoria", "euphoria declared: its panel rises over the bar, the declarations close", [] {
         return menuPage("euphoria declared", 0, [](CxUiMahoMenu* m) {
             m->setEuphoriaPower(0.8f);
             m->showEuphoriaPanel();
         });
     }}};
// The gauge is left at 0 here; unlike the euphoria page, this one just opens the panel.
const CxShowPageRegistration kMenuClausa{
    {"match-menu-clausa", "clausa declared: its panel rises over the bar, the declarations close",
     [] { return menuPage("clausa declared", 0, [](CxUiMahoMenu* m) { m->showClausaPanel(); }); }}};
const CxShowPageRegistration kMenuLast{
    {"match-menu-last", "the last turn to declare: rings on both buttons from 1.5 s, every 4.5 s", [] {
         return menuPage("last declare", 4.5f, [](CxUiMahoMenu* m) {
             m->setEuphoriaPower(0.6f);
             // Scheduled on the menu itself, so the timer belongs to the same node as the pointer
             // it captures. The call comes 1.5 s after the menu is shown, which leaves 3 s of the
             // 4.5 s period to watch the rings.
             m->scheduleOnce([m](float) { m->runLastDeclare(); }, 1.5f, "show_last_declare");
         });
     }}};
// The 6 s period is split evenly: the buttons are shown at the start and sent away at 3 s, leaving
// 3 s for the way out.
const CxShowPageRegistration kMenuResult{
    {"match-menu-result", "the back-to-result buttons sliding in, and out again at 3 s, every 6 s", [] {
         return menuPage("back to the result", 6, [](CxUiMahoMenu* m) {
             m->runShowBackResult(true);
             m->scheduleOnce([m](float) { m->runShowBackResult(false); }, 3.0f, "show_back_result");
         });
     }}};

// --- The turn clock -------------------------------------------------------------------------------

// The clock drops in, runs from 10 s to 0 and leaves.
void runClock(CxUiShowStage* s, bool mine) {
    CxUiMahoTimer* timer = CxUiMahoTimer::create();
    if (!timer) return;
    s->getStage()->addChild(timer, 24);
    timer->show(true);
    // The remaining time must outlive this function, because the scheduled function goes on using
    // it. A shared pointer keeps a single value even if the function object is copied.
    auto remaining = std::make_shared<float>(10.0f);
    // Sets the reading before the first tick, so the clock does not appear without a time.
    timer->setTime(*remaining, mine);
    timer->schedule(
        [timer, remaining, mine](float dt) {
            // Once the time is used up, later ticks stop here, so show(false) is called a single
            // time. The last step may go just below zero: 0.01 s left and a frame of 0.016 s give
            // -0.006, which ends the run.
            if (*remaining <= 0) return;
            *remaining -= dt;
            timer->setTime(*remaining, mine);
            if (*remaining <= 0) timer->show(false);
        },
        "show_clock");
}

// The clock runs for 10 s, and the other 3 s of the period let it leave before a new one drops in.
const CxShowPageRegistration kTimer{
    {"match-timer", "the player's clock running out from 10 s (the colon blinking), every 13 s", [] {
         return roomStage("turn clock, mine", kShowRoom, 13, [](CxUiShowStage* s) { runClock(s, true); });
     }}};
// Same run as the page above; passing false for mine is the sole difference in what the clock is
// told.
const CxShowPageRegistration kTimerOther{
    {"match-timer-other", "the player's clock from 10 s during another's turn (steady, pale), every 13 s",
     [] {
         return roomStage("turn clock, another's turn", kShowRoom, 13,
                          [](CxUiShowStage* s) { runClock(s, false); });
     }}};

// --- The master draw ------------------------------------------------------------------------------

// A game of room 1 on the page's own progress, started with a fixed seed; its drawn master is
// where the icon lands.
void runMasterDraw(CxUiShowStage* s, bool fast) {
    // Set before the draw is created, so that show() runs with the wanted pace.
    setFastGame(fast);
    CxGameEntity* progress = s->getOwnProgress();
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(1);
    if (!room) return;
    // The game needs an unlocked room and its fee. Both are arranged on the stage's own progress,
    // with the wallet set to exactly the fee in coins.
    progress->getRoomRecord(room->id)->lock_state = 1;
    progress->getWallet()->setItemOwn(kGameItemCoin, room->feeCoin);
    eng::RefPtr<CxMahoGame> game(CxMahoGame::create(progress));
    CxMahoRandom::State gameState = CxMahoRandom::State::fromSeed(kGameSeed);
    {
        // Makes the game's random draws come from the fixed seed, so the same master is drawn each
        // time. The inner braces end this state before the one for the hops is put in place.
        CxMahoRandom::ScopedState scoped(gameState);
        // If the game does not start, there is no master to announce, so the page stays empty.
        if (!game->startGame(4, room->id)) return;
    }
    // The sentence is put together now, while the game is at hand; the callback then carries the
    // finished text and needs no access to the game when the draw ends.
    const std::string text = ccx::CCxGetStr("txt_master_is1") +
                             game->getPlayer(game->getMaster())->getName() + ccx::CCxGetStr("txt_master_is2");
    CxUiMahoDecideMaster* draw = CxUiMahoDecideMaster::create();
    draw->setAnchorPoint(eng::Vec2::ZERO);
    s->getStage()->addChild(draw, 5);
    eng::Node* stageNode = s->getStage();
    CxMahoRandom::State hopState = CxMahoRandom::State::fromSeed(kHopSeed);
    // Stays in force to the end of the function and so covers the call of show(), which makes the
    // random choices it takes there repeatable.
    CxMahoRandom::ScopedState scoped(hopState);
    draw->show(
        game.get(),
        [stageNode, text] {
            // As the match scene announces the master.
            if (CxUiPopLabel* label = CxUiPopLabel::create(text, false, eng::Color3B(160, 0, 100), 48,
                                                           ccx::CCxMargin(0, 0, 20, 0))) {
                // Order 8 puts the label above the draw, which was added at 5.
                stageNode->addChild(label, 8);
                label->runShow(220, 0.5f, 3.0f);
            }
        },
        nullptr);
}

// The background is that of room 1, the room in which runMasterDraw starts its game, not that of
// kShowRoom.
const CxShowPageRegistration kMaster{
    {"match-master", "the master draw of a seeded game: hops for 2 s, the master announced, every 6 s",
     [] { return roomStage("master draw", 1, 6, [](CxUiShowStage* s) { runMasterDraw(s, false); }); }}};
// Uses the same seeds as the page before, so the two can be compared: the same master is drawn and
// just the pace differs. The shorter draw allows a period of 5 s instead of 6.
const CxShowPageRegistration kMasterFast{
    {"match-master-fast", "the same master draw with fast game on (0.6 s), every 5 s", [] {
         return roomStage("master draw, fast game", 1, 5, [](CxUiShowStage* s) { runMasterDraw(s, true); });
     }}};

// --- Plates and score labels ----------------------------------------------------------------------

const CxShowPageRegistration kPlates{
    {"match-plates",
     "the players' plates of a game and score labels counting up through their colours, every 5 s", [] {
         return roomStage("plates and scores", kShowRoom, 5, [](CxUiShowStage* s) {
             CxGameEntity* progress = s->getOwnProgress();
             progress->getRoomRecord(kShowRoom)->lock_state = 1;
             const CxMahoRoom::Room* room = CxMahoRoom::getWithId(kShowRoom);
             // This room's fee may be made up of coins, tickets and tallies, so all three are set
             // to what it asks. If the room is not found they become 0.
             progress->getWallet()->setItemOwn(kGameItemCoin, room ? room->feeCoin : 0);
             progress->getWallet()->setItemOwn(kGameItemTicket, room ? room->feeTicket : 0);
             progress->getWallet()->setItemOwn(kGameItemBtally, room ? room->feeBtally : 0);
             eng::RefPtr<CxMahoGame> game(CxMahoGame::create(progress));
             CxMahoRandom::State state = CxMahoRandom::State::fromSeed(kGameSeed);
             // Holds to the end of the play function, so the players set up by startGame are the
             // same on each repeat.
             CxMahoRandom::ScopedState scoped(state);
             // The plates take their players from the game, so nothing is placed if it did not
             // start.
             if (!game->startGame(4, kShowRoom)) return;
             const eng::Vec2 centre = activeCentre();
             for (unsigned seat = 0; seat < 4; ++seat) {
                 CxUiMahoPlayer* plate = CxUiMahoPlayer::create();
                 plate->setup(game->getPlayer(seat));
                 plate->setScale(0.666f);
                 // Spreads the four plates evenly about the centre: seats 0 to 3 stand at x =
                 // -240, -80, 80 and 240.
                 plate->setPosition(centre + eng::Vec2(-240.0f + 160.0f * static_cast<float>(seat), 180));
                 s->getStage()->addChild(plate);
             }
             // Spread from 0 to 3650, with 1825 at exactly half, so the labels pass through
             // different stretches of the colour range while they count up.
             const unsigned scores[] = {0, 900, 1825, 2737, 3650};
             for (int i = 0; i < 5; ++i) {
                 CxUiMahoScore* label = CxUiMahoScore::create(CxUiFont::kCaption);
                 if (!label) continue;
                 label->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
                 // Five labels 132 apart, at x = -264, -132, 0, 132 and 264, so the third is in
                 // the middle, all 280 units below the plates.
                 label->setPosition(centre + eng::Vec2(-264.0f + 132.0f * static_cast<float>(i), -100));
                 s->getStage()->addChild(label);
                 // Called after the label has its place on the stage, since this starts the
                 // counting action.
                 label->setScoreWithAction(scores[i], 0.5f, 1.2f, eng::Vec2(0, -60), true);
             }
         });
     }}};

}  // namespace
