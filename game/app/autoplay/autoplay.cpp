// Autoplay's frame: what the running screen allows, and the touch that answers it.
#include "game/app/autoplay/autoplay.h"

#include "engine/base/scheduler.h"
#include "engine/core/log.h"
#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "engine/scene/transition.h"
#include "engine/text/label.h"
#include "framework/ui/key_press.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_helpers.h"
#include "game/match/maho_area.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/guide/ui_maho_guide.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/popup/ui_maho_result_popup.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "game/ui/meta/award/ui_award_popup.h"
#include "game/ui/meta/award/ui_award_scene.h"
#include "game/ui/meta/title/ui_room_popup.h"
#include "game/ui/meta/title/ui_title_map_layer.h"
#include "game/ui/meta/title/ui_title_scene.h"
#include "game/ui/meta/ui_template.h"
#include "game/ui/meta/ui_window_popup.h"

namespace {

// Plays the game unattended: a scheduler callback looks at the running scene and answers it with a
// synthetic touch. update picks a handler by scene type (title, match or award); the handler finds
// a button or a board cell, and touchNode or touchAt presses it. A press spans two updates:
// touchAt keeps the point in pendingRelease_, the next update lets it go, and a wait of kThink
// follows before the next look. Popups are dealt with before the screen under them. finish ends
// the run through the finished_ callback or, without one, by ending the director.
constexpr const char* kScheduleKey = "autoplay";
constexpr uint32_t kPlayerCount = 4;

// The shown popup of the scene's direct children, or the first one still sliding (null when
// none is up).
CxUiWindowPopup* popupOf(eng::Node* scene, bool& moving) {
    moving = false;
    CxUiWindowPopup* shown = nullptr;
    for (eng::Node* child : scene->getChildren()) {
        auto* popup = dynamic_cast<CxUiWindowPopup*>(child);
        if (!popup) continue;
        const int state = popup->getState();
        if (state == ccx::CCxPopupView::kShowing || state == ccx::CCxPopupView::kHiding) moving = true;
        if (state == ccx::CCxPopupView::kShown && !shown) shown = popup;
    }
    // A sliding popup is reported through `moving` alone. With one popup hiding and none shown,
    // the result is null and `moving` is true.
    return shown;
}

// A menu item a touch could press now.
eng::MenuItem* pressable(eng::Node* parent, int tag) {
    // A missing parent or item ends as null, which touchNode takes as nothing to press, so callers
    // need no check of their own.
    auto* item = parent ? ccx::Node_getChild<eng::MenuItem>(parent, tag, ccx::CCxUi::Mode_Deep) : nullptr;
    return ccx::CCxIsItemPressable(item) ? item : nullptr;
}

}  // namespace

CxAutoplay* CxAutoplay::ref() {
    static CxAutoplay* const instance = new CxAutoplay();
    return instance;
}

// An unknown name gives no value, so a caller can tell a typing error from a real "off".
std::optional<CxAutoplay::Mode> CxAutoplay::modeFromName(const std::string& name) {
    if (name == "off") return Mode::kOff;
    if (name == "fighter") return Mode::kFighter;
    if (name == "random") return Mode::kRandom;
    if (name == "first") return Mode::kFirst;
    return std::nullopt;
}

const char* CxAutoplay::nameOf(Mode mode) {
    switch (mode) {
        case Mode::kFighter:
            return "fighter";
        case Mode::kRandom:
            return "random";
        case Mode::kFirst:
            return "first";
        case Mode::kOff:
            break;
    }
    return "off";
}

void CxAutoplay::start(const Options& options) {
    // Must be worked out before options_ is overwritten. The random sequence restarts for a new
    // seed or when coming from off; a change from random to first and back with the same seed
    // carries on where it stood.
    const bool reseed = options.seed != options_.seed || options_.mode == Mode::kOff;
    options_ = options;
    problem_.clear();
    if (reseed) random_.seed(options.seed);
    titleTime_ = 0;
    aimed_ = nullptr;
    if (options.mode == Mode::kOff) {
        stop();
        return;
    }
    if (!scheduled_) {
        eng::Director::getInstance()->getScheduler()->schedule([this](float dt) { update(dt); }, this, 0,
                                                               false, kScheduleKey);
        scheduled_ = true;
    }
}

// Goes through start with the other options unchanged, so a mode change also clears the problem
// text, the title clock and the current aim.
void CxAutoplay::setMode(Mode mode) {
    Options options = options_;
    options.mode = mode;
    start(options);
}

void CxAutoplay::stop() {
    options_.mode = Mode::kOff;
    // A press under way is let go, so no touch is left held.
    if (pendingRelease_) {
        if (eng::GLView* view = eng::Director::getInstance()->getOpenGLView())
            view->handleTouchEnd(kTouchId, view->convertToFrame(*pendingRelease_));
        pendingRelease_.reset();
    }
    if (scheduled_) {
        eng::Director::getInstance()->getScheduler()->unschedule(kScheduleKey, this);
        scheduled_ = false;
    }
}

void CxAutoplay::finish(const std::string& problem) {
    // Stopping comes first, so the callback below finds autoplay off and can start it again
    // without being undone afterwards.
    stop();
    problem_ = problem;
    if (!problem.empty()) eng::log(eng::LogLevel::kDebug, "autoplay: %s", problem.c_str());
    if (finished_) {
        // The call runs on a copy, so a callback that replaces finished_ does not destroy the
        // function it is running in.
        Finished finished = finished_;
        finished();
    } else {
        eng::Director::getInstance()->end();
    }
}

void CxAutoplay::update(float dt) {
    if (options_.mode == Mode::kOff) return;
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return;
    // The release comes before any look at the scene, so a touch begun in the last update is ended
    // even when a transition has started since.
    if (pendingRelease_) {
        view->handleTouchEnd(kTouchId, view->convertToFrame(*pendingRelease_));
        pendingRelease_.reset();
        wait_ = kThink;
        return;
    }
    if (wait_ > 0) {
        // The update that uses up the wait still returns. With 0.5 left and a dt of 0.25, two
        // updates pass and the third one acts.
        wait_ -= dt;
        return;
    }
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running || dynamic_cast<eng::TransitionScene*>(running)) {
        // Dropping the aim here means a button in the next scene must be seen standing still from
        // scratch.
        aimed_ = nullptr;
        return;
    }
    if (auto* title = dynamic_cast<CxUiTitleScene*>(running)) {
        // Updates spent on a release or a wait have returned above, so the title clock adds up
        // only the time of the looks themselves.
        titleTime_ += dt;
        onTitle(title);
        return;
    }
    titleTime_ = 0;
    if (auto* match = dynamic_cast<CxUiMahoScene*>(running)) {
        onMatch(match);
    } else if (auto* award = dynamic_cast<CxUiAwardScene*>(running)) {
        onAward(award);
    }
}

// Order of choice: the room fixed in the options, the player's current room, then the first
// startable room by index; 0 means none. The fixed room is returned without a startable check, so
// one that cannot start shows up through the patience limit in onTitle.
uint32_t CxAutoplay::chooseRoom() const {
    if (options_.roomId != 0) return options_.roomId;
    const auto startable = [](uint32_t id) {
        return CxMahoGame::getRoomStartableState(kPlayerCount, id) == CxMahoGame::kStartable;
    };
    const int32_t current = CxGameEntity::ref()->current_room_id;
    if (current > 0 && startable(static_cast<uint32_t>(current))) return static_cast<uint32_t>(current);
    for (int i = 0; i < CxMahoRoom::getCount(); ++i) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(i));
        if (room && startable(room->id)) return room->id;
    }
    return 0;
}

void CxAutoplay::onTitle(CxUiTitleScene* title) {
    // A limit of 0 means no limit. With 3, the run ends at the first look at the title after the
    // third award was confirmed.
    if (options_.games > 0 && gamesPlayed_ >= options_.games) {
        finish("");
        return;
    }
    // Opening behind its gate, or on its way into a game: nothing to touch.
    if (title->getChildByName(CxHelperFx::kGateSplashName) || title->isLeavingForGame()) {
        // The clock starts over, so a slow opening or a slow departure is not taken for a game
        // that failed to start.
        titleTime_ = 0;
        return;
    }
    const uint32_t roomId = chooseRoom();
    if (roomId == 0) {
        finish("no room can start (the wallet pays none)");
        return;
    }
    // Ends a run whose touches lead nowhere, instead of tapping for ever; the startable state goes
    // into the message as the first hint at the cause.
    if (titleTime_ > kTitlePatience) {
        const int state = CxMahoGame::getRoomStartableState(kPlayerCount, roomId);
        finish("the game in room " + std::to_string(roomId) + " did not start (startable state " +
               std::to_string(state) + ")");
        return;
    }
    bool moving = false;
    if (CxUiWindowPopup* popup = popupOf(title, moving)) {
        onTitlePopup(popup, roomId);
        return;
    }
    CxUiTitleMapLayer* map = title->getMapLayer();
    // A popup still sliding would be in the way, so the map is left alone until it has settled.
    if (moving || !map) return;
    const CxMahoArea::Area* area = CxMahoArea::getWithRoomId(static_cast<int32_t>(roomId));
    // A room without an area, or one whose area is already on the map, goes straight to the room
    // button below. Otherwise one gate is touched, and later looks compare the areas again.
    if (area && area->id != map->getAreaId()) {
        // Towards the room's area: its own gate when this map has one, else the first gate.
        eng::MenuItem* gate =
            pressable(map->getMenu(), CxUiTitleMapLayer::kTagGateBase + static_cast<int>(area->id));
        for (int id = 1; !gate && id <= CxMahoArea::kCount; ++id)
            gate = pressable(map->getMenu(), CxUiTitleMapLayer::kTagGateBase + id);
        touchNode(gate);
        return;
    }
    touchNode(pressable(map->getMenu(), CxUiTitleMapLayer::kTagRoomBase + static_cast<int>(roomId)));
}

void CxAutoplay::onTitlePopup(CxUiWindowPopup* popup, uint32_t roomId) {
    eng::Node* menu = popup->getMenu();
    // Only the chosen room's popup is started. If room 5 is wanted and the popup shows room 3, it
    // is dismissed below, and the map is used again once it is gone.
    if (auto* room = dynamic_cast<CxUiRoomPopup*>(popup); room && room->getRoomId() == roomId) {
        touchNode(pressable(menu, CxUiRoomPopup::kTagStart));
        return;
    }
    // Another room's popup, a record, a question: "no", or closed.
    eng::MenuItem* answer = pressable(menu, CxUiTag::kNo);
    if (!answer) answer = pressable(menu, CxUiTag::kButton);
    touchNode(answer);
}

void CxAutoplay::onAward(CxUiAwardScene* award) {
    CxUiAwardPopup* popup = award->getPopup();
    if (!popup || popup->getState() != ccx::CCxPopupView::kShown) return;
    // OK works once the reward and any level-up have played.
    if (touchNode(pressable(popup->getMenu(), CxUiTag::kButton))) ++gamesPlayed_;
}

// The order of the checks is the order of what covers the board: popup, guide page, a result put
// aside, and last the open turn. Each of the first three returns even when it could press nothing,
// so no touch lands on the board beneath.
void CxAutoplay::onMatch(CxUiMahoScene* scene) {
    if (scene->isLeaving()) return;
    if (CxUiWindowPopup* popup = scene->getCurrentPopup()) {
        if (popup->getState() != ccx::CCxPopupView::kShown) return;
        if (popup == static_cast<CxUiWindowPopup*>(scene->getResultPopup())) {
            touchNode(pressable(popup->getMenu(), CxUiMahoResultPopup::kTagNext));
        } else if (popup->getName() == "query_euphoria" || popup->getName() == "query_clausa") {
            touchNode(pressable(popup->getMenu(), CxUiTag::kYes));
        } else if (popup->getName() == "guide_book") {
            // A new player reads the book and closes it.
            touchNode(pressable(popup->getMenu(), CxUiTag::kButton));
        }
        // Any other popup was opened by a person watching: it is theirs to close.
        return;
    }
    // The guide's page: read, then OK.
    if (CxUiMahoGuide* guide = scene->getGuide(); guide && guide->isShown() && guide->isVisible()) {
        eng::MenuItem* ok = guide->getOkButton();
        touchNode(ccx::CCxIsItemPressable(ok) ? ok : nullptr);
        return;
    }
    // Looking at the board after a result (a person chose to): back to the result.
    if (scene->getResultPopup()) {
        if (CxUiMahoMenu* menu = scene->getMenu())
            touchNode(pressable(menu->getBackResult(), CxUiMahoMenu::kTagBackToResult));
        return;
    }
    CxUiMahoLayer* board = scene->getBoard();
    if (board && board->isHumanTurnOpen()) playTurn(scene);
}

void CxAutoplay::playTurn(CxUiMahoScene* scene) {
    CxMahoGame* game = scene->getGame();
    CxUiMahoLayer* board = scene->getBoard();
    const CxMahoGameRound* round = game ? game->getRound() : nullptr;
    if (!round) return;
    // The box is copied, so both the declaration and the swap below are judged on the same state;
    // the touches are what change the game.
    const CxMahoBox box = round->getPlayer(0).box;
    if (options_.mode == Mode::kFighter) {
        // One computer player is kept per room and takes the room's first fighter as its model; it
        // is made anew only when the room changes.
        if (!fighter_ || fighterRoom_ != game->getRoomId()) {
            const CxMahoRoom::Room* room = CxMahoRoom::getWithId(game->getRoomId());
            if (!room) return;
            fighter_ = CxMahoPlayerAi::create();
            fighter_->setup(0, room->fighters[0]);
            fighterRoom_ = game->getRoomId();
        }
        // The declaration first, judged on the box before the move, as the computer players do.
        const long turn = static_cast<long>(round->getStock().size());
        // The stock's size identifies the turn. One turn can take several looks (aim, press, then
        // the move), and this keeps the declaration from being thought over again at each.
        if (declaredTurn_ != turn) {
            declaredTurn_ = turn;
            const int decision = fighter_->thinkDeclare(box, *game);
            declareTag_ = decision == CxMahoPlayer::kDeclareEuphoria ? CxUiMahoMenu::kTagEuphoria
                          : decision == CxMahoPlayer::kDeclareClausa ? CxUiMahoMenu::kTagClausa
                                                                     : -1;
        }
        if (declareTag_ >= 0) {
            CxUiMahoMenu* menu = scene->getMenu();
            eng::MenuItem* item = menu ? pressable(menu->getDeclarePanel(), declareTag_) : nullptr;
            // The menu's button, once it stands still; a closed menu keeps the turn's move.
            if (!item || touchNode(item)) declareTag_ = -1;
            if (item) return;
        }
        CxMahoPos pos;
        // True means a swap: `pos` then names the cell to touch. False means the taken koma itself
        // is touched.
        if (fighter_->thinkSwap(box, round->getTaken(), &pos)) {
            touchAt(board->getCellWorldPosition(pos));
        } else {
            touchAt(board->getTakenKomaWorldPosition());
        }
        return;
    }
    int choice = 0;  // a cell, or 9 for the taken koma
    // Ten equally likely results: 0 to 8 pick a cell, 9 the taken koma. In the remaining mode the
    // choice stays 0, so the first cell is touched each time.
    if (options_.mode == Mode::kRandom) choice = std::uniform_int_distribution<int>(0, 9)(random_);
    if (choice == 9) {
        touchAt(board->getTakenKomaWorldPosition());
    } else {
        touchAt(board->getCellWorldPosition(CxMahoPos::fromIndex(choice)));
    }
}

// Presses the node's centre once two looks in a row find the same node at the same point; returns
// whether it pressed. Seen at x = 100, then 120, then 120 again, a button is aimed at twice and
// pressed on the third look. A null node drops the aim.
bool CxAutoplay::touchNode(const eng::Node* node) {
    if (!node) {
        aimed_ = nullptr;
        return false;
    }
    const eng::Size& size = node->getContentSize();
    const eng::Vec2 point = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    // A button still sliding in is not touched yet: a player waits until it stands still.
    if (node != aimed_ || point != aimedAt_) {
        aimed_ = node;
        aimedAt_ = point;
        return false;
    }
    // Clearing the aim makes a repeated press of the same button take two looks again.
    aimed_ = nullptr;
    touchAt(point);
    return true;
}

void CxAutoplay::touchAt(const eng::Vec2& point) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return;
    view->handleTouchBegin(kTouchId, view->convertToFrame(point));
    // The point is kept unconverted; the release converts it again with the view as it is then. A
    // set value also tells update that a touch is still held.
    pendingRelease_ = point;
    ++touches_;
}
