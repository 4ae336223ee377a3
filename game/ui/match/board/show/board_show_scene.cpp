// The board's gallery scene: a seeded game, the board of its first round, the unseen run up to the
// page's moment, the human seat's touches and keys, and the cycle.
#include "game/ui/match/board/show/board_show_scene.h"

#include <iterator>
#include <string>

#include "engine/base/random.h"
#include "engine/core/frame_hooks.h"
#include "engine/scene/action_manager.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/scene/gl_view.h"
#include "engine/text/label.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/key_press.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory.h"
#include "game/match/maho_game_round.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_player_ai.h"
#include "game/match/maho_random.h"
#include "game/match/maho_room.h"
#include "game/match/maho_seed_source.h"
#include "game/progress/game_entity.h"
#include "game/progress/game_item.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/match/menu/ui_maho_back.h"
#include "game/ui/meta/ui_fonts.h"
#include "platform/common/platform_access.h"

namespace {

constexpr const char* kCycleKey = "board_show_cycle";
constexpr const char* kHumanKey = "board_show_human";
constexpr const char* kClockKey = "board_show_clock";
constexpr float kFrame = 1.0f / 60.0f;
// The touch of the page's own human seat (the mouse is touch 0).
constexpr int kTouchId = 7;
// The keys page walks the highlight this way, one key every 0.35 s, then presses Return.
constexpr eng::KeyCode kWalk[] = {eng::KeyCode::kUp,    eng::KeyCode::kLeft, eng::KeyCode::kLeft,
                                  eng::KeyCode::kRight, eng::KeyCode::kDown, eng::KeyCode::kRight,
                                  eng::KeyCode::kEnter};
constexpr float kKeyGap = 0.35f;
// The over decoration's sway in a match.
constexpr uint8_t kDecorOpacity = 192;
constexpr float kDecorSway = 5.0f;
constexpr uint8_t kDecorOpacityA = 144;
constexpr uint8_t kDecorOpacityB = 220;

// The page whose round runs unseen. The run goes in the main loop's frame hooks, before the
// frame's own updates and outside every event's delivery, so that touches and listeners work in it
// as in any frame.
CxUiBoardShowScene* s_unseen = nullptr;

void runUnseenHook() {
    if (s_unseen) s_unseen->onFrameHook();
}

}  // namespace

CxUiBoardShowScene* CxUiBoardShowScene::create(Setup setup) {
    return eng::createAutoreleased<CxUiBoardShowScene>(std::move(setup));
}

CxUiBoardShowScene::~CxUiBoardShowScene() {
    if (layer_) layer_->removeFromParent();
    game_ = nullptr;
    decisions_.reset();
}

bool CxUiBoardShowScene::init(Setup setup) {
    if (!CxUiCommonScene::init()) return false;
    setup_ = std::move(setup);
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(setup_.roomId);
    if (!room) return false;
    ccx::CCxNodeFactory::spriteframe("ui_game");
    CxMahoHandAnalyst::ref()->rebuildNames();
    // The room's colours, as the match scene sets them when its game starts.
    CxHelperFx::s_roomBackColor = ccx::toNodeColor(room->color);
    addChild(CxUiMahoBack::create(), kZBack);
    CxUiOverDecor* decor = CxUiOverDecor::create();
    decor->runActionSwayFrame(kDecorOpacity, kDecorSway, kDecorOpacityA, kDecorOpacityB);
    addChild(decor, kZOverDecor);

    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    if (eng::Label* caption = eng::Label::createWithTTF(setup_.caption, CxUiFont::kText, 18)) {
        caption->setAnchorPoint(eng::Vec2(0, 1));
        caption->setPosition(8, screen->getWinHeight() - 6);
        caption->setColor(eng::Color3B(255, 240, 200));
        caption->setName("show_caption");
        addChild(caption, kZCaption);
    }
    state_ = eng::Label::createWithTTF("", CxUiFont::kText, 16);
    if (state_) {
        state_->setAnchorPoint(eng::Vec2(0, 1));
        state_->setPosition(8, screen->getWinHeight() - 30);
        state_->setColor(eng::Color3B(255, 240, 200));
        state_->setName("board_state");
        addChild(state_, kZCaption);
    }
    event_ = eng::Label::createWithTTF("", CxUiFont::kText, 16);
    if (event_) {
        event_->setAnchorPoint(eng::Vec2(0, 1));
        event_->setPosition(8, screen->getWinHeight() - 50);
        event_->setColor(eng::Color3B(255, 210, 120));
        event_->setName("board_event");
        addChild(event_, kZCaption);
    }
    // As the match scene does every frame.
    schedule(
        [this](float dt) {
            if (layer_ && layer_->updateTime(dt)) {
                ++timeOuts_;
                setEvent("the time is out: the taken koma is dropped");
            }
        },
        kClockKey);
    ccx::CCxBackKey::attach(this, [] { ccx::CCxPlatformAccess::ref()->finishApplication(); });
    return true;
}

void CxUiBoardShowScene::onEnter() {
    CxUiCommonScene::onEnter();
    s_unseen = this;
    eng::FrameHooks::add(runUnseenHook);
    if (started_) return;
    started_ = true;
    rebuild();
}

void CxUiBoardShowScene::onEnterTransitionDidFinish() {
    CxUiCommonScene::onEnterTransitionDidFinish();
    // Straight into the page (no transition of the director's running): the first frame drawn
    // is already the moment. Within a transition the next frame's hook runs it.
    if (eng::Director::getInstance()->getRunningScene() == this) runUnseen();
}

void CxUiBoardShowScene::onFrameHook() {
    if (!isRunning()) return;
    if (rebuildPending_) {
        rebuildPending_ = false;
        rebuild();
    }
    runUnseen();
}

void CxUiBoardShowScene::onExit() {
    if (s_unseen == this) {
        eng::FrameHooks::remove(runUnseenHook);
        s_unseen = nullptr;
    }
    if (fastForward_) ccx::CCxAudioManager::ref()->setEnabledEffect(true);
    CxUiCommonScene::onExit();
}

void CxUiBoardShowScene::setState(const std::string& text) {
    if (state_) state_->setString(text);
}

void CxUiBoardShowScene::setEvent(const std::string& text) {
    if (event_) event_->setString(text);
}

void CxUiBoardShowScene::rebuild() {
    unschedule(kHumanKey);
    for (size_t i = 0; i < std::size(kWalk); ++i) unschedule(std::string(kHumanKey) + std::to_string(i));
    if (layer_) layer_->removeFromParent();
    layer_ = nullptr;
    game_ = nullptr;
    turns_ = declarations_ = timeOuts_ = unseenFrames_ = 0;
    setState("");
    setEvent("");

    // The same game every cycle: every random source seeded again.
    eng::setRandomSeed(setup_.visualSeed);
    CxMahoRandom::seed(setup_.rulesSeed);
    decisions_.reset();
    decisions_ = std::make_unique<CxMahoSeedSource::ScopedSequence>(setup_.decisionSeed);
    CxGameEntity::ref()->enabled_fast_game = setup_.fastGame ? 1 : 0;

    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(setup_.roomId);
    progress_ = std::make_unique<CxGameEntity>();
    progress_->getRoomRecord(room->id)->lock_state = 1;
    progress_->getWallet()->setItemOwn(kGameItemCoin, room->feeCoin);
    progress_->getWallet()->setItemOwn(kGameItemTicket, room->feeTicket);
    progress_->getWallet()->setItemOwn(kGameItemBtally, room->feeBtally);
    game_ = CxMahoGame::create(progress_.get());
    if (!game_->startGame(4, room->id)) return;
    fighter_ = CxMahoPlayerAi::create();
    fighter_->setup(0, room->fighters[0]);

    layer_ = CxUiMahoLayer::create(game_.get());
    if (!layer_) return;
    layer_->setTakenKomaCallback([this] {
        const CxMahoGameRound* round = layer_->getRound();
        setState("turn " + std::to_string(turns_ + 1) + ": seat " + std::to_string(round->getTurn()) +
                 " takes; " + std::to_string(round->getStock().size()) + " in the stock");
    });
    layer_->setStartedRoundCallback([this] { setState("the seats move into play"); });
    layer_->setStartTurnCallback([this] { onHumanTurn(); });
    layer_->setEndTurnCallback([this](int put) {
        ++turns_;
        const CxMahoGameRound* round = layer_->getRound();
        setState("turn " + std::to_string(turns_) + ": seat " + std::to_string(round->getTurn()) +
                 (put ? " puts" : " drops"));
    });
    layer_->setDeclareCallback([this](int seat) {
        ++declarations_;
        const CxMahoGameRound* round = layer_->getRound();
        setEvent("seat " + std::to_string(seat) + " declares " +
                 (round->getPlayer(static_cast<uint32_t>(seat)).isClausa ? "clausa" : "euphoria"));
    });
    layer_->setEndRoundCallback([this] {
        setEvent("the round is over: seat " + std::to_string(layer_->getRound()->getResult().winner) +
                 " wins");
    });
    addChild(layer_, kZBoard);

    fastForward_ = static_cast<bool>(setup_.moment) && !setup_.moment(*this);
    if (fastForward_) {
        ccx::CCxAudioManager::ref()->setEnabledEffect(false);
    } else {
        reachMoment();
    }
}

void CxUiBoardShowScene::runUnseen() {
    if (!fastForward_ || !isRunning()) return;
    eng::Director* director = eng::Director::getInstance();
    while (!setup_.moment(*this) && unseenFrames_ < kFramesAtMost) {
        director->getScheduler()->update(kFrame);
        director->getActionManager()->update(kFrame);
        ++unseenFrames_;
    }
    reachMoment();
}

void CxUiBoardShowScene::reachMoment() {
    if (fastForward_) ccx::CCxAudioManager::ref()->setEnabledEffect(true);
    fastForward_ = false;
    // The next cycle is built in a frame hook too, so that its unseen run comes before that
    // frame's updates and drawing.
    if (setup_.cycle > 0) scheduleOnce([this](float) { rebuildPending_ = true; }, setup_.cycle, kCycleKey);
}

void CxUiBoardShowScene::onHumanTurn() {
    if (!layer_ || !layer_->isHumanTurnOpen() || setup_.human == Human::kIdle) return;
    scheduleOnce([this](float) { playHuman(); }, setup_.humanHold, kHumanKey);
}

void CxUiBoardShowScene::playHuman() {
    if (!layer_ || !layer_->isHumanTurnOpen()) return;
    if (setup_.human == Human::kKeys) {
        // One key of the walk at a time, as a player presses them.
        eng::EventDispatcher* keys = getEventDispatcher();
        for (size_t i = 0; i < std::size(kWalk); ++i) {
            const eng::KeyCode key = kWalk[i];
            scheduleOnce(
                [keys, key](float) {
                    keys->dispatchKeyboardEvent(key, true);
                    keys->dispatchKeyboardEvent(key, false);
                },
                kKeyGap * static_cast<float>(i), std::string(kHumanKey) + std::to_string(i));
        }
        return;
    }
    const CxMahoGameRound* round = layer_->getRound();
    CxMahoPos cell;
    if (fighter_->thinkSwap(round->getPlayer(0).box, round->getTaken(), &cell)) {
        tapAt(layer_->getCellWorldPosition(cell));
    } else {
        tapAt(layer_->getTakenKomaWorldPosition());
    }
    // A tap something in front took (a player's own touch under way) is tried again.
    if (layer_->isHumanTurnOpen()) onHumanTurn();
}

void CxUiBoardShowScene::tapAt(const eng::Vec2& world) {
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view) return;
    const eng::Vec2 frame = view->convertToFrame(world);
    view->handleTouchBegin(kTouchId, frame);
    view->handleTouchEnd(kTouchId, frame);
}
