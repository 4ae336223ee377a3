// The gallery stage: backdrop, caption, replays, taps and the back key.
#include "game/ui/match/show/show_stage.h"

#include "engine/core/ref.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/text/label.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/key_press.h"
#include "framework/ui/node_factory.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/menu/ui_maho_back.h"
#include "game/ui/meta/ui_fonts.h"
#include "platform/common/platform_access.h"

// Plays a demonstration callback again and again on a node that is emptied before each run.
// Setting up builds the stage, the caption and the input listeners but plays nothing; the first
// run waits until the scene enters. From then on the timer and the taps both go through replay,
// which also schedules the next run.
CxUiShowStage* CxUiShowStage::create(const std::string& caption, float period, Play play) {
    return eng::createAutoreleased<CxUiShowStage>(caption, period, std::move(play));
}

CxUiShowStage::~CxUiShowStage() = default;

bool CxUiShowStage::init(const std::string& caption, float period, Play play) {
    if (!CxUiCommonScene::init()) return false;
    // As the match scene does, and the title and award scenes that share its pieces.
    ccx::CCxNodeFactory::spriteframe("ui_game");
    play_ = std::move(play);
    period_ = period;
    stage_ = eng::Node::create();
    addChild(stage_, kZStage);
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    if (!caption.empty()) {
        if (eng::Label* label = eng::Label::createWithTTF(caption, CxUiFont::kText, 18)) {
            // Anchored by its top left corner, so the text hangs down from 6 units below the top
            // edge.
            label->setAnchorPoint(eng::Vec2(0, 1));
            label->setPosition(8, screen->getWinHeight() - 6);
            label->setColor(eng::Color3B(255, 240, 200));
            label->setName("show_caption");
            addChild(label, kZCaption);
        }
    }
    auto* touches = eng::EventListenerTouchOneByOne::create();
    // Claiming the touch here is what lets its end reach the next handler.
    touches->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    touches->onTouchEnded = [this](eng::Touch*, eng::Event*) { replay(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    ccx::CCxBackKey::attach(this, [] { ccx::CCxPlatformAccess::ref()->finishApplication(); });
    return true;
}

void CxUiShowStage::onEnter() {
    CxUiCommonScene::onEnter();
    // A scene can enter more than once; only the first entry starts a run from here.
    if (started_) return;
    started_ = true;
    replay();
}

void CxUiShowStage::replay() {
    stage_->removeAllChildren();
    // Counted before the callback, which therefore reads 1 from getPlays during the first run.
    ++plays_;
    if (play_) play_(this);
    if (period_ > 0) scheduleOnce([this](float) { replay(); }, period_, kReplayKey);
}

void CxUiShowStage::setRoomBack(uint32_t roomId) {
    if (back_) back_->removeFromParent();
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    // This colour is static, so it outlives the scene; an unknown room gives white.
    CxHelperFx::s_roomBackColor =
        room ? eng::Color3B(room->color.r, room->color.g, room->color.b) : eng::Color3B::WHITE;
    back_ = CxUiMahoBack::create();
    addChild(back_, kZBack);
}

// The scene keeps ownership, so the pointer must not be deleted or used after the scene is gone.
CxGameEntity* CxUiShowStage::getOwnProgress() {
    if (!progress_) progress_ = std::make_unique<CxGameEntity>();
    return progress_.get();
}
