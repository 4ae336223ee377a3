// The match scene's game and rounds: starting them, the three stages that open a round, the
// menu and dish, the board's notifications and the turn clock.
#include "game/ui/match/scene/ui_maho_scene.h"

#include <string>

#include "engine/base/random.h"
#include "engine/menu/menu.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/action_ease.h"
#include "engine/scene/action_instant.h"
#include "engine/scene/action_interval.h"
#include "engine/scene/event_listener.h"
#include "engine/sprite/scale9_sprite.h"
#include "engine/sprite/sprite_frame_cache.h"
#include "framework/app/audio/audio_manager.h"
#include "framework/app/text/string_resource.h"
#include "framework/ui/node_color.h"
#include "framework/ui/node_factory.h"
#include "framework/ui/node_helpers.h"
#include "framework/ui/tile_spread.h"
#include "game/app/helper_audio.h"
#include "game/app/helper_cover.h"
#include "game/app/helper_locale.h"
#include "game/match/maho_hand_analyst.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/record/game_record_writer.h"
#include "game/ui/match/board/ui_maho_layer.h"
#include "game/ui/match/fx/helper_fx.h"
#include "game/ui/match/fx/ui_over_decor.h"
#include "game/ui/match/menu/ui_maho_back.h"
#include "game/ui/match/menu/ui_maho_decide_master.h"
#include "game/ui/match/menu/ui_maho_menu.h"
#include "game/ui/match/menu/ui_maho_speed.h"
#include "game/ui/match/popup/ui_maho_result_popup.h"
#include "game/ui/match/shuffle/shuffle_layer.h"
#include "game/ui/match/table/ui_maho_dish.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_pop_label.h"
#include "platform/common/platform_access.h"

namespace {

// The music's hand-over at the start of a game: the old track fades over the first time, the
// new one starts after the second.
constexpr float kMusicFade = 12.0f, kMusicStart = 15.0f;
// Both fast times are 0.4 of the normal ones, so the pause between the end of the fade and the new
// track shrinks from 3 s to 1.2 s.
constexpr float kMusicFadeFast = 4.8f, kMusicStartFast = 6.0f;
// The shuffle, and the background's zoom with it.
constexpr float kShuffle = 2.0f, kShuffleFast = 0.6f;
constexpr float kBackZoom = 3.3f;
// The rate of the ease-in: the zoom creeps at first and does most of its growing near the end of
// the shuffle.
constexpr float kBackZoomRate = 2.5f;
// The over decoration's sway.
constexpr uint8_t kSwayStart = 192, kSwayA = 144, kSwayB = 220;
constexpr float kSwayTime = 5.0f;
// The euphoria gauge: a box scoring 500 shows nothing, 2000 a full gauge.
constexpr float kGaugeLow = 500, kGaugeSpan = 1500;

// The record writer every match scene tells of its games.
CxGameRecordWriter*& recorder() {
    // Starts null, which the callers read as "record nothing". Returning a reference to the one
    // static lets the setter and the getter share it.
    static CxGameRecordWriter* value = nullptr;
    return value;
}

}  // namespace

// Stores the bare pointer without taking ownership. startGame and declared read it anew on each
// call, but showRound hands it to the board once, so a writer set in mid-round reaches the board's
// own setting with the next round.
void CxUiMahoScene::setRecorder(CxGameRecordWriter* writer) {
    recorder() = writer;
}

CxGameRecordWriter* CxUiMahoScene::getRecorder() {
    return recorder();
}

CxUiMahoScene* CxUiMahoScene::create() {
    return eng::createAutoreleased<CxUiMahoScene>();
}

// The game object exists from construction but has no players until startGame. init fails when it
// could not be made, which is why the later methods use game_ without a check.
CxUiMahoScene::CxUiMahoScene() : game_(CxMahoGame::create()) {}

CxUiMahoScene::~CxUiMahoScene() = default;

bool CxUiMahoScene::init() {
    // A game starts on fresh caches: what the last screen left goes, the match sheet comes in.
    eng::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    // Frames are dropped before textures because a cached frame holds on to its texture, which
    // would then still count as used.
    eng::TextureCache::getInstance()->removeUnusedTextures();
    // Comes after both purges: loaded earlier, with no node using it yet, the sheet could be
    // thrown out again.
    ccx::CCxNodeFactory::spriteframe("ui_game");
    if (!CxUiCommonScene::init() || !game_) return false;
    // The help button's starting page. showDocument may replace it with the page last read.
    helpPage_ = CxHelper::getLocalized(kFirstHelpPage);
    overDecor_ = CxUiOverDecor::create();
    if (overDecor_) {
        overDecor_->runActionSwayFrame(kSwayStart, kSwayTime, kSwayA, kSwayB);
        addChild(overDecor_, kZOverDecor);
    }
    if (eng::Node* adBack = CxUiDesigner::createAdBack()) addChild(adBack, kZAdBack);
    attachKeys();
    return true;
}

void CxUiMahoScene::onEnterTransitionDidFinish() {
    CxUiCommonScene::onEnterTransitionDidFinish();
}

// Works once per scene: a game that already has players is refused. On success the update clock
// runs and the first round is opening by the time this returns.
bool CxUiMahoScene::startGame(uint32_t playerCount, uint32_t roomId) {
    if (!game_ || game_->getPlayerCount() != 0) return false;
    CxGameRecordWriter* writer = recorder();
    // Told before game_->startGame, so the writer sees the progress as it stood before the room's
    // fee was paid.
    if (writer) writer->onGameStarting(*CxGameEntity::ref(), roomId);
    if (!game_->startGame(playerCount, roomId)) return false;
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    // An unknown room costs just the background colour and the analytics event; the game goes on
    // without them.
    if (room) {
        CxHelperFx::s_roomBackColor = ccx::toNodeColor(room->color);
        ccx::CCxPlatformAccess::ref()->sendAnalyticsEvent("room_start", "room", room->key);
    }
    if (ccx::CCxAudio* music = ccx::CCxAudioManager::ref()->getMusic()) {
        const bool fast = CxUiMahoSpeed::isFastGame();
        music->setFadeAndPlay(fast ? kMusicFadeFast : kMusicFade, fast ? kMusicStartFast : kMusicStart,
                              kMusic, true, 1.0f);
    }
    // The clock may run before there is a board: update stops after its base step while board_ is
    // null.
    scheduleUpdate();
    setEnabled(false);
    startRound();
    return true;
}

// Takes down the previous round and starts the chain that leads to showRound. The guide and the
// over decoration are not in the list, so they carry on from round to round.
void CxUiMahoScene::startRound() {
    for (eng::Node* node :
         {static_cast<eng::Node*>(back_), static_cast<eng::Node*>(dish_), static_cast<eng::Node*>(menu_),
          static_cast<eng::Node*>(board_), static_cast<eng::Node*>(resultPopup_)}) {
        if (node) node->removeFromParent();
    }
    // Has to run while resultPopup_ still holds its old value. Otherwise currentPopup_ would keep
    // naming the removed popup, and the next time-out would try to hide it.
    if (currentPopup_ == static_cast<CxUiWindowPopup*>(resultPopup_)) currentPopup_ = nullptr;
    back_ = nullptr;
    dish_ = nullptr;
    menu_ = nullptr;
    // showRound returns at once while board_ is set, so without this reset no new round could be
    // built.
    board_ = nullptr;
    resultPopup_ = nullptr;
    createBack();
    // Round number 0 is the first round. Its master draw ends in showShuffle too, so both branches
    // meet there.
    if (game_->getRoundNo() != 0) {
        showShuffle();
    } else {
        showDecideMaster();
    }
}

// Hands the draw two callbacks: the first announces who was drawn, the second moves on to the
// shuffle. If the layer cannot be made, the shuffle follows directly and the announcement is
// skipped.
void CxUiMahoScene::showDecideMaster() {
    CxUiMahoDecideMaster* master = CxUiMahoDecideMaster::create();
    if (!master) {
        showShuffle();
        return;
    }
    master->setAnchorPoint(eng::Vec2(0, 0));
    master->show(
        game_.get(),
        [this] {
            const CxMahoPlayer* player = game_->getPlayer(game_->getMaster());
            // The name goes between two localized halves, so a translation can put words on either
            // side of it. A missing player leaves the name empty.
            const std::string text = ccx::CCxGetStr("txt_master_is1") + (player ? player->getName() : "") +
                                     ccx::CCxGetStr("txt_master_is2");
            showMessage(text, false, 48, ccx::CCxMargin(0, 0, 20, 0), 220, 0.5f, 3.0f, kZMessage);
        },
        [this] { showShuffle(); });
    addChild(master, kZDecideMaster);
}

void CxUiMahoScene::showShuffle() {
    // One duration drives both the shuffle layer and the background's zoom, which keeps them in
    // step.
    const float d = CxUiMahoSpeed::pick(kShuffle, kShuffleFast);
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(game_->getRoomId());
    CxUiB2ShuffleLayer* shuffle = CxUiB2ShuffleLayer::create();
    if (shuffle) {
        shuffle->setAnchorPoint(eng::Vec2(0, 0));
        shuffle->show(d, room ? room->getKomaRearImageName() : "", [this] { showRound(); });
        addChild(shuffle, kZShuffle);
    }
    if (back_) {
        // Hidden for the length of the zoom; the last step of the sequence below shows it again.
        if (eng::Node* decoration = back_->getInnerDecoration()) decoration->setVisible(false);
        // The callback captures this node and not the member, because startRound can point back_
        // at another node. The action runs on the same node it captures.
        CxUiMahoBack* back = back_;
        // Grows to 3.3 times over d, snaps back to full size in a step of no length, then brings
        // the decoration back.
        back_->runAction(
            eng::Sequence::create(eng::EaseIn::create(eng::ScaleTo::create(d, kBackZoom), kBackZoomRate),
                                  eng::ScaleTo::create(0, 1.0f), eng::CallFunc::create([back] {
                                      if (eng::Node* decoration = back->getInnerDecoration())
                                          decoration->setVisible(true);
                                  })));
    }
    // Counts from 0, so the label adds one: n = 1 in a game of 4 rounds ends in "2 / 4". The first
    // round shows the room's name instead.
    const uint32_t n = game_->getRoundNo();
    const std::string text = n != 0 ? ccx::CCxGetStr("txt_round") + " " + std::to_string(n + 1) + " / " +
                                          std::to_string(game_->getRounds())
                                    : game_->getRoomName();
    CxUiPopLabel* label =
        showMessage(text, true, 48, ccx::CCxMargin(0, 0, -48, 0), -220, 0, 4.0f, kZRoundLabel);
    if (label) {
        // Replaces the general message name that showMessage gave it, so this label can be told
        // from the others.
        label->setName(kNameRoundLabel);
        if (room) label->setIcon(room->getIconName());
    }
    // Without the shuffle layer the round still comes.
    if (!shuffle) showRound();
}

// The last opening stage, where the round's pieces are built. It does nothing once the scene is
// leaving or a board exists, so a late or repeated shuffle callback cannot build a second board.
void CxUiMahoScene::showRound() {
    if (leaving_ || board_) return;
    // Allows the time-out message once more, for the new round.
    timeOutShown_ = false;
    board_ = CxUiMahoLayer::create(game_.get());
    if (!board_) return;
    // The callbacks are set before addChild, so a notification raised as the board enters the
    // scene already has its receiver.
    board_->setTakenKomaCallback([this] { onTakenKoma(); });
    board_->setStartedRoundCallback([this] { onStartedRound(); });
    board_->setEndRoundCallback([this] { onEndRound(); });
    board_->setStartTurnCallback([this] { onStartTurn(); });
    board_->setEndTurnCallback([this](int put) { onEndTurn(put); });
    board_->setDeclareCallback([this](int player) { onDeclare(player); });
    board_->setRecorder(recorder());
    board_->setName("board");
    addChild(board_, kZBoard);
    // The menu comes before the dish, because createStackDish places the dish inside the menu when
    // there is one.
    createMenu();
    createStackDish();
    if (dish_) dish_->onStartRound();
}

void CxUiMahoScene::createBack() {
    back_ = CxUiMahoBack::create();
    if (!back_) return;
    back_->setName("back");
    addChild(back_, kZBack);
}

void CxUiMahoScene::createMenu() {
    menu_ = CxUiMahoMenu::create();
    if (!menu_) return;
    menu_->setName("menu");
    addChild(menu_, kZMenu);
    // The gauge stays empty until onEndTurn has scored the human player's box.
    menu_->setEuphoriaPower(0);
    eng::Node* bar = menu_->getDeclarePanel();
    // Pressing the button just opens the yes-no query; the game is not touched until the player
    // confirms and setEuphoria runs.
    ccx::MenuItem_setCallback(
        bar, CxUiMahoMenu::kTagEuphoria,
        [this](eng::Ref*) {
            queryEuphoria();
            playSound(kSoundForward);
        },
        ccx::CCxUi::Mode_Deep);
    ccx::MenuItem_setCallback(
        bar, CxUiMahoMenu::kTagClausa,
        [this](eng::Ref*) {
            queryClausa();
            playSound(kSoundForward);
        },
        ccx::CCxUi::Mode_Deep);
    // The page is read from helpPage_ at the moment of the press, so the button opens whatever
    // page was remembered last.
    ccx::MenuItem_setCallback(
        bar, CxUiMahoMenu::kTagHowto, [this](eng::Ref*) { showDocument(helpPage_, true); },
        ccx::CCxUi::Mode_Deep);
    eng::Node* backResult = menu_->getBackResult();
    ccx::MenuItem_setCallback(
        backResult, CxUiMahoMenu::kTagBackToResult,
        [this](eng::Ref*) {
            // After startRound has cleared the popup there is no result to return to, and the
            // press is ignored without a sound.
            if (!resultPopup_) return;
            runShowPopup(resultPopup_);
            menu_->runShowBackResult(false);
            playSound(kSoundForward);
        },
        ccx::CCxUi::Mode_Deep);
    ccx::MenuItem_setCallback(
        backResult, CxUiMahoMenu::kTagShare, [this](eng::Ref*) { sendMsgOnRoundResult("sns_share"); },
        ccx::CCxUi::Mode_Deep);
}

void CxUiMahoScene::createStackDish() {
    dish_ = CxUiMahoDish::create();
    if (!dish_) return;
    dish_->setName("dish");
    // Stays off until onStartTurn finds that it is the human player's turn.
    dish_->setEnabled(false);
    // Without a menu the dish hangs on the scene itself, at the menu's z order.
    if (menu_) {
        menu_->addStackDish(dish_);
    } else {
        addChild(dish_, kZMenu);
    }
    ccx::MenuItem_setCallback(
        dish_, CxUiMahoDish::kTagTrash, [this](eng::Ref*) { showTrash(); }, ccx::CCxUi::Mode_Deep);
}

// Either piece may be missing, before showRound builds them or after a failed creation, so each is
// checked on its own.
void CxUiMahoScene::setEnabled(bool enabled) {
    if (menu_) menu_->setEnabled(enabled);
    if (dish_) dish_->setEnabled(enabled);
}

void CxUiMahoScene::onTakenKoma() {
    const CxMahoGameRound* round = game_->getRound();
    // Takes the count from the stock itself rather than subtracting one per notification, so the
    // display cannot drift.
    if (dish_ && round) dish_->setKomaRemain(static_cast<unsigned>(round->getStock().size()));
}

void CxUiMahoScene::onStartedRound() {
    setEnabled(false);
    if (menu_) menu_->runShow();
}

void CxUiMahoScene::onStartTurn() {
    const CxMahoGameRound* round = game_->getRound();
    if (!round) return;
    // Seat 0 is the human player. At another player's turn the same flag switches the menu and
    // dish off.
    const bool mine = round->getTurn() == 0;
    setEnabled(mine);
    if (mine) {
        if (game_->isLastEuphoria(0) && menu_) {
            menu_->runLastDeclare();
            playSound(kSoundLastDeclare);
        }
        showGuideOrHowto();
    }
    // Checked at the start of each player's turn, not just the human one. The isDeclareClosed test
    // keeps a closed panel from being closed again.
    if (menu_ && !menu_->isDeclareClosed() && !game_->isEuphoriable(0)) menu_->closeDeclare();
}

void CxUiMahoScene::onEndTurn(int /*put*/) {
    const CxMahoGameRound* round = game_->getRound();
    // Relies on the round still naming the player who has just finished; the turns of the others
    // leave the gauge and the buttons alone.
    if (!round || round->getTurn() != 0) return;
    const int score = CxMahoHandAnalyst::ref()->getHandScoreInBox(round->getPlayer(0).box);
    // A score of 500 gives 0, 1250 gives 0.5 and 2000 gives 1. The value is not clamped here: 2300
    // passes on 1.2.
    if (menu_) menu_->setEuphoriaPower((static_cast<float>(score) - kGaugeLow) / kGaugeSpan);
    setEnabled(false);
}

void CxUiMahoScene::onDeclare(int player) {
    const CxMahoGameRound* round = game_->getRound();
    const CxMahoPlayer* who = game_->getPlayer(static_cast<uint32_t>(player));
    if (!round || !who || player < 0 || static_cast<uint32_t>(player) >= round->getPlayerCount()) return;
    const CxMahoGameRound::Player& seat = round->getPlayer(static_cast<uint32_t>(player));
    std::string text = who->getName();
    const char* sound = nullptr;
    // The two flags are tested separately: a seat with both gets both phrases after its name, and
    // the clausa sound replaces the euphoria one.
    if (seat.isEuphoria) {
        text += ccx::CCxGetStr("txt_set_euphoria_by");
        sound = kSoundEuphoria;
    }
    if (seat.isClausa) {
        text += ccx::CCxGetStr("txt_set_clausa_by");
        sound = kSoundClausa;
    }
    // The random factor runs from -1 to 1, so the ribbon's offset falls between 100 and 300 and
    // messages close together seldom cover each other.
    showMessage(text, false, 32, ccx::CCxMargin(), 200 + 100 * eng::rand_minus1_1(), 0.2f, 3.0f, kZMessage);
    if (sound) CxHelper::playEffectDelay(this, 0.6f, sound, false, 1.0f);
}

void CxUiMahoScene::onEndRound() {
    // Saves before the cover starts, so the progress is written even if the player never waits for
    // the result.
    CxGameEntity::ref()->save(0);
    setEnabled(false);
    if (dish_) dish_->onEndRound();
    sendAnaScore1000Hand();
    // The buttons stay off while the cover is up; its callback shows the result first and then
    // turns them on again.
    if (ccx::CCxTouchableView* cover = CxHelper::createCover(kResultCover, [this] {
            showResult();
            setEnabled(true);
        })) {
        cover->setName("result_cover");
        addChild(cover, kZCover);
    }
}

void CxUiMahoScene::setEuphoria() {
    // The game decides whether seat 0 may declare, and declared turns its answer into panel, sound
    // and message.
    declared(true, game_->setEuphoria(0));
}

void CxUiMahoScene::setClausa() {
    declared(false, game_->setClausa(0));
}

// The common end of both declarations. An accepted one is recorded, opens its panel and plays its
// sound; a refused one changes nothing and shows a message alone.
void CxUiMahoScene::declared(bool euphoria, bool accepted) {
    std::string text;
    if (accepted) {
        if (CxGameRecordWriter* writer = recorder())
            writer->onDeclaration(0,
                                  euphoria ? CxMahoPlayer::kDeclareEuphoria : CxMahoPlayer::kDeclareClausa);
        if (menu_) {
            if (euphoria) {
                menu_->showEuphoriaPanel();
            } else {
                menu_->showClausaPanel();
            }
        }
        text = ccx::CCxGetStr(euphoria ? "txt_set_euphoria" : "txt_set_clausa");
        CxHelper::playEffectDelay(this, 0.6f, euphoria ? kSoundEuphoria : kSoundClausa, false, 1.0f);
    } else {
        text = ccx::CCxGetStr("txt_lack_opes");
    }
    showMessage(text, true, 48, ccx::CCxMargin(), 200 * eng::rand_minus1_1(), 0.2f, 3.0f, kZMessage);
}

void CxUiMahoScene::update(float dt) {
    CxUiCommonScene::update(dt);
    // updateTime answers true when the turn's time has run out; on other frames nothing below
    // runs.
    if (!board_ || !board_->updateTime(dt)) return;
    if (!timeOutShown_) {
        showMessage(ccx::CCxGetStr("msg_time_out"), false, 48, ccx::CCxMargin(), 80 * eng::rand_minus1_1(),
                    0.2f, 3.0f, kZMessage);
        timeOutShown_ = true;
    }
    // Every time-out closes an open popup (the turn has passed on); the music comes back with it.
    if (currentPopup_) {
        runHidePopup();
        restoreMusic();
    }
}

// Returns the label so a caller can rename it or add an icon. The label removes itself later, so
// the pointer should not be kept.
CxUiPopLabel* CxUiMahoScene::showMessage(const std::string& text, bool fromLeft, float fontSize,
                                         const ccx::CCxMargin& margin, float offsetY, float delay,
                                         float duration, int z) {
    CxUiPopLabel* label = CxUiPopLabel::create(text, fromLeft, kMessageColor, fontSize, margin);
    if (!label) return nullptr;
    label->setName(kNameMessage);
    addChild(label, z);
    // The show and the removal are separate timers: with a delay of 0.2 and a duration of 3 the
    // label leaves after 3.3 s, a tenth of a second after its show.
    label->runShow(offsetY, delay, duration);
    // The label leaves the scene once it has played, so nothing piles up over the rounds.
    label->runAction(
        eng::Sequence::create(eng::DelayTime::create(delay + duration + 0.1f), eng::RemoveSelf::create()));
    return label;
}

void CxUiMahoScene::playSound(const char* path) {
    ccx::CCxAudioManager::ref()->playEffect(path);
}

void CxUiMahoScene::sendAnaScore1000Hand() {
    const CxMahoGameRound* round = game_->getRound();
    // Exactly 1000 is reported, 999 is not.
    if (!round || round->getResult().players[0].handScore < 1000) return;
    const CxMahoHandAnalyst* analyst = CxMahoHandAnalyst::ref();
    // A local list, because sortHandList reorders it in place.
    std::vector<int> hands = round->getHandList(0);
    analyst->sortHandList(hands);
    std::string value;
    int sum = 0;
    for (int id : hands) {
        const CxMahoHandAnalyst::HandDesc desc = analyst->getHandDescWithId(id);
        // Hands worth nothing are left out of the names; they would not change the sum.
        if (desc.score == 0) continue;
        value += desc.name + ",";
        sum += desc.score;
    }
    // The total closes the list: two hands of 700 and 500 give both names and then 1200, parted by
    // commas.
    value += std::to_string(sum);
    ccx::CCxPlatformAccess::ref()->sendAnalyticsEvent("score_1000_hand", "hand", value);
}
