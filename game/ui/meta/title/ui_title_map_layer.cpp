// The area map: the image, the buttons of rooms, gates and bonuses, the marks, and the map's keys.
#include "game/ui/meta/title/ui_title_map_layer.h"

#include <string>

#include "engine/menu/menu.h"
#include "engine/particle/particle_system.h"
#include "engine/scene/event_dispatcher.h"
#include "engine/scene/event_listener.h"
#include "engine/sprite/sprite.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/menu_item_sprite.h"
#include "framework/ui/node_factory.h"
#include "game/app/touch_this/helper_touch_this.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/title/ui_title_key_focus.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_lead_line_label.h"

namespace {

using ccx::CCxNodeFactory;

// Shows one area as a map image with buttons laid over it, and lets the keyboard work those
// buttons. Each build discards the content node and fills a new one from the area's lists; the
// menu, the marks and the key highlight live in that node and go with it. Buttons are identified
// by tag, a base plus the room, area or bonus number, which the focus mark, the guide and the
// highlight use to find them. Keys come from a listener hooked once in init, and press_ is given
// the press and the release of the highlighted button.
constexpr float kPlaceFontSize = 28;
// The place text and the details inside a room button.
constexpr float kPlaceX = 100;
// In an open room's button this height is shared: the place text stands on it and the details hang
// down from it.
constexpr float kPlaceYOpen = 56;
constexpr float kPlaceYLocked = 42;
constexpr float kDetailX = 105;
// The level a gate asks for, inside its button.
const eng::Vec2 kGateLevelAt(95, 45);
// The first guide: where its hint sits in the button and the point it reaches for.
const eng::Vec2 kGuideAt(20, 20);
const eng::Vec2 kGuidePoint(-80, -30);

eng::Color4B toEngine(const ccx::Color4B& c) {
    return eng::Color4B(c.r, c.g, c.b, c.a);
}

}  // namespace

CxUiTitleMapLayer* CxUiTitleMapLayer::create() {
    return eng::createAutoreleased<CxUiTitleMapLayer>();
}

bool CxUiTitleMapLayer::init() {
    if (!CxUiCommonLayer::init()) return false;
    // Hooked here and not in build, which can run many times and would add another listener each
    // time.
    hookKeys();
    return true;
}

// Turns a point of the map image, counted from its top left corner with y downwards, into a
// position in the content, where y goes up. For an image of 1000 by 800 at scale 0.5 centred on
// (400, 300), the drawn corner is (150, 100), and the point (200, 100) lands on (150 + 100, 100 +
// 0.5 * 700) = (250, 450).
eng::Vec2 CxUiTitleMapLayer::getMapPosition(const CxMahoArea::Area& area, const eng::Size& imageSize, float x,
                                            float y) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float s = area.mapScale;
    const float x0 = screen->getActiveCenterX() - s * imageSize.width / 2;
    const float y0 = screen->getActiveCenterY() + kMapOffsetY - s * imageSize.height / 2;
    return eng::Vec2(x0 + s * x, y0 + s * (imageSize.height - y));
}

void CxUiTitleMapLayer::build(uint32_t areaId) {
    areaId_ = areaId;
    // Building a map also makes its area the current one in the progress.
    CxGameEntity::ref()->setCurrentAreaId(static_cast<int32_t>(areaId));
    // A held key may belong to a button of the old menu, so the press is dropped before that menu
    // goes.
    press_.cancel();
    if (content_) content_->removeFromParent();
    // Both lived in the removed content; cleared so that nothing uses them should the new area
    // bring no menu.
    menu_ = nullptr;
    keyFocus_ = nullptr;
    CCxNodeFactory f;
    content_ = f.typeNode().build(this, kZContent);
    // An unknown area leaves the content empty and the menu null, which isEnabled reports as
    // disabled.
    if (const CxMahoArea::Area* area = CxMahoArea::getWithId(areaId)) buildContents(*area);
    // Comes after the contents, because it marks a room button that has to exist by then.
    setFocusRoom();
}

void CxUiTitleMapLayer::buildContents(const CxMahoArea::Area& area) {
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    CCxNodeFactory f;
    eng::Node* map = f.typeSpriteFile(area.getMapImageName())
                         .pos(screen->getActiveCenterX(), screen->getActiveCenterY() + kMapOffsetY)
                         .scale(area.mapScale)
                         .color(toEngine(area.mapTint))
                         .build(content_, kZMap);
    // Without an image the size is zero, and the places are then counted from the map's centre
    // point.
    const eng::Size imageSize = map ? map->getContentSize() : eng::Size();
    menu_ = f.typeMenu().buildT<eng::Menu>(content_, kZMenu, kTagMenu);
    // The three builders below add to the menu without checking it.
    if (!menu_) return;
    buildRooms(area, imageSize);
    buildGates(area, imageSize);
    buildBonuses(area, imageSize);
}

void CxUiTitleMapLayer::buildRooms(const CxMahoArea::Area& area, const eng::Size& imageSize) {
    const CxGameEntity* progress = CxGameEntity::ref();
    CCxNodeFactory f;
    for (const CxMahoArea::RoomPlace& place : area.rooms) {
        // The list has fixed places; a negative room number marks its end.
        if (place.roomId < 0) break;
        const auto roomId = static_cast<uint32_t>(place.roomId);
        const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId);
        const CxGameEntityBase::RoomRecord* record = progress->getRoomRecord(roomId);
        if (!room || !record) break;  // a room nobody knows ends the list
        const bool open = record->lock_state == 1;
        const eng::Vec2 at = getMapPosition(area, imageSize, place.x, place.y);
        ccx::CCxMenuItemSprite* button =
            CxUiDesigner::createButtonM(0, at, open ? room->getIconName() : std::string(kLockIcon));
        // Only this room is passed over, while the breaks above end the whole list.
        if (!button) continue;
        menu_->addChild(button, 0, kTagRoomBase + place.roomId);
        f.typeLabelTTF(CxUiFont::kText, kPlaceFontSize)
            .textres(room->getPlace())
            .color(eng::Color3B::WHITE)
            .anchor(0, 0)
            .pos(kPlaceX, open ? kPlaceYOpen : kPlaceYLocked)
            .build(button);
        if (open) {
            if (eng::Node* detail = CxUiDesigner::createRoomDetail(roomId, true, eng::Color3B::BLACK)) {
                // Hung by its top left corner, so the details grow downwards from the foot of the
                // place text.
                detail->setAnchorPoint(eng::Vec2(0, 1));
                detail->setPosition(kDetailX, kPlaceYOpen);
                button->addChild(detail);
            }
        } else {
            f.typeLabelBMF(CxUiFont::kCaption)
                .text("LV." + std::to_string(room->level))
                .color(eng::Color3B::WHITE)
                .anchor(0, 1)
                .pos(kDetailX, kPlaceYLocked)
                .build(button);
        }
        // The sparkle belongs to the content and not to the button, hence the same map position.
        // It is decided at build time and changes only with the next build.
        if (progress->isRoomLockedUnlockable(roomId)) addParticle(kParticleUnlockable, at, -1);
    }
}

void CxUiTitleMapLayer::buildGates(const CxMahoArea::Area& area, const eng::Size& imageSize) {
    const uint32_t level = CxGameEntity::ref()->getLevel();
    CCxNodeFactory f;
    for (const CxMahoArea::Gate& gate : area.gates) {
        if (gate.areaId < 0) break;
        ccx::CCxMenuItemSprite* button =
            CxUiDesigner::createButtonS(0, getMapPosition(area, imageSize, gate.x, gate.y), kGateIcon);
        if (!button) continue;
        menu_->addChild(button, 0, kTagGateBase + gate.areaId);
        // The button is there either way; only the label depends on the level. At level 5 a gate
        // of level 8 shows LV.8, and from level 8 on it shows none. The unsigned level is widened
        // first, so that a signed gate level is not converted to unsigned in the comparison.
        if (static_cast<int64_t>(level) < gate.level) {
            f.typeLabelBMF(CxUiFont::kCaption)
                .text("LV." + std::to_string(gate.level))
                .color(eng::Color3B::WHITE)
                .anchor(0, 0.5f)
                .pos(kGateLevelAt)
                .build(button);
        }
    }
}

void CxUiTitleMapLayer::buildBonuses(const CxMahoArea::Area& area, const eng::Size& imageSize) {
    const bool coinReady = CxGameEntity::ref()->isEnabledBonusCoin();
    for (const CxMahoArea::Bonus& bonus : area.bonuses) {
        if (bonus.kind < 0) break;
        // Skips the coin bonus alone while it is not ready; bonuses of other kinds always get
        // their button. The state was read once above, so a bonus that becomes ready later needs a
        // new build.
        if (bonus.kind == CxMahoArea::kBonusCoin && !coinReady) continue;
        ccx::CCxMenuItemSprite* button =
            CxUiDesigner::createButtonS(0, getMapPosition(area, imageSize, bonus.x, bonus.y), bonus.icon);
        if (button) menu_->addChild(button, 0, kTagBonusBase + bonus.kind);
    }
}

// Needs the content: build has made it before the rooms are built, and setFocusRoom checks for it.
void CxUiTitleMapLayer::addParticle(const char* file, const eng::Vec2& at, int tag) {
    eng::ParticleSystem* particles = eng::ParticleSystem::create(file);
    if (!particles) return;
    particles->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    particles->setPosition(at);
    content_->addChild(particles, kZParticle, tag);
}

eng::MenuItem* CxUiTitleMapLayer::getButton(int tag) const {
    return menu_ ? dynamic_cast<eng::MenuItem*>(menu_->getChildByTag(tag)) : nullptr;
}

void CxUiTitleMapLayer::setEnabled(bool enabled) {
    // Otherwise a key pressed before the map was disabled could still act when it is let go.
    if (!enabled) press_.cancel();
    if (menu_) menu_->setEnabled(enabled);
}

bool CxUiTitleMapLayer::isEnabled() const {
    return menu_ && menu_->isEnabled();
}

void CxUiTitleMapLayer::setFocusRoom() {
    const int32_t roomId = CxGameEntity::ref()->current_room_id;
    if (roomId <= 0 || !content_) return;
    eng::MenuItem* button = getButton(kTagRoomBase + roomId);
    // The current room may lie in another area; then this map gets no mark.
    if (!button) return;
    // The old mark goes first, so calling this again moves the mark and does not add a second one.
    content_->removeChildByTag(kTagFocusRoom);
    addParticle(kParticleFocusRoom, button->getPosition(), kTagFocusRoom);
}

void CxUiTitleMapLayer::showFirstGuide() {
    eng::MenuItem* button = getButton(kTagRoomBase + static_cast<int>(kGuideRoomId));
    // Does nothing on a map that does not hold the guide's room.
    if (!button) return;
    if (CxUiLeadLineLabel* hint = CxHelper::createTouchThis(kGuidePoint)) {
        hint->setPosition(kGuideAt);
        button->addChild(hint);
    }
}

// --- Keys ------------------------------------------------------------------------------------------

void CxUiTitleMapLayer::hookKeys() {
    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) {
        // Only a key the map has used is stopped; others travel on to the listeners behind.
        if (onKeyPressed(key)) event->stopPropagation();
    };
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        if (onKeyReleased(key)) event->stopPropagation();
    };
    // Registered with the layer: whatever is drawn in front of the map hears a key first.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void CxUiTitleMapLayer::showKeyFocus(int preferredTag) {
    if (!menu_ || !content_) return;
    // Made on first need and again after each build, since the ring is a child of the content that
    // build replaces.
    if (!keyFocus_) {
        keyFocus_ = CxUiTitleKeyFocus::create(menu_);
        if (!keyFocus_) return;
        content_->addChild(keyFocus_, kZKeyFocus);
    }
    // Tries the wanted button, then the current room, then the first button. Each failed try
    // leaves the highlight as it was.
    if (preferredTag >= 0 && keyFocus_->focusTag(preferredTag)) return;
    const int32_t roomId = CxGameEntity::ref()->current_room_id;
    if (roomId > 0 && keyFocus_->focusTag(kTagRoomBase + roomId)) return;
    keyFocus_->focusFirst();
}

bool CxUiTitleMapLayer::isKeyFocusShown() const {
    // The target is checked as well, because the ring can still be visible after its button has
    // gone.
    return keyFocus_ && keyFocus_->isVisible() && keyFocus_->getTarget();
}

bool CxUiTitleMapLayer::onKeyPressed(eng::KeyCode key) {
    if (!isEnabled()) return false;
    int dx = 0;
    int dy = 0;
    switch (key) {
        case eng::KeyCode::kLeft:
            dx = -1;
            break;
        case eng::KeyCode::kRight:
            dx = 1;
            break;
        case eng::KeyCode::kUp:
            // Up is positive, as in the positions of the buttons.
            dy = 1;
            break;
        case eng::KeyCode::kDown:
            dy = -1;
            break;
        case eng::KeyCode::kTab:
        case eng::KeyCode::kEnter:
        case eng::KeyCode::kSpace:
            // These keys carry no direction but must pass the check below, so that they too only
            // show the highlight at first.
            break;
        default:
            return false;
    }
    // The first key only shows where the highlight is.
    if (!isKeyFocusShown()) {
        // Return therefore never presses a button the player has not seen highlighted. Past this
        // point the target is known to exist, which the press below relies on.
        showKeyFocus();
        return true;
    }
    if (key == eng::KeyCode::kTab) {
        keyFocus_->moveNext();
    } else if (key == eng::KeyCode::kEnter || key == eng::KeyCode::kSpace) {
        press_.press(key, keyFocus_->getTarget());
    } else {
        // The result is ignored: an arrow with no button that way still counts as used.
        keyFocus_->moveBy(dx, dy);
    }
    return true;
}

bool CxUiTitleMapLayer::onKeyReleased(eng::KeyCode key) {
    // Not tied to isEnabled as the press is, since setEnabled has already cancelled the press when
    // it turned the map off.
    return press_.release(key);
}

void CxUiTitleMapLayer::onExit() {
    // Drops a key still held while the layer leaves the screen, so no press is carried over to a
    // later return.
    press_.cancel();
    CxUiCommonLayer::onExit();
}
