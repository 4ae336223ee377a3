// Gallery pages of the match scene: a seeded game of the pub (two rounds) on the real scene at its
// moments: the master draw, a turn of the player with the menu, the euphoria query, the trash,
// the result, the board looked at behind it, and the second round's shuffle.
#include <functional>

#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "framework/ui/key_press.h"
#include "framework/ui/node_helpers.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_game_round.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/menu/ui_maho_decide_master.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/popup/ui_maho_result_popup.h"
#include "game/ui/match/scene/show/scene_show_driver.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "game/ui/match/shuffle/shuffle_layer.h"
#include "game/ui/match/table/ui_maho_dish.h"

namespace {

using Driver = CxUiMahoSceneShowDriver;
using Moment = std::function<bool(CxUiMahoScene&)>;

constexpr uint32_t kPub = 1;

// Returns a factory and starts nothing itself. The arguments are captured by value, so the factory
// can be called long after this returns, and each call fills a new Setup because createPage moves
// it away. The seed is left at its default, so these pages show moments of the same game.
std::function<eng::Scene*()> page(Moment moment, std::function<void(CxUiMahoScene&)> atMoment = nullptr,
                                  float after = 0) {
    return [moment, atMoment, after] {
        Driver::Setup setup;
        setup.roomId = kPub;
        setup.moment = moment;
        setup.atMoment = atMoment;
        setup.after = after;
        return static_cast<eng::Scene*>(Driver::createPage(std::move(setup)));
    };
}

// The player's open turn with this many koma at most left in the stock.
Moment humanTurn(size_t stockAtMost) {
    // The same conditions under which the driver would play the turn itself. The driver asks for
    // the moment before it steps, so the run ends with this turn open and not yet played. A
    // smaller limit gives a later turn: 90 waits until the stock is down to 90 koma or fewer.
    return [stockAtMost](CxUiMahoScene& scene) {
        const CxUiMahoLayer* board = scene.getBoard();
        const CxMahoGameRound* round = scene.getGame()->getRound();
        return board && round && board->isHumanTurnOpen() && !scene.getCurrentPopup() &&
               round->getStock().size() <= stockAtMost;
    };
}

bool resultReady(CxUiMahoScene& scene) {
    CxUiMahoResultPopup* result = scene.getResultPopup();
    // The popup can exist without being the one in front, so both are checked.
    if (!result || scene.getCurrentPopup() != static_cast<CxUiWindowPopup*>(result)) return false;
    // The buttons of the result are enabled last, after the count-up and the reward, so a
    // pressable "next" means that the whole display has run. The driver would press it in its next
    // step, but the moment is asked first and the result stays open.
    auto* next = ccx::Node_getChild<eng::MenuItem>(result->getMenu(), CxUiMahoResultPopup::kTagNext,
                                                   ccx::CCxUi::Mode_Deep);
    return ccx::CCxIsItemPressable(next);
}

// A button of the scene's pieces pressed as a touch would.
void activate(eng::Node* under, int tag) {
    // The node may be missing, and then the lookup is skipped.
    auto* item = under ? ccx::Node_getChild<eng::MenuItem>(under, tag, ccx::CCxUi::Mode_Deep) : nullptr;
    // A button that is absent or disabled at the moment is left alone, and the page simply shows
    // the scene as it stands.
    if (ccx::CCxIsItemPressable(item)) item->activate();
}

const CxShowPageRegistration kMaster{
    {"scene-master", "the match scene's first round: the master draw and its message, before the shuffle",
     page(
         [](CxUiMahoScene& scene) {
             // The master is named: its message has come (it slides in half a second later).
             bool master = false, named = false;
             // Both children have to be there in the same frame. The 1.2 s given to the page below
             // then carries the run past the message's slide of half a second.
             for (eng::Node* child : scene.getChildren()) {
                 master = master || dynamic_cast<CxUiMahoDecideMaster*>(child) != nullptr;
                 named = named || child->getName() == CxUiMahoScene::kNameMessage;
             }
             return master && named;
         },
         nullptr, 1.2f)}};

// Nothing is opened at the moment, so the viewer takes over the turn as it is.
const CxShowPageRegistration kTurn{
    {"scene-turn",
     "the match scene in the player's turn in mid-round: the board, the menu and the dish at work",
     page(humanTurn(100))}};

// The highest stock limit of the three turn pages, so it can stop earliest in the round; the plain
// turn (100) and the trash (90) come no sooner.
const CxShowPageRegistration kQuery{
    {"scene-query", "the player's turn with the euphoria query open (E or the euphoria button)",
     page(humanTurn(120), [](CxUiMahoScene& scene) {
         // The query is opened through its button rather than directly, so it appears only if the
         // menu exists and the button can be pressed in this turn.
         if (CxUiMahoMenu* menu = scene.getMenu())
             activate(menu->getDeclarePanel(), CxUiMahoMenu::kTagEuphoria);
     })}};

// The stock still holds koma in an open turn here, unless it has just run out, so the trash
// normally comes with its rules and pause buttons.
const CxShowPageRegistration kTrash{
    {"scene-trash", "the player's turn with the trash open: every seat's discards (D or the dish)",
     page(humanTurn(90), [](CxUiMahoScene& scene) { activate(scene.getDish(), CxUiMahoDish::kTagTrash); })}};

const CxShowPageRegistration kResult{
    {"scene-result", "the end of the first round: the result with its buttons at work", page(resultReady)}};

// Stops at the same moment as the result page, then goes one press further.
const CxShowPageRegistration kBoard{
    {"scene-board",
     "the board looked at behind the first round's result, the back-to-result button in the menu",
     page(resultReady, [](CxUiMahoScene& scene) {
         // The moment only answers yes or no, so the popup is fetched again from the scene.
         if (CxUiMahoResultPopup* result = scene.getResultPopup())
             activate(result->getMenu(), CxUiMahoResultPopup::kTagWatch);
     })}};

const CxShowPageRegistration kShuffle{{"scene-shuffle",
                                       "the second round opening: the shuffle and the round label",
                                       page([](CxUiMahoScene& scene) {
                                           // While the scene still has a board the shuffle is not
                                           // what is on show, so the run goes on.
                                           if (scene.getGame()->getRoundNo() < 1 || scene.getBoard())
                                               return false;
                                           for (eng::Node* child : scene.getChildren())
                                               if (auto* shuffle = dynamic_cast<CxUiB2ShuffleLayer*>(child))
                                                   return shuffle->getStepCount() >= 30;
                                           return false;
                                       })}};

}  // namespace
