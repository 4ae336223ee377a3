// The gallery's popup pages.
#include "game/app/show/pages/show_popup_page.h"

#include <string>
#include <utility>

#include "engine/core/ref.h"
#include "engine/menu/menu.h"
#include "engine/menu/menu_item.h"
#include "engine/sprite/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/scroll_view.h"
#include "framework/app/screen/screen_utils.h"
#include "framework/ui/node_factory.h"
#include "game/ui/meta/ui_fonts.h"
#include "game/ui/meta/ui_template.h"

namespace {

// Only the last codes are kept, so a page left open for long keeps a short line.
constexpr size_t kEventTextLimit = 60;

}  // namespace

CxShowPopupPage* CxShowPopupPage::create(Config config) {
    return eng::createAutoreleased<CxShowPopupPage>(std::move(config));
}

bool CxShowPopupPage::init(Config config) {
    config_ = std::move(config);
    // Reads the caption from config_, because the parameter has already been moved from.
    if (!CxShowPageScene::init(config_.caption)) return false;
    const ccx::CCxScreenUtils* screen = ccx::CCxScreenUtils::ref();
    const float top = getCaptionY();
    events_ = addReadout(kEvents, "events:", eng::Vec2(20, top - 34));
    pressed_ = addReadout(kPressed, "pressed: none", eng::Vec2(20, top - 62));
    below_ = addReadout(kBelow, "taps below: 0", eng::Vec2(20, top - 90));

    // The screen beneath: one button over the whole window.
    eng::Sprite* face = eng::Sprite::create();
    // The face has no picture to take a size from, so the button is given the window's size by
    // hand and catches taps anywhere on it.
    eng::MenuItem* below = eng::MenuItemSprite::create(face, nullptr, [this](eng::Ref*) { onBelow(); });
    below->setContentSize(eng::Size(screen->getWinWidth(), screen->getWinHeight()));
    below->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    below->setPosition(screen->getWinWidth() / 2, screen->getWinHeight() / 2);
    below->setName("below_button");
    getMenu()->addChild(below);
    addNote("a tap that reaches the screen beneath counts, and opens the popup again",
            eng::Vec2(screen->getActiveCenterX(), screen->getActiveBottom() + 30), {0.5f, 0.5f}, 16);
    return true;
}

void CxShowPopupPage::onEnter() {
    CxShowPageScene::onEnter();
    // A scene can be entered more than once. Only the first entry opens the popup; after that a
    // tap on the button beneath does it.
    if (opened_) return;
    opened_ = true;
    openPopup();
}

void CxShowPopupPage::openPopup() {
    // popup_ is set from here until the hidden event, so taps in between, even during the hide,
    // never stack a second popup.
    if (popup_) return;
    CxUiWindowPopup* popup = CxUiWindowPopup::create();
    if (!popup) return;
    CxUiWindowPopup::WindowStyle window(config_.contentSize);
    window.actionMode = config_.mode;
    CxUiWindowPopup::MenuStyle menu(eng::Size(120, 110), CxUiWindowPopup::MenuStyle::kRow,
                                    CxUiWindowPopup::MenuStyle::kCenter, config_.closeTag);
    menu.items = config_.buttons;
    menu.callback = [this](eng::Ref* sender) { onButton(sender); };
    // With no buttons the menu style is left out altogether, and the close tag and onButton() go
    // with it.
    popup->buildNodes(&window, config_.buttons.empty() ? nullptr : &menu);
    popup->setTitle(config_.title);
    popup->setName("popup");
    fillContent(popup);
    addChild(popup, kZPopup);
    popup_ = popup;
    // Set before runShow(), so that event codes raised by the show itself reach the readout too.
    popup->setEventCallback([this](ccx::CCxPopupView*, int code) { onEvent(code); });
    popup->runShow();
}

// Fills the window with either the note or the scroll rows, depending on scrollRows. An empty note
// leaves the content blank.
void CxShowPopupPage::fillContent(CxUiWindowPopup* popup) {
    ccx::CCxNodeFactory f;
    const eng::Rect& content = popup->getContentRect();
    if (config_.scrollRows <= 0) {
        if (config_.note.empty() || !popup->getContentNode()) return;
        f.typeLabelTTF(CxUiFont::kText, 24)
            .text(config_.note)
            .width(content.size.width - 40)
            .align(1, 1)
            .color(eng::Color3B(60, 20, 40))
            .in_parent(true)
            .basepos(257);
        if (eng::Node* note = f.build(popup->getContentNode(), 1)) note->setName("note");
        return;
    }
    eng::ui::ScrollView* view = popup->createScrollView();
    if (!view) return;
    view->setName("scroll");
    // Rows are laid downwards from 0 into negative y, 44 apart: row 1 has its base at -44 and its
    // label at -38, row 2 at -88 and -82.
    float y = 0;
    for (int row = 1; row <= config_.scrollRows; ++row) {
        y -= 44;
        const std::string name = "row_" + std::to_string(row);
        f.typeLabelTTF(CxUiFont::kText, 24).text("Row " + std::to_string(row)).anchor(0, 0);
        f.color(eng::Color3B(60, 20, 40)).pos(20, y + 6);
        if (eng::Node* label = f.build(view)) label->setName(name);
        // The coin and the number are placed from the right edge: in a content 420 wide they stand
        // at x 240 and 280.
        f.typeSprite("gu_coin_32.png").anchor(0, 0).pos(content.size.width - 180, y + 6).build(view);
        f.typeLabelBMF(CxUiFont::kNumber).text(std::to_string(row * 125)).anchor(0, 0).scale(0.6f);
        f.pos(content.size.width - 140, y + 4).build(view);
    }
    // Has to follow the loop, since y now holds the base of the lowest row. Ten rows end at -440,
    // and with 10 to spare -450 is passed.
    popup->setInnerSizeAndRaiseChildren(y - 10);
    popup->setCommonScrollView();
}

void CxShowPopupPage::onEvent(int code) {
    eventText_ += " " + std::to_string(code);
    // Cuts from the front, so the newest codes stay. A one-digit code takes two characters with
    // its space, so 30 fit and the 31st pushes out the oldest.
    if (eventText_.size() > kEventTextLimit) eventText_.erase(0, eventText_.size() - kEventTextLimit);
    if (events_) events_->setString("events:" + eventText_);
    // Hidden: the popup removes itself right after this call.
    if (code == ccx::CCxPopupView::kEventHidden) popup_ = nullptr;
}

void CxShowPopupPage::onButton(eng::Ref* sender) {
    const auto* item = dynamic_cast<eng::Node*>(sender);
    if (pressed_ && item) pressed_->setString("pressed: " + std::to_string(item->getTag()));
    // Only starts the hide; popup_ is cleared later, in onEvent().
    if (popup_) popup_->runHide();
}

void CxShowPopupPage::onBelow() {
    // Counts before openPopup() and whatever it does, so a tap that gets past an open popup shows
    // in the readout as well.
    ++taps_;
    if (below_) below_->setString("taps below: " + std::to_string(taps_));
    openPopup();
}
