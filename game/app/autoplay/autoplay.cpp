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
#include "framework/ui/node_helpers.h"
#include "game/app/start/ui_temp_hub_scene.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/popup/ui_maho_result_popup.h"
#include "game/ui/match/scene/ui_maho_scene.h"
#include "game/ui/meta/ui_template.h"
#include "game/ui/meta/ui_window_popup.h"

namespace {

constexpr const char* kScheduleKey = "autoplay";
// A room nobody chose yet: the first one a new player may enter.
constexpr uint32_t kFirstRoom = 6;

// A menu item a touch could press now.
eng::MenuItem* pressable(eng::Node* parent, int tag) {
    auto* item = parent ? ccx::Node_getChild<eng::MenuItem>(parent, tag, ccx::CCxUi::Mode_Deep) : nullptr;
    return ccx::CCxIsItemPressable(item) ? item : nullptr;
}

}  // namespace

CxAutoplay* CxAutoplay::ref() {
    static CxAutoplay* const instance = new CxAutoplay();
    return instance;
}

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
    const bool reseed = options.seed != options_.seed || options_.mode == Mode::kOff;
    options_ = options;
    problem_.clear();
    if (reseed) random_.seed(options.seed);
    hubTime_ = 0;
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
    stop();
    problem_ = problem;
    if (!problem.empty()) eng::log(eng::LogLevel::kWarning, "autoplay: %s", problem.c_str());
    if (finished_) {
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
    if (pendingRelease_) {
        view->handleTouchEnd(kTouchId, view->convertToFrame(*pendingRelease_));
        pendingRelease_.reset();
        wait_ = kThink;
        return;
    }
    if (wait_ > 0) {
        wait_ -= dt;
        return;
    }
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running || dynamic_cast<eng::TransitionScene*>(running)) return;
    if (auto* hub = dynamic_cast<CxUiTempHubScene*>(running)) {
        hubTime_ += dt;
        onHub(hub);
        return;
    }
    hubTime_ = 0;
    if (auto* match = dynamic_cast<CxUiMahoScene*>(running)) onMatch(match);
}

void CxAutoplay::onHub(CxUiTempHubScene* hub) {
    if (options_.games > 0 && gamesPlayed_ >= options_.games) {
        finish("");
        return;
    }
    // The gate splash is still opening: the hub is not there to touch yet.
    if (hub->getChildByName(CxHelperFx::kGateSplashName)) {
        hubTime_ = 0;
        return;
    }
    uint32_t roomId = options_.roomId;
    if (roomId == 0) {
        const int32_t current = CxGameEntity::ref()->current_room_id;
        roomId = current > 0 ? static_cast<uint32_t>(current) : kFirstRoom;
    }
    if (hubTime_ > kHubPatience) {
        // A touch went to the room and the hub stayed: the rules refused the game.
        const auto* message =
            dynamic_cast<const eng::Label*>(hub->getChildByTag(CxUiTempHubScene::kTagMessage));
        const std::string why =
            message && !message->getString().empty() ? " (" + message->getString() + ")" : "";
        finish("the game in room " + std::to_string(roomId) + " did not start" + why);
        return;
    }
    eng::Node* menu = hub->getChildByTag(CxUiTempHubScene::kTagMenu);
    if (eng::MenuItem* item = pressable(menu, CxUiTempHubScene::kItemTagBase + static_cast<int>(roomId))) {
        if (touchNode(item)) wait_ = kHubPatience / 4;
    }
}

void CxAutoplay::onMatch(CxUiMahoScene* scene) {
    if (scene->isLeaving()) return;
    CxMahoGame* game = scene->getGame();
    if (CxUiWindowPopup* popup = scene->getCurrentPopup()) {
        if (popup == static_cast<CxUiWindowPopup*>(scene->getResultPopup())) {
            if (eng::MenuItem* next = pressable(popup->getMenu(), CxUiMahoResultPopup::kTagNext)) {
                const bool last = game && game->getRoundNo() == game->getRounds();
                if (touchNode(next) && last) ++gamesPlayed_;
            }
        } else if (popup->getName() == "query_euphoria" || popup->getName() == "query_clausa") {
            if (eng::MenuItem* yes = pressable(popup->getMenu(), CxUiTag::kYes)) touchNode(yes);
        }
        // Any other popup was opened by a person watching: it is theirs to close.
        return;
    }
    // Looking at the board after a result (a person chose to): back to the result.
    if (scene->getResultPopup()) {
        if (CxUiMahoMenu* menu = scene->getMenu())
            if (eng::MenuItem* back = pressable(menu->getBackResult(), CxUiMahoMenu::kTagBackToResult))
                touchNode(back);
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
    const CxMahoBox box = round->getPlayer(0).box;
    if (options_.mode == Mode::kFighter) {
        if (!fighter_ || fighterRoom_ != game->getRoomId()) {
            const CxMahoRoom::Room* room = CxMahoRoom::getWithId(game->getRoomId());
            if (!room) return;
            fighter_ = CxMahoPlayerAi::create();
            fighter_->setup(0, room->fighters[0]);
            fighterRoom_ = game->getRoomId();
        }
        // The declaration first, judged on the box before the move, as the computer players do.
        const long turn = static_cast<long>(round->getStock().size());
        if (declaredTurn_ != turn) {
            declaredTurn_ = turn;
            const int decision = fighter_->thinkDeclare(box, *game);
            const int tag = decision == CxMahoPlayer::kDeclareEuphoria ? CxUiMahoMenu::kTagEuphoria
                            : decision == CxMahoPlayer::kDeclareClausa ? CxUiMahoMenu::kTagClausa
                                                                       : -1;
            CxUiMahoMenu* menu = scene->getMenu();
            if (tag >= 0 && menu) {
                if (eng::MenuItem* item = pressable(menu->getDeclarePanel(), tag)) {
                    touchNode(item);
                    return;
                }
            }
        }
        CxMahoPos pos;
        if (fighter_->thinkSwap(box, round->getTaken(), &pos)) {
            touchAt(board->getCellWorldPosition(pos));
        } else {
            touchAt(board->getTakenKomaWorldPosition());
        }
        return;
    }
    int choice = 0;  // a cell, or 9 for the taken koma
    if (options_.mode == Mode::kRandom) choice = std::uniform_int_distribution<int>(0, 9)(random_);
    if (choice == 9) {
        touchAt(board->getTakenKomaWorldPosition());
    } else {
        touchAt(board->getCellWorldPosition(CxMahoPos::fromIndex(choice)));
    }
}

bool CxAutoplay::touchNode(const eng::Node* node) {
    if (!node) return false;
    const eng::Size& size = node->getContentSize();
    touchAt(node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2)));
    return true;
}

void CxAutoplay::touchAt(const eng::Vec2& point) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return;
    view->handleTouchBegin(kTouchId, view->convertToFrame(point));
    pendingRelease_ = point;
    ++touches_;
}
