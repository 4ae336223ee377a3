// The room popups: their buttons, the document with the room's panels, and the description.
#include "game/ui/meta/title/ui_room_popup.h"

#include "engine/menu/menu.h"
#include "engine/text/label.h"
#include "framework/app/inspect/text_key.h"
#include "framework/app/text/string_resource.h"
#include "framework/doc/doc_view.h"
#include "game/app/helper_locale.h"
#include "game/app/touch_this/helper_touch_this.h"
#include "game/match/maho_room.h"
#include "game/progress/game_entity.h"
#include "game/ui/meta/ui_designer.h"
#include "game/ui/meta/ui_lead_line_label.h"
#include "game/ui/meta/ui_template.h"

namespace {

// Builds the popups of an open and of a locked room on one shared base. Each build first lists its
// buttons, then has buildDocument load the page, and only then fills in the panels and the
// description. That order is needed because addPanel and setDescription look up named places in
// the loaded document. The buttons get no action of their own here beyond hiding the popup;
// whoever opens it finds them by tag.
const eng::Vec2 kCaptionLeft(-1.2f, 0);
const eng::Vec2 kCaptionRight(1.2f, 0);
// The start button's hint: where it sits in the button and the point it reaches for.
const eng::Vec2 kGuideAt(26, 87);
const eng::Vec2 kGuidePoint(-30, 30);

using ButtonStyle = CxUiWindowPopup::ButtonStyle;

ButtonStyle button(int tag, const char* icon, const char* caption, const eng::Vec2& captionPos) {
    return ButtonStyle(tag, kCxThemeColor, icon, caption, captionPos, false);
}

CxUiWindowPopup::MenuStyle roomMenu() {
    return CxUiWindowPopup::MenuStyle(
        eng::Size(CxUiRoomPopupBase::kButtonWidth, CxUiRoomPopupBase::kButtonHeight),
        CxUiWindowPopup::MenuStyle::kRow, CxUiWindowPopup::MenuStyle::kCenter, -1);
}

}  // namespace

// --- Shared ----------------------------------------------------------------------------------------

void CxUiRoomPopupBase::buildDocument(uint32_t roomId, MenuStyle menu, const std::string& document) {
    roomId_ = roomId;
    setScrollBarAutoHide(true);
    // The menu is this call's own copy, so setting the callback leaves the caller's untouched. It
    // has to be in place before setMenuStyle receives the menu.
    menu.callback = [this](eng::Ref* sender) { onHideByButton(sender); };
    setMenuStyle(menu);
    // The offset goes into the window style before the document call below, which shows the
    // window.
    windowStyle.pos = eng::Vec2(0, kWindowOffsetY);
    setDocumentWithFile(CxHelper::getLocalized(document));
}

bool CxUiRoomPopupBase::addPanel(const std::string& place, eng::Node* panel) {
    ccx::CCxDocView* view = getDocView();
    eng::Node* node = view ? view->getNodeWithName(place) : nullptr;
    // With no document, no such place or no panel nothing is attached, and the popup simply lacks
    // that panel.
    if (!node || !panel) return false;
    // The panels stand on their foot (anchor (0.5, 0)); the place's margin above is their band.
    const eng::Size& size = node->getContentSize();
    // Measured inside the place: one 300 wide and 20 high puts the panel's foot at (150, 20).
    panel->setPosition(size.width / 2, size.height);
    node->addChild(panel);
    return true;
}

eng::Label* CxUiRoomPopupBase::getDescLabel() const {
    ccx::CCxDocView* view = getDocView();
    // Also none when the named node exists but is not a label.
    return view ? dynamic_cast<eng::Label*>(view->getNodeWithName(kPlaceDesc, 1)) : nullptr;
}

void CxUiRoomPopupBase::setDescription(const std::string& key) {
    eng::Label* label = getDescLabel();
    if (!label) return;
    label->setString(ccx::CCxGetStr(key));
    ccx::setTextKey(label, key);
    // A label without a width of its own falls back on its content width, which is why the text is
    // set first. With a width of 0 and content 410 wide, the box becomes 410 by 240.
    const float width = label->getWidth() > 0 ? label->getWidth() : label->getContentSize().width;
    // The fixed height gives the vertical centring below a box to work in, whatever the length of
    // the text.
    label->setDimensions(width, kDescHeight);
    label->setVerticalAlignment(eng::TextVAlignment::kCenter);
}

// --- Open room -------------------------------------------------------------------------------------

CxUiRoomPopup* CxUiRoomPopup::create() {
    return eng::createAutoreleased<CxUiRoomPopup>();
}

void CxUiRoomPopup::build(uint32_t roomId) {
    MenuStyle menu = roomMenu();
    // The captions of the outer buttons are shifted apart, to the left for record and to the right
    // for start, while close has an icon only.
    menu.items = {button(kTagRecord, "gu_btn_icon_record.png", "popup_room_btn_record", kCaptionLeft),
                  button(CxUiTag::kButton, "gu_btn_icon_close.png", "", eng::Vec2::ZERO),
                  button(kTagStart, "gu_btn_icon_koma.png", "popup_room_btn_start", kCaptionRight)};
    buildDocument(roomId, menu, kDocument);
    addPanel(kPlaceRoomName, CxUiDesigner::createRoomName(roomId));
    addPanel(kPlaceReward, CxUiDesigner::createRoomReward(roomId, eng::Color3B::WHITE));
    addPanel(kPlaceDetail, CxUiDesigner::createRoomDetail(roomId, false, eng::Color3B::WHITE));
    // An unknown room keeps whatever description text the document itself carries.
    if (const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId)) setDescription(room->getDesc());
}

eng::MenuItem* CxUiRoomPopup::getKeyButton(eng::KeyCode key) {
    if (key != eng::KeyCode::kEnter && key != eng::KeyCode::kSpace)
        return CxUiRoomPopupBase::getKeyButton(key);
    // None before the menu exists; a missing start button also passes through the cast as null.
    return getMenu() ? dynamic_cast<eng::MenuItem*>(getMenu()->getChildByTag(kTagStart)) : nullptr;
}

void CxUiRoomPopup::showFirstGuide() {
    eng::Menu* menu = getMenu();
    eng::Node* start = menu ? menu->getChildByTag(kTagStart) : nullptr;
    if (!start) return;
    if (CxUiLeadLineLabel* hint = CxHelper::createTouchThis(kGuidePoint)) {
        hint->setPosition(kGuideAt);
        // As a child of the button the hint is placed in the button's own coordinates and moves
        // with it. It can only be added after build, since there is no start button before.
        start->addChild(hint);
    }
}

// --- Locked room -----------------------------------------------------------------------------------

CxUiRoomLockedPopup* CxUiRoomLockedPopup::create() {
    return eng::createAutoreleased<CxUiRoomLockedPopup>();
}

void CxUiRoomLockedPopup::build(uint32_t roomId) {
    MenuStyle menu = roomMenu();
    menu.items = {button(CxUiTag::kButton, "gu_btn_icon_close.png", "", eng::Vec2::ZERO)};
    // Asked once, while building: a popup that is already open does not gain the button when the
    // progress changes.
    if (CxGameEntity::ref()->isRoomLockedUnlockable(roomId)) {
        menu.items.push_back(
            button(kTagUnlock, "gu_btn_icon_key.png", "popup_room_btn_unlock", kCaptionRight));
    }
    buildDocument(roomId, menu, kDocument);
    addPanel(kPlaceRoomName, CxUiDesigner::createRoomNameLocked(roomId));
    addPanel(kPlaceRequire, CxUiDesigner::createRoomDetailLocked(roomId));
    if (const CxMahoRoom::Room* room = CxMahoRoom::getWithId(roomId)) setDescription(room->getDescLocked());
}
