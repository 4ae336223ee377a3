// The temporary hub.
#include "game/app/start/ui_temp_hub_scene.h"

#include <cstdio>

#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/scene/director.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/scene/transition.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/app/text/string_resource.h"
#include "game/app/show/show_pages.h"
#include "game/match/maho_item_bill.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/progress/maho_game.h"
#include "game/ui/match/fx/helper_fx.h"
#include "platform/common/platform_access.h"

namespace {

constexpr const char* kFont = "fonts/mplus-1p-medium.ttf";
constexpr float kRoomSpacing = 60;
const eng::Color3B kBackColor(40, 0, 24);
const eng::Color3B kCaptionColor(255, 220, 150);

// A text in the game's font; an installed font when the resources lack it, so the hub never
// comes up empty.
eng::Label* makeLabel(const std::string& text, float size) {
    eng::Label* label = eng::Label::createWithTTF(text, kFont, size);
    if (!label) label = eng::Label::createWithSystemFont(text, "M PLUS 1", size);
    return label;
}

// The one starter that all hubs share. Being a local static, it is built on the first call, so it
// can be installed before any hub exists; it stays empty until setRoomStarter fills it.
CxUiTempHubScene::RoomStarter& roomStarter() {
    static CxUiTempHubScene::RoomStarter starter;
    return starter;
}

// The message of a room the rules refuse to start, as the title shows it.
const char* refusalKey(int state) {
    // The default also serves a room that is startable by the rules but for which the starter
    // returned no scene: onRoom then arrives here with kStartable and still needs a message to
    // show.
    switch (state) {
        case CxMahoGame::kLackCoin:
            return "msg_lack_coin";
        case CxMahoGame::kLackTicket:
            return "msg_lack_ticket";
        case CxMahoGame::kLackBtally:
            return "msg_lack_btally";
        default:
            return "msg_dont_start";
    }
}

}  // namespace

// Replaces the former starter; an empty function removes it. onRoom looks the starter up at each
// choice, so a change also reaches hubs that are already open.
void CxUiTempHubScene::setRoomStarter(RoomStarter starter) {
    roomStarter() = std::move(starter);
}

bool CxUiTempHubScene::hasRoomStarter() {
    return static_cast<bool>(roomStarter());
}

CxUiTempHubScene* CxUiTempHubScene::create() {
    return eng::createAutoreleased<CxUiTempHubScene>();
}

bool CxUiTempHubScene::init() {
    if (!CxUiCommonScene::init()) return false;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    // Screen metrics of zero fall back to the scene's own content size, so the layout still has a
    // width and a height to work from.
    const float width = screen->getWinWidth() > 0 ? screen->getWinWidth() : getContentSize().width;
    const float height = screen->getWinHeight() > 0 ? screen->getWinHeight() : getContentSize().height;
    const float centerX = width / 2;
    // The pieces are placed downwards from here: caption 70 below, status 130, first room 210.
    const float top = screen->getWinHeight() > 0 ? screen->getActiveTop() : height;

    eng::LayerColor* back = eng::LayerColor::create(eng::Color4B(kBackColor, 255), width, height);
    addChild(back, -1, kTagBack);

    if (eng::Label* caption = makeLabel("maho - temporary hub", 40)) {
        caption->setColor(kCaptionColor);
        caption->setPosition(centerX, top - 70);
        caption->setName("caption");
        addChild(caption, 1, kTagCaption);
    }

    const CxGameEntity* progress = CxGameEntity::ref();
    // The longest text, a ten-digit level and an eleven-character coin count, takes 37 characters
    // and so fits. The line is written once, in init, and does not follow later changes of the
    // progress.
    char status[96];
    std::snprintf(status, sizeof status, "Level %u    Coins %d", progress->getLevel(),
                  progress->getItemOwn(kGameItemCoin));
    if (eng::Label* line = makeLabel(status, 28)) {
        line->setPosition(centerX, top - 130);
        line->setName("status");
        addChild(line, 1, kTagStatus);
    }

    buildRooms(top - 210);

    // Starts empty and is filled by onRoom. It can be null when no font gives a label, hence the
    // checks before each use.
    message_ = makeLabel("", 24);
    if (message_) {
        message_->setColor(kCaptionColor);
        // The last room stands at top - 210 - 60 * (kCount - 1), which puts the message 80 below
        // it whatever the number of rooms.
        message_->setPosition(centerX, top - 230 - kRoomSpacing * CxMahoRoom::kCount);
        message_->setName("message");
        addChild(message_, 1, kTagMessage);
    }

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::kBack) ccx::CCxPlatformAccess::ref()->finishApplication();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void CxUiTempHubScene::buildRooms(float top) {
    eng::Menu* menu = eng::Menu::create();
    menu->setName("rooms");
    const float centerX =
        (ccx::CCxScreenUtils::ref()->getWinWidth() > 0 ? ccx::CCxScreenUtils::ref()->getWinWidth()
                                                       : getContentSize().width) /
        2;
    for (int index = 0; index < CxMahoRoom::kCount; ++index) {
        const CxMahoRoom::Room* room = CxMahoRoom::getWithIndex(static_cast<uint32_t>(index));
        // The row comes from the index, not from a running count, so a skipped room leaves a gap
        // and the others keep their places.
        if (!room) continue;
        const std::string key = room->getName();
        eng::Label* label = makeLabel(ccx::CCxGetStr(key), 32);
        if (!label) continue;
        ccx::setTextKey(label, key);
        // The callback keeps the id alone, and onRoom looks the room up again when the item is
        // chosen.
        const uint32_t roomId = room->id;
        eng::MenuItemLabel* item =
            eng::MenuItemLabel::create(label, [this, roomId](eng::Ref*) { onRoom(roomId); });
        item->setPosition(centerX, top - kRoomSpacing * static_cast<float>(index));
        // Room 7 gets tag 107, for example, clear of the tags 1 to 5 of the hub's own pieces.
        item->setTag(kItemTagBase + static_cast<int>(roomId));
        item->setName("room_" + room->key);
        menu->addChild(item);
    }
    addChild(menu, 1, kTagMenu);
}

void CxUiTempHubScene::onRoom(uint32_t roomId) {
    if (starting_) return;
    // Stored before any check, so getChosenRoomId also reports a room that was then refused.
    chosenRoomId_ = roomId;
    const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
    if (!room) return;
    const RoomStarter& starter = roomStarter();
    if (!starter) {
        if (message_) message_->setString(ccx::CCxGetStr(room->getName()) + ": the match screen comes later");
        return;
    }
    const int state = CxMahoGame::getRoomStartableState(4, roomId);
    // The starter returns a game that is already started, so it is called only after the rules
    // allow the room; a refusal creates nothing.
    eng::Scene* game = state == CxMahoGame::kStartable ? starter(roomId) : nullptr;
    if (!game) {
        if (message_) {
            const char* key = refusalKey(state);
            message_->setString(ccx::CCxGetStr(key));
            ccx::setTextKey(message_, key);
        }
        return;
    }
    // Set only once a game scene exists: a refused choice leaves the menu usable, while a second
    // press during the fade cannot start another game. It is never reset, as this hub is being
    // replaced.
    starting_ = true;
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeToGame, game));
}

CxUiTempHubScene* CxUiTempHubScene::createOpening() {
    CxUiTempHubScene* hub = create();
    if (hub) hub->showGateSplash(0, 1);
    return hub;
}

void CxUiTempHubScene::showGateSplash(float delay, float duration) {
    // Z 12 puts the splash above the background at -1 and the other pieces at 1.
    addChild(CxHelperFx::showGateSplash(delay, duration), kGateSplashZ);
}

// The hub's page of the screen gallery, opened as start-up opens it.
static const CxShowPageRegistration kHubPage{
    {"hub", "the temporary hub: level, coins and the ten rooms",
     [] { return static_cast<eng::Scene*>(CxUiTempHubScene::createOpening()); }}};
