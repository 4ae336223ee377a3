// The match scene's gallery driver: the unseen run to a page's moment.
#include "game/ui/match/scene/show/scene_show_driver.h"

#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/director.h"
#include "engine/scene/gl_view.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/ui/key_press.h"
#include "framework/ui/node_helpers.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/popup/ui_maho_result_popup.h"
#include "game/ui/match/scene/ui_maho_scene.h"

namespace {

// A fixed step rather than the real frame time, so the unseen run does not depend on the machine's
// speed.
constexpr float kFrame = 1.0f / 60.0f;
// The touch of the page's human seat (the mouse is touch 0).
constexpr int kTouchId = 8;

// Every driver in a running scene (one page at a time, but a transition may hold two scenes).
std::vector<CxUiMahoSceneShowDriver*>& drivers() {
    static std::vector<CxUiMahoSceneShowDriver*> list;
    return list;
}

void runHooks() {
    // A copy, because a driver that reaches its moment or leaves the scene erases itself from the
    // list during this loop.
    const std::vector<CxUiMahoSceneShowDriver*> list = drivers();
    for (CxUiMahoSceneShowDriver* driver : list) driver->onFrameHook();
}

void tapAt(const eng::Vec2& world) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return;
    const eng::Vec2 frame = view->convertToFrame(world);
    // Begin and end at one point in the same call, with no game time between them, so the touch is
    // a tap and not a drag.
    view->handleTouchBegin(kTouchId, frame);
    view->handleTouchEnd(kTouchId, frame);
}

}  // namespace

CxUiMahoScene* CxUiMahoSceneShowDriver::createPage(Setup setup) {
    // The same game on every showing.
    CxMahoRandom::seed(setup.seed);
    // In place before the scene is created and the game started, so that decisions taken during
    // the start already come from the seed. If either fails, the local pointer ends the sequence
    // on return.
    auto decisions = std::make_unique<CxMahoSeedSource::ScopedSequence>(static_cast<uint32_t>(setup.seed));
    CxUiMahoScene* scene = CxUiMahoScene::create();
    if (!scene || !scene->startGame(4, setup.roomId)) return nullptr;
    auto* driver = eng::createAutoreleased<CxUiMahoSceneShowDriver>();
    if (!driver) return scene;
    // Moved only now, since the seed and the room are read from it above.
    driver->setup_ = std::move(setup);
    driver->decisions_ = std::move(decisions);
    driver->setName("show_driver");
    scene->addChild(driver);
    return scene;
}

void CxUiMahoSceneShowDriver::onEnter() {
    eng::Node::onEnter();
    // A finished driver that enters again stays idle and leaves the sound alone.
    if (done_) return;
    drivers().push_back(this);
    eng::FrameHooks::add(runHooks);
    // The unseen run is silent.
    ccx::CCxAudioManager::ref()->setEnabledEffect(false);
}

void CxUiMahoSceneShowDriver::onExit() {
    std::vector<CxUiMahoSceneShowDriver*>& list = drivers();
    std::erase(list, this);
    if (list.empty()) eng::FrameHooks::remove(runHooks);
    // A finished run has already turned the effects back on; only one broken off early still has
    // to.
    if (!done_) ccx::CCxAudioManager::ref()->setEnabledEffect(true);
    decisions_.reset();
    eng::Node::onExit();
}

void CxUiMahoSceneShowDriver::onFrameHook() {
    auto* scene = dynamic_cast<CxUiMahoScene*>(getParent());
    eng::Director* director = eng::Director::getInstance();
    // Returning leaves the hook in place, so a scene that is not yet the running one is tried
    // again on the next frame.
    if (done_ || !scene || director->getRunningScene() != scene) return;
    // Holds the driver until the end of this call, even if a step or atMoment takes it out of the
    // scene.
    eng::RefPtr<CxUiMahoSceneShowDriver> keep(this);
    // Below 0 the moment has not come, above 0 it is the number of frames still to go, and 0 ends
    // the loop. The whole run happens inside this one call.
    int afterFrames = -1;
    while (frames_ < kFramesAtMost && afterFrames != 0) {
        if (afterFrames > 0) {
            --afterFrames;
        } else if (setup_.moment && setup_.moment(*scene)) {
            // Rounded to whole frames: 1.2 s gives 72. With no time to add, the loop breaks before
            // another step, so the state that met the condition is left untouched.
            afterFrames = static_cast<int>(setup_.after / kFrame + 0.5f);
            if (afterFrames == 0) break;
        }
        // The human seat acts first, then the timers and the actions advance by the same frame.
        step(*scene);
        director->getScheduler()->update(kFrame);
        director->getActionManager()->update(kFrame);
        ++frames_;
    }
    // Set before atMoment, which may take the scene down: onExit then knows that the run is over.
    // The frame limit leads here as well.
    done_ = true;
    decisions_.reset();
    ccx::CCxAudioManager::ref()->setEnabledEffect(true);
    if (setup_.atMoment) setup_.atMoment(*scene);
    std::erase(drivers(), this);
    if (drivers().empty()) eng::FrameHooks::remove(runHooks);
}

void CxUiMahoSceneShowDriver::step(CxUiMahoScene& scene) {
    if (CxUiMahoResultPopup* result = scene.getResultPopup();
        result && scene.getCurrentPopup() == static_cast<CxUiWindowPopup*>(result)) {
        // While the button is still disabled nothing is pressed and only time passes. The return
        // keeps taps off the board behind the popup.
        auto* next = ccx::Node_getChild<eng::MenuItem>(result->getMenu(), CxUiMahoResultPopup::kTagNext,
                                                       ccx::CCxUi::Mode_Deep);
        if (ccx::CCxIsItemPressable(next)) next->activate();
        return;
    }
    CxUiMahoLayer* board = scene.getBoard();
    const CxMahoGameRound* round = scene.getGame()->getRound();
    if (!board || !round || !board->isHumanTurnOpen() || scene.getCurrentPopup()) return;
    // The human seat borrows the judgement of the room's first fighter for seat 0's box. A swap
    // taps the cell it chose; in every other case, a missing fighter or room included, the taken
    // koma is tapped, so an open turn does not stall.
    eng::RefPtr<CxMahoPlayerAi> fighter = CxMahoPlayerAi::create();
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(scene.getGame()->getRoomId());
    CxMahoPos cell;
    if (fighter && room) {
        fighter->setup(0, room->fighters[0]);
        if (fighter->thinkSwap(round->getPlayer(0).box, round->getTaken(), &cell)) {
            tapAt(board->getCellWorldPosition(cell));
            return;
        }
    }
    tapAt(board->getTakenKomaWorldPosition());
}
